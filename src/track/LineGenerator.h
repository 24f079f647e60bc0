#pragma once
// Builds the track one line at a time, linesAhead lines above the square: which slots hold bricks (the
// path always goes on), spikes on dead ends, moving spikes, at most one hazard, the markers, and the
// pickups. It works on a Track (the lines, and its memory between lines) and asks the run only what
// it is given in RunInputs, so it runs without a scene too (then it spawns nothing).
//
// Every random draw goes through zv::Random, in a fixed order, so a seed gives the same track.

#include "platform/scene/Handle.h"
#include "run/LevelConfig.h"
#include "run/LineConfig.h"

#include <array>
#include <functional>
#include <optional>
#include <vector>

namespace zv {

class FieldReader;
class GameObject;
class ScoreModel;
class SkillsModel;
class Template;
class TimeModel;
class Track;

// The pickups, markers and spikes the track is made of (set in the scene).
struct LineTemplates {
    const Template* diamondTemplate = nullptr;
    // The diamond's look by its value (index value - 1); a value without one uses diamondTemplate.
    std::vector<const Template*> diamondLooks;
    const Template* bombTemplate = nullptr;
    const Template* zoomTemplate = nullptr;
    const Template* magnetTemplate = nullptr;
    const Template* diamondRushTemplate = nullptr;
    const Template* hatPickup = nullptr;
    const Template* scoreMark = nullptr;
    const Template* highscoreLine = nullptr;
    const Template* timeCheckpointLineTemplate = nullptr;
    const Template* timeMainCheckpointLineTemplate = nullptr;
    const Template* spikesTemplate = nullptr;
    const Template* movingSpikesTemplate = nullptr;

    // Reads the templates from the run's fields of the same names.
    void load(FieldReader& r);
};

// What the generator asks of the run. Each part may be left empty: no highscore line, no time
// records, no skill-weighted pickups, never boosting nor in a diamond rush, and objects spawned at the
// top of the scene.
struct RunInputs {
    Ref<ScoreModel> scores;
    Ref<TimeModel> times;
    Ref<SkillsModel> skills;
    // While the square boosts, the lines it flies past get no hazards and no pickups.
    std::function<bool()> isBoosting;
    // While a diamond rush runs, every brick of a new line gets a diamond.
    std::function<bool()> isDiamondRushRunning;
    // The object the track's bricks, hazards and pickups are spawned under.
    ObjectHandle spawnParent;
    // Told of every line made, with its level and the hazard placed on it (for the track dump).
    std::function<void(const LineConfig& line, int32_t level, const char* hazard)> lineMade;
};

class LineGenerator {
public:
    explicit LineGenerator(Track& track) : track_(track) {}

    LineTemplates templates;
    // Set before the first line is made.
    void setRunInputs(RunInputs inputs) { run_ = std::move(inputs); }

    // Lines 0 to 6 of a new run.
    void generateStartLines();
    // Generates line n when it is the next one; any other number is ignored.
    void addNewLine(int32_t lineNumber);
    LineConfig generateLine(int32_t lineNumber, const std::optional<std::array<int32_t, 4>>& line);
    // The layout of line n, grown from the line below.
    std::array<int32_t, 4> buildLine(int32_t lineNumber, int32_t lineLevelNumber);

    bool rollSpikeChance(int32_t lineLevelNumber);
    // One draw of a hazard for a line; previousNarrow: the line below was narrow and got a hazard (all but
    // the bat then stay off a narrow line).
    bool rollFloaterChance(int32_t lineLevelNumber, bool isNarrowPassage, bool previousNarrow);
    bool rollBatChance(int32_t lineLevelNumber, bool isNarrowPassage, bool previousNarrow);
    bool rollCrusherBlockChance(int32_t lineLevelNumber, bool isNarrowPassage, bool previousNarrow);
    bool rollCannonChance(int32_t lineLevelNumber, bool isNarrowPassage, bool previousNarrow);
    bool rollVolcanoChance(int32_t lineLevelNumber, bool isNarrowPassage, bool previousNarrow);

    std::array<Pickups, 4> generatePickupsForLine(const std::array<int32_t, 4>& line, int32_t lineNumber);
    Pickups tryGeneratePickup(int32_t lineNumber, int32_t brickPosition, bool onlyDiamonds);
    Pickups getRandomPickup(int32_t lineNumber);
    const Template* getPickupTemplate(Pickups type, int32_t lineNumber);
    GameObject* generatePickup(const Template* pickup, int32_t brickPosition, int32_t lineNumber);

    static std::vector<int32_t> getNormalBrickPositions(const std::array<int32_t, 4>& line);
    static std::vector<int32_t> getBrickPositions(const std::array<int32_t, 4>& line);

    // The hazard placed on the last generated line ("none", "floater", "bats", "crusher", "cannon",
    // "volcano"), for the track dump.
    const char* lastHazard() const { return lastHazard_; }

private:
    bool hazardRoll(bool hasTemplate, float probability, bool blockOnNarrowAfterNarrow, bool isNarrow,
                    bool previousNarrow, bool isBat);
    void placeHazard(int32_t n, const LevelConfig& level, float left, float right, float leftX, float rightX,
                     bool narrow);
    void placeMarkers(int32_t n, float left, float right, int32_t L, float lineStartX);
    bool diamondRushRunning() const;
    // The weight of a pickup kind in the draw for line n.
    float pickupWeight(Pickups p, int32_t n) const;
    GameObject* spawn(const Template* t, float x, float y, bool topLevel = false);

    bool boosting() const;

    Track& track_;
    RunInputs run_;
    // The hazard placed on the last generated line ("none", "floater", "bats", "crusher", "cannon",
    // "volcano"), for the track dump.
    const char* lastHazard_ = "none";
};

}  // namespace zv
