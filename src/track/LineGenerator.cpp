/*
 * Each new line goes through the same steps: generateLine takes a given layout or grows one from
 * the line below, spawns bricks and borders, then calls placeHazard, placeMarkers and
 * generatePickupsForLine. Lines must be made in ascending order, because buildLine reads the
 * previous entry of the track's lines, and the track also carries the narrow flag, the last zoom
 * line and the count of clear lines from one line to the next. Choices are drawn before spawn is
 * called, and spawn quietly returns null without a scene, so the layout does not depend on
 * anything being shown.
 */
#include "track/LineGenerator.h"

#include "hazards/Bat.h"
#include "hazards/Cannon.h"
#include "hazards/CrusherBlock.h"
#include "hazards/MovingSpikes.h"
#include "hazards/Volcano.h"
#include "scoring/ScoreModel.h"
#include "skills/SkillsModel.h"
#include "scoring/TimeCheckpoint.h"
#include "scoring/TimeModel.h"
#include "platform/scene/FieldReader.h"
#include "platform/scene/GameObject.h"
#include "platform/core/Random.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Template.h"
#include "platform/graphics/TextRenderer.h"
#include "progress/Prefs.h"
#include "track/Track.h"
#include "run/GameModel.h"

#include <algorithm>
#include <cmath>

