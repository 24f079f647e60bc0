/*
 * Translates what happens in a run into string-keyed progress for missions and achievements, and
 * into records for analytics and the boards. attach wires the event side once, and its handlers
 * emit further events on the same RunEvents, so one occurrence such as a collected diamond fans
 * out into progress messages. The start and end calls use that same wiring: the play count emitted
 * at the start is turned into progress by a handler from attach, so attach has to come first. The
 * end functions work only from the RunSummary they are given. Analytics and the game services are
 * looked up at each use and skipped when absent.
 */
#include "game/RunBookkeeping.h"

#include "analytics/AnalyticsManager.h"
#include "input/InputController.h"
#include "looks/CharactersModel.h"
#include "looks/ShieldVisualModel.h"
#include "looks/TrailsModel.h"
#include "platform/scene/Services.h"
#include "platform/services/App.h"
#include "run/AttractMode.h"
#include "run/GameModel.h"
#include "scoring/GameStats.h"
#include "social/SocialManager.h"
#include "square/SquareController.h"

#include <cmath>

namespace zv {

// Each call adds a fresh set of subscriptions, so a second call for an owner that is still alive
// would count everything twice. The handlers hold the RunEvents by reference, so it has to exist
// whenever one of them runs.
void RunBookkeeping::attach(ObjectHandle owner, bool devBuild) {
    // Analytics outlives the scene; the scene's content says which build this is, at every load.
    if (auto* analytics = App::services().find<AnalyticsManager>()) analytics->setDevBuild(devBuild);
    events_.diamondsSpent.subscribe(owner, [](DiamondsModel::Sink sink, int32_t amount) {
        if (auto* analytics = App::services().find<AnalyticsManager>()) analytics->handleDiamondSink(amount, sink);
    });
    // What happens in a run, in the vocabulary of missions and achievements: they hear only these two.
    RunEvents& e = events_;
    // The achievement counts pickups and the mission sums their worth: a diamond of value 3 moves
    // the first by 1 and the second by 3.
    e.diamondsCollected.subscribe(owner, [&e](int32_t value) {
        e.achievementProgress.emit("COLLECT_X_DIAMONDS", true, 1);
        e.missionProgress.emit("COLLECT_X_DIAMONDS", value);
    });
    e.bombUsed.subscribe(owner, [&e] { e.missionProgress.emit("USE_X_BOMBS", 1); });
    e.boostUsed.subscribe(owner, [&e] {
        e.achievementProgress.emit("USE_BOOST_X_TIMES", true, 1);
        e.missionProgress.emit("USE_BOOST_X_TIMES", 1);
    });
    e.helmetBroken.subscribe(owner, [&e] { e.achievementProgress.emit("HELMET_DESTROYED_X_TIMES", true, 1); });
    e.zoomedJump.subscribe(owner, [&e] { e.missionProgress.emit("MAKE_X_JUMPS_WHILE_POISONED", 1); });
    e.helmetHit.subscribe(owner, [&e] { e.missionProgress.emit("HELMET_DESTROYED_X_TIMES", 1); });
    // The tag is matched by its text against the table, and a tag that is not listed there makes
    // no progress.
    e.nearMiss.subscribe(owner, [&e](const std::string& tag) {
        static const std::pair<const char*, const char*> BY_TAG[] = {
            {"floater", "NARROWLY_AVOID_FLOATER_X_TIMES_IN_TOTAL"},
            {"cannonball", "NARROWLY_AVOID_CANON_X_TIMES_IN_TOTAL"},
            {"dragon", "NARROWLY_AVOID_DRAGON_X_TIMES_IN_TOTAL"},
            {"crusher", "NARROWLY_AVOID_CRUSHER_X_TIMES_IN_TOTAL"},
        };
        for (const auto& [hazard, type] : BY_TAG)
            if (tag == hazard) e.missionProgress.emit(type, 1);
    });
    // The platform achievements hear the run through the game services' gateway, which outlives the scene.
    // The demonstration run behind the menu reaches none of it: the gateway's counts live on past the
    // store's sandbox.
    e.achievementProgress.subscribe(owner, [](const std::string& type, bool add, int32_t value) {
        if (AttractMode::active) return;
        if (auto* social = findService<SocialManager>()) social->updateAchievements(type, add, value);
    });
    // Second half of the path begun in handleStartGameEvent. Adventure moves an achievement and a
    // mission, Hero and Race a mission only.
    e.playCounted.subscribe(owner, [&e](RunEvents::PlayCount count) {
        switch (count) {
            case RunEvents::PlayCount::Adventure:
                e.achievementProgress.emit("PLAY_ADVENTURE_X_TIMES", true, 1);
                e.missionProgress.emit("PLAY_ADVENTURE_X_TIMES", 1);
                break;
            case RunEvents::PlayCount::Hero: e.missionProgress.emit("PLAY_HERO_X_TIMES", 1); break;
            case RunEvents::PlayCount::Race: e.missionProgress.emit("PLAY_RACE_X_TIMES", 1); break;
        }
    });
}

OrderedJson RunBookkeeping::startGameData(const SquareController* square) {
    const InputController* input = findService<InputController>();
    // A null square counts as wearing no helmet, so the shield is reported as "none". "Unknown"
    // means something else: the catalogue service could not be found.
    const bool helmet = square && square->isWearingShield();
    auto name = [](auto* catalogue) { return catalogue ? catalogue->getCurrentRawItemName() : std::string("Unknown"); };
    return OrderedJson{
        {"character", name(findService<CharactersModel>())},
        {"trail", name(findService<TrailsModel>())},
        {"game_mode", GameModel::getGameModeName()},
        {"control_method", input && input->isTapMode() ? "tap" : "swipe"},
        {"shield", helmet ? name(findService<ShieldVisualModel>()) : std::string("none")},
    };
}

// Reads the mode from GameModel at the moment of the call, so the mode must already be that of the
// new run. Undefined still sends the analytics event but counts no play.
void RunBookkeeping::handleStartGameEvent(const SquareController* square) {
    // A development build's event is dropped by analytics itself, which knows the build.
    if (auto* analytics = App::services().find<AnalyticsManager>()) analytics->handleStartGameEvent(startGameData(square));
    switch (GameModel::gameMode) {
        case GameModel::GameMode::Normal: events_.playCounted.emit(RunEvents::PlayCount::Adventure); break;
        case GameModel::GameMode::Hard: events_.playCounted.emit(RunEvents::PlayCount::Hero); break;
        case GameModel::GameMode::TimeAttack: events_.playCounted.emit(RunEvents::PlayCount::Race); break;
        case GameModel::GameMode::Undefined: break;
    }
}

EndGameEvent RunBookkeeping::endGameEvent(const RunSummary& run) {
    // Stands in when the summary carries no stats, so the reads below need no null checks and
    // report the defaults of GameStats.
    static const GameStats none;
    const GameStats& stats = run.stats ? *run.stats : none;
    EndGameEvent e;
    e.gameModeName = GameModel::getGameModeName(run.mode);
    OrderedJson& d = e.data;
    // Whole milliseconds, rounded down: 12.3456 seconds become 12345. The product is taken in
    // double because a float cannot hold every whole number above 16777216, which as milliseconds
    // is under five hours.
    d["time"] = static_cast<int64_t>(std::floor(static_cast<double>(run.runTimer) * 1000.0));
    d["diamonds"] = stats.runPickupDiamond;
    d["deathCause"] = stats.runDeathCause;
    d["continue_game"] = stats.runContinueGameUsed;
    // In TimeAttack the score is the line reached; the Normal and Hard branch below writes the
    // same key from run.score. A run has one mode, so only one of the two applies.
    if (run.mode == GameModel::GameMode::TimeAttack) d["score"] = run.currentLine;
    if (run.mode == GameModel::GameMode::Normal) d["levelIndex"] = run.levelIndex;
    if (run.mode == GameModel::GameMode::Normal || run.mode == GameModel::GameMode::Hard) {
        d["score"] = run.score;
        d["pickup_zoom"] = stats.runPickupZoom;
        // The keys are left out when the run could not offer the item, which keeps "none picked
        // up" (0) apart from "not available" (no key). The magnet, rush and boost follow the same
        // rule.
        if (run.bombProbability > 0) {
            d["pickup_bomb"] = stats.runPickupBomb;
            d["use_bomb"] = stats.runUseBomb;
        }
        if (run.magnetProbability > 0) {
            d["pickup_magnet"] = stats.runPickupMagnet;
            d["use_magnet"] = stats.runUseMagnet;
        }
        if (run.diamondRushProbability > 0) d["pickup_diamond_rush"] = stats.runPickupDiamondRush;
        if (run.boostDistance > 0) d["boost_use"] = stats.runUseBoost;
    }
    return e;
}

void RunBookkeeping::handleEndGameAchievements(const RunSummary& run) {
    const EndGameEvent e = endGameEvent(run);
    events_.runReported.emit(e);
    if (auto* analytics = App::services().find<AnalyticsManager>()) analytics->handleEndGameEvent(e);
    const int32_t diamonds = run.stats ? run.stats->runPickupDiamond : 0;
    auto mission = [this](const char* type, int32_t value) { events_.missionProgress.emit(type, value); };
    if (run.mode == GameModel::GameMode::Normal || run.mode == GameModel::GameMode::Hard) {
        const bool normal = run.mode == GameModel::GameMode::Normal;
        // The false marks a value reached, not an amount to add. The achievement gets the best
        // score and the mission this run's own: with 40 scored and a best of 90, they receive 90
        // and 40.
        events_.achievementProgress.emit(normal ? "BEAT_X_DISTANCE_IN_ADVENTURE" : "BEAT_X_DISTANCE_IN_HARD", false,
                                         run.bestScore);
        mission(normal ? "BEAT_X_DISTANCE_IN_ADVENTURE" : "BEAT_X_DISTANCE_IN_HARD", run.score);
        mission(normal ? "END_GAME_BETWEEN_X_AND_Y_JUMPS_Z_TUMES_IN_A_ROW_ADVENTURE"
                       : "END_GAME_BETWEEN_X_AND_Y_JUMPS_Z_TUMES_IN_A_ROW_HARD",
                run.score);
        mission(normal ? "COLLECT_X_OR_MORE_DIAMONDS_IN_Z_GAMES_IN_A_ROW_ADVENTURE"
                       : "COLLECT_X_OR_MORE_DIAMONDS_IN_Z_GAMES_IN_A_ROW_HARD",
                diamonds);
        // Sent even when the count is 0, so a run without bombs is reported as well; the other
        // missions of this block likewise send their zeros.
        mission(normal ? "USE_AT_LEAST_X_BOMBS_IN_Y_GAMES_IN_A_ROW_ADVENTURE" : "USE_AT_LEAST_X_BOMBS_IN_Y_GAMES_IN_A_ROW_HARD",
                run.useBombCountInSingleGame);
        mission(normal ? "GATHER_AT_LEAST_X_DIAMONDS_USING_MANGETS_IN_Y_GAMES_IN_A_ROW_ADVENTURE"
                       : "GATHER_AT_LEAST_X_DIAMONDS_USING_MANGETS_IN_Y_GAMES_IN_A_ROW_HARD",
                run.collectDiamondUsingMagnet);
    }
    // From here on the progress is sent in every mode, TimeAttack included.
    mission("USE_X_BOMBS_IN_A_SINGLE_GAME", run.useBombCountInSingleGame);
    mission("USE_X_MAGNET_IN_A_SINGLE_GAME", run.useMagnetInSingleGame);
    mission("COLLECT_X_DIAMONDS_IN_SINGLE_GAME", diamonds);
    events_.achievementProgress.emit("COLLECT_X_DIAMONDS_IN_SINGLE_GAME", false, diamonds);
}

void RunBookkeeping::postScoreToLeaderboard(const RunSummary& run) {
    auto millis = [](float seconds) { return static_cast<int64_t>(std::floor(static_cast<double>(seconds) * 1000.0)); };
    switch (run.mode) {
        case GameModel::GameMode::Normal:
        case GameModel::GameMode::Hard:
            // Leaves before both emits, so neither the board nor the friends' list receives an
            // empty score.
            if (run.score <= 0) return;
            events_.leaderboardScore.emit(run.mode == GameModel::GameMode::Normal ? "Normal" : "Hard", run.score);
            events_.friendsScore.emit(run.mode, run.score);
            return;
        case GameModel::GameMode::TimeAttack: {
            // Each time is tested after conversion, so a checkpoint left at 0 posts nothing, and a
            // run that got only to the first one posts that time alone.
            const int64_t t1 = millis(run.firstBoardTime), t2 = millis(run.secondBoardTime);
            if (t1 > 0) events_.leaderboardScore.emit("TimeAttack50", t1);
            if (t2 > 0) events_.leaderboardScore.emit("TimeAttack150", t2);
            // Friends get the best time ever in hundredths of a second, while the boards get this
            // run's in milliseconds: 95.5 seconds are 9550 here and 95500 there. The record does
            // not depend on t2, so a run that ends before the second checkpoint still sends an
            // earlier record.
            const auto record = static_cast<int64_t>(std::floor(static_cast<double>(run.secondBoardRecord) * 100.0));
            if (record > 0) events_.friendsScore.emit(run.mode, record);
            return;
        }
        case GameModel::GameMode::Undefined: return;
    }
}

}  // namespace zv
