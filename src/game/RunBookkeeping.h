#pragma once
// What a run tells the systems around it: at its start, analytics the run's setup ("start_game") and the
// play counts (RunEvents::playCounted, heard by missions and achievements); during it, analytics each
// spending of diamonds. Owned by the GameController.

#include "platform/core/Json.h"
#include "platform/scene/Handle.h"
#include "run/RunEvents.h"

namespace zv {

class SquareController;

class RunBookkeeping {
public:
    explicit RunBookkeeping(RunEvents& events) : events_(events) {}

    // When the game scene wakes: tells analytics whether this is a development build, and carries the
    // run's spending to it for as long as owner (the run's object) lives.
    void attach(ObjectHandle owner, bool devBuild);
    // After the first line advance of a run in GameModel::gameMode; square: the player's, with its
    // helmet on when the run starts with one (may be null).
    void handleStartGameEvent(const SquareController* square);
    // The run's setup as analytics receives it: "character", "trail", "game_mode", "control_method",
    // "shield".
    static Json startGameData(const SquareController* square);

private:
    RunEvents& events_;
};

}  // namespace zv