namespace zv {

namespace {
constexpr float PI_F = 3.14159265f;
// A moving spike still counts as path, so the line above grows from it; a fixed spike is a dead
// end and nothing grows from it.
bool walkable(int32_t b) { return b == GameModel::BRICK_NORMAL || b == GameModel::BRICK_MOVING_SPIKE; }
}  // namespace

// diamondLooks is not read here; while it stays empty, getPickupTemplate falls back to
// diamondTemplate.
void LineTemplates::load(FieldReader& r) {
    r.readTemplate("diamondTemplate", diamondTemplate);
    r.readTemplate("bombTemplate", bombTemplate);
    r.readTemplate("zoomTemplate", zoomTemplate);
    r.readTemplate("magnetTemplate", magnetTemplate);
    r.readTemplate("diamondRushTemplate", diamondRushTemplate);
    r.readTemplate("hatPickup", hatPickup);
    r.readTemplate("scoreMark", scoreMark);
    r.readTemplate("highscoreLine", highscoreLine);
    r.readTemplate("timeCheckpointLineTemplate", timeCheckpointLineTemplate);
    r.readTemplate("timeMainCheckpointLineTemplate", timeMainCheckpointLineTemplate);
    r.readTemplate("spikesTemplate", spikesTemplate);
    r.readTemplate("movingSpikesTemplate", movingSpikesTemplate);
}

// Null when there is no template or no active scene, so callers check the result before touching a
// component. With topLevel the object gets no parent even if the run has a spawnParent.
GameObject* LineGenerator::spawn(const Template* t, float x, float y, bool topLevel) {
    if (!t) return nullptr;
    Scene* scene = Scene::active();
    if (!scene) return nullptr;
    // Objects keep their template's own depth.
    float z = t->root().position ? t->root().position->z : 0.0f;
    return scene->instantiate(*t, Vec3{x, y, z}, topLevel ? nullptr : run_.spawnParent.get());
}

// An empty std::function throws when called, so it is tested first; without one the answer is
// false.
bool LineGenerator::boosting() const { return run_.isBoosting && run_.isBoosting(); }

// ---------------------------------------------------------------- lines

void LineGenerator::generateStartLines() {
    track_.lines.clear();
    LineConfig zero;
    zero.bricks = {GameModel::BRICK_NONE, GameModel::BRICK_NORMAL, GameModel::BRICK_NONE, GameModel::BRICK_NONE};
    zero.lineNumber = 0;
    track_.lines.push_back(zero);
    if (run_.lineMade) run_.lineMade(zero, track_.getLineLevelNumber(0), "none");
    track_.lines.push_back(generateLine(1, std::array<int32_t, 4>{GameModel::BRICK_NONE, GameModel::BRICK_NORMAL,
                                                                 GameModel::BRICK_NORMAL, GameModel::BRICK_NONE}));
    // Each line must be pushed before the next is generated, since buildLine reads the layout of
    // line n - 1 from track_.lines.
    for (int32_t n = 2; n <= 6; n++) track_.lines.push_back(generateLine(n, std::nullopt));
}

void LineGenerator::addNewLine(int32_t n) {
    // A line's number is also its index in track_.lines. Skipping or repeating one would make
    // buildLine grow from the wrong line.
    if (n != static_cast<int32_t>(track_.lines.size())) return;
    std::optional<std::array<int32_t, 4>> layout;
    // The landing line gets a single brick under landingX instead of a grown layout; a landingLine
    // of 0 or less means there is none.
    if (n == track_.landingLine && track_.landingLine > 0) {
        float x = track_.landingX;
        std::array<int32_t, 4> b{GameModel::BRICK_NONE, GameModel::BRICK_NONE, GameModel::BRICK_NONE,
                                 GameModel::BRICK_NONE};
        // Upper bounds are inclusive: x = -6 gives slot 0, -3 gives slot 1, 6 gives slot 2 and 6.5
        // gives slot 3.
        int slot = x <= -6 ? 0 : (x <= 0 ? 1 : (x <= 6 ? 2 : 3));
        b[static_cast<size_t>(slot)] = GameModel::BRICK_NORMAL;
        layout = b;
    }
    track_.lines.push_back(generateLine(n, layout));
    // Counted down after the line is made, so the line itself still sees the old value: a counter
    // of 3 keeps spikes and hazards off exactly the next three lines added here.
    if (track_.clearLinesCounter > 0) track_.clearLinesCounter -= 1;
}

// The order of the steps is also the order of the random draws: layout, brick looks, borders,
// hazard, pickups. Moving one of them changes the track that a seed gives. The caller has to push
// the returned line, as it is not stored here.
LineConfig LineGenerator::generateLine(int32_t n, const std::optional<std::array<int32_t, 4>>& given) {
    int32_t levelIndex = track_.getLineLevelNumber(n);
    const LevelConfig& level = track_.table.levels[static_cast<size_t>(levelIndex)];
    std::array<int32_t, 4> bricks = given ? *given : buildLine(n, levelIndex);
    float lineStartX = Track::getLineStartX(n);
    float y = Track::getBrickY(n);

    // Start beyond the opposite ends so that the first brick found sets both; L and R end as the
    // outermost filled slots, spikes included.
    int32_t L = 3, R = 0;
    const BrickSet& brickSet = track_.table.brickSets[static_cast<size_t>(level.brickSetIndex)];
    for (int32_t s = 0; s < 4; s++) {
        int32_t v = bricks[static_cast<size_t>(s)];
        if (v == GameModel::BRICK_NONE) continue;
        float x = lineStartX + 6.0f * static_cast<float>(s);
        // An empty set makes no draw, so the number of draws depends on the level's brick set as
        // well as on the layout.
        if (!brickSet.bricks.empty()) {
            int pick = Random::range(0, static_cast<int>(brickSet.bricks.size()));
            spawn(brickSet.bricks[static_cast<size_t>(pick)], x, y);
        }
        L = std::min(L, s);
        R = std::max(R, s);
        if (v == GameModel::BRICK_SPIKE) spawn(templates.spikesTemplate, x, y);
        if (v == GameModel::BRICK_MOVING_SPIKE)
            if (GameObject* o = spawn(templates.movingSpikesTemplate, x, y))
                if (auto* m = o->getComponent<MovingSpikes>()) m->setLineNumber(n);
    }
    // Slots are 6 units apart: bricks in slots 1 and 2 give left = lineStartX + 6 and right =
    // lineStartX + 12.
    float left = lineStartX + 6.0f * static_cast<float>(L);
    float right = lineStartX + 6.0f * static_cast<float>(R);

    const BorderSet& borderSet = track_.table.borderSets[static_cast<size_t>(level.borderSetIndex)];
    // Borders stand 20 units outside the outermost bricks but no farther than the fixed limits:
    // left = 3 gives -17, while left = -9 would give -29 and is held at -23.6.
    float leftX = std::max(left - 20.0f, -23.6f);
    float rightX = std::min(right + 20.0f, 24.2f);
    if (!borderSet.borders.empty()) {
        // Two separate statements keep the draws in a fixed order; as arguments of one call their
        // order would be up to the compiler. Both sides may get the same piece.
        int a = Random::range(0, static_cast<int>(borderSet.borders.size()));
        int b = Random::range(0, static_cast<int>(borderSet.borders.size()));
        spawn(borderSet.borders[static_cast<size_t>(a)], leftX, y);
        spawn(borderSet.borders[static_cast<size_t>(b)], rightX, y);
    }

    bool narrow = L == R;
    lastHazard_ = "none";
    placeHazard(n, level, left, right, leftX, rightX, narrow);
    placeMarkers(n, left, right, L, lineStartX);

    LineConfig line;
    // Hazards come before pickups because both draw from the same random sequence.
    line.bricks = bricks;
    line.pickups = generatePickupsForLine(bricks, n);
    line.lineNumber = n;
    if (run_.lineMade) run_.lineMade(line, levelIndex, lastHazard_);
    return line;
}

// Grows the layout in three passes. Each walkable brick below gets at least one normal brick above
// it in pass 2, which is what keeps the path going. With no line below, the layout stays empty.
std::array<int32_t, 4> LineGenerator::buildLine(int32_t n, int32_t lineLevelNumber) {
    std::array<int32_t, 4> out{GameModel::BRICK_NONE, GameModel::BRICK_NONE, GameModel::BRICK_NONE,
                               GameModel::BRICK_NONE};
    if (n <= 0 || static_cast<size_t>(n - 1) >= track_.lines.size()) return out;
    const std::array<int32_t, 4> prev = track_.lines[static_cast<size_t>(n - 1)].bricks;
    bool odd = n % 2 != 0;

    // The successors of slot i of the line below that spikes and forks may use.
    auto successors = [odd](int32_t i, int32_t (&s)[2]) {
        // Rows are staggered, so the neighbours depend on parity: slot 2 leads to 2 and 3 on an
        // odd line, but to 1 and 2 on an even one. At the edge only one is left, such as slot 3 on
        // an odd line.
        int count = 0;
        if (odd) {
            s[count++] = i;
            if (i + 1 <= 3) s[count++] = i + 1;
        } else {
            if (i >= 2) s[count++] = i - 1;
            if (i <= 2) s[count++] = i;
        }
        return count;
    };

    // Pass 1: spikes on the reachable slots.
    for (int32_t i = 0; i < 4; i++) {
        // Two bricks below can share a successor, which is then rolled twice: on an odd line,
        // slots 1 and 2 both lead to slot 2, so a chance of 0.1 becomes 1 - 0.9 * 0.9 = 0.19
        // there.
        if (!walkable(prev[static_cast<size_t>(i)])) continue;
        int32_t s[2];
        int c = successors(i, s);
        for (int k = 0; k < c; k++)
            if (rollSpikeChance(lineLevelNumber)) out[static_cast<size_t>(s[k])] = GameModel::BRICK_SPIKE;
    }
    // Pass 2: the path; a path brick overwrites a spike.
    for (int32_t i = 0; i < 4; i++) {
        if (!walkable(prev[static_cast<size_t>(i)])) continue;
        float r = Random::value();
        // A fork fills all the successors of the slot; where there is just one, it gives the same
        // single brick as a plain step.
        if (r < GameModel::FORK_CHANCE) {
            int32_t s[2];
            int c = successors(i, s);
            for (int k = 0; k < c; k++) out[static_cast<size_t>(s[k])] = GameModel::BRICK_NORMAL;
        } else {
            // The upper bound of an integer range is excluded. On an odd line slot 1 goes to 1 or
            // 2, and slot 3 draws 3 or 4 and is held at 3. On an even line slot 0 draws -1 or 0
            // and is held at 0, and slot 3 always ends at 2.
            int32_t j = odd ? std::min(Random::range(i, i + 2), 3) : std::clamp(Random::range(i - 1, i + 1), 0, 2);
            out[static_cast<size_t>(j)] = GameModel::BRICK_NORMAL;
        }
    }
    // Pass 3: moving spikes.
    const LevelConfig& level = track_.table.levels[static_cast<size_t>(lineLevelNumber)];
    // Runs last, since it turns finished path bricks into moving spikes, which stay walkable.
    // Every normal brick has its own draw, so a line can hold several.
    if (track_.clearLinesCounter == 0 && !boosting() && level.movingSpikesProbability > 0) {
        for (int32_t j = 0; j < 4; j++)
            if (out[static_cast<size_t>(j)] == GameModel::BRICK_NORMAL && Random::value() < level.movingSpikesProbability)
                out[static_cast<size_t>(j)] = GameModel::BRICK_MOVING_SPIKE;
    }
    return out;
}

// ---------------------------------------------------------------- hazards

bool LineGenerator::rollSpikeChance(int32_t lineLevelNumber) {
    const LevelConfig& level = track_.table.levels[static_cast<size_t>(lineLevelNumber)];
    // These tests come before the draw, so a line kept clear uses up no random values here. The
    // probability test also stops a draw of exactly 0 from passing the <= below at a chance of 0.
    if (track_.clearLinesCounter != 0 || boosting() || level.spikesProbability <= 0) return false;
    return Random::value() <= level.spikesProbability;
}

// Common gate for the hazard kinds. A blocked kind returns without drawing, so adding or removing
// a condition shifts each later draw of the track. Bats are refused on any narrow line; the others
// only when the line below was narrow and held a hazard.
bool LineGenerator::hazardRoll(bool hasTemplate, float probability, bool blockOnNarrowAfterNarrow, bool isNarrow,
                               bool previousNarrow, bool isBat) {
    bool blocked = track_.clearLinesCounter != 0 || boosting() || !hasTemplate;
    if (!blocked && blockOnNarrowAfterNarrow && isNarrow && previousNarrow) blocked = true;
    if (!blocked && isBat && isNarrow) blocked = true;
    return !blocked && Random::value() <= probability;
}

bool LineGenerator::rollFloaterChance(int32_t l, bool narrow, bool previousNarrow) {
    const LevelConfig& level = track_.table.levels[static_cast<size_t>(l)];
    // The empty test also protects placeHazard, which picks an index from this list once the roll
    // succeeds.
    return hazardRoll(!level.floaterTemplate.empty(), level.floaterProbability, true, narrow, previousNarrow, false);
}
bool LineGenerator::rollBatChance(int32_t l, bool narrow, bool previousNarrow) {
    const LevelConfig& level = track_.table.levels[static_cast<size_t>(l)];
    // No narrow-after-narrow test is asked for, as the bat flag already rules out each narrow
    // line.
    return hazardRoll(level.batTemplate != nullptr, level.batProbability, false, narrow, previousNarrow, true);
}
bool LineGenerator::rollCrusherBlockChance(int32_t l, bool narrow, bool previousNarrow) {
    const LevelConfig& level = track_.table.levels[static_cast<size_t>(l)];
    return hazardRoll(level.crusherBlockTemplate != nullptr, level.crusherBlockProbability, true, narrow,
                      previousNarrow, false);
}
bool LineGenerator::rollCannonChance(int32_t l, bool narrow, bool previousNarrow) {
    const LevelConfig& level = track_.table.levels[static_cast<size_t>(l)];
    return hazardRoll(level.cannonTemplate != nullptr, level.cannonProbability, true, narrow, previousNarrow, false);
}
bool LineGenerator::rollVolcanoChance(int32_t l, bool narrow, bool previousNarrow) {
    const LevelConfig& level = track_.table.levels[static_cast<size_t>(l)];
    return hazardRoll(level.volcanoTemplate != nullptr, level.volcanoProbability, true, narrow, previousNarrow, false);
}

void LineGenerator::placeHazard(int32_t n, const LevelConfig& level, float left, float right, float leftX,
                                float rightX, bool narrow) {
    // Every roll of this line asks about the line below; this line's own flag says whether it is narrow and
    // got a hazard other than bats (which never go on a narrow line).
    const bool previousNarrow = track_.lastLineNarrow;
    // Cleared before any return, so a line without a hazard lifts the block. After a narrow line
    // with a cannon, the next narrow line gets nothing, and the one after that may have a hazard
    // again.
    track_.lastLineNarrow = false;
    // Line 0 is the start; line 1 may hold a floater at most.
    if (n < 1) return;
    int32_t l = track_.getLineLevelNumber(n);
    float y = Track::getBrickY(n);
    auto roll = [&](bool (LineGenerator::*fn)(int32_t, bool, bool)) { return (this->*fn)(l, narrow, previousNarrow); };
    // The kinds are tried in turn and the first success ends the line, so later kinds are rarer
    // than their own numbers say: on a wide line, floater 0.2 and bat 0.5 give bats on 0.8 * 0.5 =
    // 0.4 of the lines.
    if (roll(&LineGenerator::rollFloaterChance)) {
        int pick = Random::range(0, static_cast<int>(level.floaterTemplate.size()));
        // On a narrow line left equals right, and pulling both ends in by 1 would turn the range
        // around, so the floater is placed within 1 unit of the single brick instead.
        float x = narrow ? Random::range(left - 1.0f, left + 1.0f) : Random::range(left + 1.0f, right - 1.0f);
        spawn(level.floaterTemplate[static_cast<size_t>(pick)], x, y + 1.5f);
        lastHazard_ = "floater";
        track_.lastLineNarrow = narrow;
        return;
    }
    // Bats, crushers, cannons and volcanoes wait until line 2.
    if (n < 2) return;
    if (roll(&LineGenerator::rollBatChance)) {
        // One random start is shared by the group and each bat is set 0.3 after the one before, so
        // they do not move as one. With bricks from 0 to 6, rangeX is 3 + 2 = 5.
        float t0 = Random::range(0.0f, PI_F);
        float rangeX = (right - left) / 2.0f + 2.0f;
        for (int32_t k = 0; k < level.batsCount; k++)
            if (GameObject* o = spawn(level.batTemplate, (left + right) / 2.0f, y - 0.5f))
                if (auto* bat = o->getComponent<Bat>()) bat->setRangeX(rangeX, t0 + 0.3f * static_cast<float>(k));
        // Set even when spawn gave nothing, so lineMade reports the same hazard with or without a
        // scene. lastLineNarrow can stay false, since bats never pass the roll on a narrow line.
        lastHazard_ = "bats";
        return;
    }
    if (roll(&LineGenerator::rollCrusherBlockChance)) {
        // Placed at x = 0 whatever the bricks are; it learns the line's width from the border
        // positions.
        if (GameObject* o = spawn(level.crusherBlockTemplate, 0.0f, y + 1.0f))
            if (auto* crusher = o->getComponent<CrusherBlock>()) crusher->setBorders(leftX, rightX);
        lastHazard_ = "crusher";
        track_.lastLineNarrow = narrow;
        return;
    }
    if (roll(&LineGenerator::rollCannonChance)) {
        // A draw of 0 puts the cannon 10 units inside the right border with direction -1, and 1
        // puts it 10 inside the left border with direction 1.
        int d = Random::range(0, 2);
        int32_t direction = d == 0 ? -1 : 1;
        float x = d == 0 ? rightX - 10.0f : leftX + 10.0f;
        GameObject* o = spawn(level.cannonTemplate, x, y + 1.0f);
        // Both draws stay outside the null check, so the random sequence is the same when nothing
        // is spawned. The timer lies between 0 and the sleep time, so cannons do not all start in
        // step.
        float sleep = Random::range(level.cannonSleepMin, level.cannonSleepMax);
        float timer = Random::range(0.0f, sleep);
        if (o) {
            Vec2 s = o->transform().localScale();
            // The absolute value drops any flip in the template's own scale, so direction alone
            // decides which way it faces.
            o->transform().setLocalScale({std::abs(s.x) * static_cast<float>(direction), s.y});
            if (auto* cannon = o->getComponent<Cannon>()) {
                // The timer is drawn here, in the track's order of draws, rather than by setDirection.
                cannon->direction = direction;
                cannon->sleepTime = sleep;
                cannon->timer = timer;
            }
        }
        lastHazard_ = "cannon";
        track_.lastLineNarrow = narrow;
        return;
    }
    if (roll(&LineGenerator::rollVolcanoChance)) {
        int d = Random::range(0, 2);
        float direction = d == 0 ? -1.0f : 1.0f;
        float x = d == 0 ? rightX - 11.0f : leftX + 11.0f;
        GameObject* o = spawn(level.volcanoTemplate, x, y + 0.7f);
        // Drawn before the null check for the same reason as the cannon's times.
        float sleep = Random::range(level.volcanoSleepMin, level.volcanoSleepMax);
        if (o) {
            Vec2 s = o->transform().localScale();
            o->transform().setLocalScale({std::abs(s.x) * direction, s.y});
            if (auto* volcano = o->getComponent<Volcano>()) volcano->setSleepTime(sleep);
        }
        lastHazard_ = "volcano";
        track_.lastLineNarrow = narrow;
    }
}

// ---------------------------------------------------------------- markers

void LineGenerator::placeMarkers(int32_t n, float left, float right, int32_t L, float lineStartX) {
    float y = Track::getBrickY(n);
    // The mark goes 5 units left of the first brick if that is still right of the line's start: L
    // = 1 gives lineStartX + 1 and L = 2 gives lineStartX + 7. For L = 0 it would fall outside, so
    // it goes to lineStartX + 5.
    float markX = (L == 0 || left - 5.0f <= lineStartX) ? lineStartX + 5.0f : left - 5.0f;
    if ((GameModel::isNormalGame() || GameModel::isHardGame()) && n >= 1) {
        if (n % GameModel::LINES_PER_SCORE == 0) {
            if (GameObject* o = spawn(templates.scoreMark, (left + right) / 2.0f, y + 1.5f))
                if (auto* t = o->getComponentInChildren<TextRenderer>()) t->text = std::to_string(n);
        }
        // Needs an exact match, so the line appears once, on the line whose number equals the
        // highscore; a highscore of 0 shows none, as n starts at 1 here.
        if (ScoreModel* sm = run_.scores.get(); sm && n == sm->getHighscore())
            spawn(templates.highscoreLine, markX, y - 0.1f, true);
    }
    if (GameModel::isTimeAttackGame() && n % GameModel::LINES_PER_CHECKPOINT == 0 && n > 0) {
        const Template* t = track_.isMainCheckpointLine(n) ? templates.timeMainCheckpointLineTemplate
                                                          : templates.timeCheckpointLineTemplate;
        // Without a time model the checkpoint is given a record of 0.
        if (GameObject* o = spawn(t, markX, y - 0.1f, true))
            if (auto* cp = o->getComponent<TimeCheckpoint>())
                cp->setLine(n, run_.times ? run_.times->getTimeRecord(n) : 0.0f);
    }
}

// ---------------------------------------------------------------- pickups

bool LineGenerator::diamondRushRunning() const { return run_.isDiamondRushRunning && run_.isDiamondRushRunning(); }

// Without a skills model each kind but zoom weighs 0. Zoom also weighs 0 until
// ZOOM_MINIMUM_DISTANCE lines have passed since the last one, which getPickupTemplate records.
float LineGenerator::pickupWeight(Pickups p, int32_t n) const {
    const LevelConfig& level = track_.table.levels[static_cast<size_t>(track_.getLineLevelNumber(n))];
    SkillsModel* skills = run_.skills.get();
    switch (p) {
        case Pickups::zoom:
            return static_cast<float>(n) - track_.lastZoomLine >= GameModel::ZOOM_MINIMUM_DISTANCE ? level.zoomProbability
                                                                                                : 0.0f;
        case Pickups::diamond: return skills ? skills->getDiamondProbability() : 0.0f;
        case Pickups::bomb:
            return skills && (GameModel::isNormalGame() || GameModel::isHardGame()) ? skills->getBombProbability() : 0.0f;
        case Pickups::magnet: return skills ? skills->getMagnetProbability() : 0.0f;
        case Pickups::diamondRush: return skills ? skills->getDiamondRushProbability() : 0.0f;
        case Pickups::hat: return skills ? skills->getHelmetProbability() : 0.0f;
        case Pickups::none: return 0.0f;
    }
    return 0.0f;
}

std::vector<int32_t> LineGenerator::getNormalBrickPositions(const std::array<int32_t, 4>& line) {
    std::vector<int32_t> out;
    for (int32_t s = 0; s < 4; s++)
        if (line[static_cast<size_t>(s)] == GameModel::BRICK_NORMAL) out.push_back(s);
    return out;
}

std::vector<int32_t> LineGenerator::getBrickPositions(const std::array<int32_t, 4>& line) {
    std::vector<int32_t> out;
    for (int32_t s = 0; s < 4; s++)
        if (line[static_cast<size_t>(s)] != GameModel::BRICK_NONE) out.push_back(s);
    return out;
}

std::array<Pickups, 4> LineGenerator::generatePickupsForLine(const std::array<int32_t, 4>& line, int32_t n) {
    std::array<Pickups, 4> out{Pickups::none, Pickups::none, Pickups::none, Pickups::none};
    bool onlyDiamonds = GameModel::isTimeAttackGame();
    std::vector<int32_t> slots = diamondRushRunning() ? getBrickPositions(line) : getNormalBrickPositions(line);
    // Shuffled because the first slot to win something other than a diamond limits the rest to
    // diamonds; in fixed order the left slots would be favoured.
    GameModel::shuffleArray(slots);
    for (int32_t s : slots) {
        Pickups type = tryGeneratePickup(n, s, onlyDiamonds);
        out[static_cast<size_t>(s)] = type;
        // Keeps a line to one special pickup at most.
        if (type != Pickups::none && type != Pickups::diamond) onlyDiamonds = true;
    }
    return out;
}

// Boosting is tested before the rush, so a boosted line stays empty even during a rush. Neither
// case draws a random value.
Pickups LineGenerator::tryGeneratePickup(int32_t n, int32_t brickPosition, bool onlyDiamonds) {
    Pickups type;
    if (boosting()) type = Pickups::none;
    else if (diamondRushRunning()) type = Pickups::diamond;
    else if (onlyDiamonds) type = Random::value() <= pickupWeight(Pickups::diamond, n) ? Pickups::diamond : Pickups::none;
    else type = getRandomPickup(n);
    if (const Template* t = getPickupTemplate(type, n)) generatePickup(t, brickPosition, n);
    return type;
}

Pickups LineGenerator::getRandomPickup(int32_t n) {
    const Pickups order[] = {Pickups::diamond, Pickups::zoom, Pickups::bomb, Pickups::magnet, Pickups::diamondRush,
                             Pickups::hat};
    // One draw is compared with a running sum. With diamond 0.3 and zoom 0.1, a draw of 0.35 gives
    // zoom; a draw at or above the total gives nothing. If the weights add up to more than 1, the
    // kinds at the end of the order lose their share.
    float v = Random::value();
    float sum = 0;
    for (Pickups p : order) {
        float w = pickupWeight(p, n);
        sum += w;
        if (w > 0 && v < sum) return p;
    }
    return Pickups::none;
}

const Template* LineGenerator::getPickupTemplate(Pickups type, int32_t n) {
    switch (type) {
        case Pickups::diamond: {
            // A diamond shows what it is worth in the level of its line.
            const int32_t value = track_.table.levels.empty()
                                      ? 1
                                      : track_.table.levels[static_cast<size_t>(track_.getLineLevelNumber(n))].diamondValue;
            // A value of 3 looks up index 2; values below 1 are treated as 1. A missing or null
            // look falls through to the plain diamond.
            const size_t look = static_cast<size_t>(std::max(1, value) - 1);
            if (look < templates.diamondLooks.size() && templates.diamondLooks[look]) return templates.diamondLooks[look];
            return templates.diamondTemplate;
        }
        case Pickups::zoom:
            // This lookup has a side effect: it starts the minimum distance to the next zoom. Call
            // it only for a pickup that is really being placed.
            track_.lastZoomLine = static_cast<float>(n);
            return templates.zoomTemplate;
        case Pickups::bomb: return templates.bombTemplate;
        case Pickups::magnet: return templates.magnetTemplate;
        case Pickups::diamondRush: return templates.diamondRushTemplate;
        case Pickups::hat: return templates.hatPickup;
        case Pickups::none: return nullptr;
    }
    return nullptr;
}

GameObject* LineGenerator::generatePickup(const Template* pickup, int32_t brickPosition, int32_t n) {
    return spawn(pickup, Track::getBrickX(n, brickPosition), Track::getBrickY(n));
}

}  // namespace zv
