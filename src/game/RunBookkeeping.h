#pragma once
// What a run tells the systems around it: at its start, analytics the run's setup ("start_game") and the
// play counts (RunEvents::playCounted, heard by missions and achievements); during it, analytics each
// spending of diamonds; at its end the summary, the missions' and achievements' progress and the
// scores for the boards, as run events in the order their receivers expect. Owned by the GameController.

#include "platform/core/Json.h"
#include "platform/scene/Handle.h"
#include "run/EndGameEvent.h"
#include "run/GameModel.h"
#include "run/RunEvents.h"

#include <cstdint>

namespace zv {

class SquareController;
struct GameStats;

// What the end of a run reports, gathered by the run controller when the results are final.
struct RunSummary {
    GameModel::GameMode mode = GameModel::GameMode::Undefined;
    float runTimer = 0;         // seconds
    int32_t currentLine = 0;
    int32_t levelIndex = 0;
    int32_t score = 0;          // Normal and Hard
    int32_t bestScore = 0;      // of the mode, this run included
    const GameStats* stats = nullptr;
    // Whether the run could meet the bomb, the magnet, the rush and the boost at all.
    float bombProbability = 0, magnetProbability = 0, diamondRushProbability = 0;
    int32_t boostDistance = 0;
    int32_t useBombCountInSingleGame = 0, useMagnetInSingleGame = 0, collectDiamondUsingMagnet = 0;
    // TimeAttack: this run's times at the two boards' checkpoints, and the best time ever at the second.
    float firstBoardTime = 0, secondBoardTime = 0, secondBoardRecord = 0;
};

class RunBookkeeping {
public:
    explicit RunBookkeeping(RunEvents& events) : events_(events) {}

    // When the game scene wakes: tells analytics whether this is a development build, and carries the
    // run's spending to it, and the achievements' progress to the game services (SocialManager), for as
    // long as owner (the run's object) lives.
    void attach(ObjectHandle owner, bool devBuild);
    // After the first line advance of a run in GameModel::gameMode; square: the player's, with its
    // helmet on when the run starts with one (may be null).
    void handleStartGameEvent(const SquareController* square);
    // The run's setup as analytics receives it: "character", "trail", "game_mode", "control_method",
    // "shield".
    static OrderedJson startGameData(const SquareController* square);

    // The lines of the two time-attack boards.
    static constexpr int32_t TIME_ATTACK_FIRST_BOARD_LINE = 50;
    static constexpr int32_t TIME_ATTACK_SECOND_BOARD_LINE = 150;
    // The run's summary, its keys in the order analytics and the achievements expect them.
    static EndGameEvent endGameEvent(const RunSummary& run);
    // The summary to the mode achievements and analytics, then the missions' and achievements' progress.
    void handleEndGameAchievements(const RunSummary& run);
    // The scores for the boards: nothing for a Normal or Hard score of 0, nor for a time not reached.
    void postScoreToLeaderboard(const RunSummary& run);

private:
    RunEvents& events_;
};

}  // namespace zv
