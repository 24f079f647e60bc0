#pragma once
// A test fixture that runs the real game scene headless, starting on the title, with helpers to play:
// start a run, wait for the square to land, climb along the path, or jump into a gap.

#include "support/HeadlessGame.h"

#include "game/GameController.h"
#include "square/SquareController.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace zv::test {

class GameSceneFixture : public ::testing::Test {
public:
    void SetUp() override;
    void TearDown() override;

    // Starts a run and waits until the player has control (0.5 s in).
    void startRun(GameModel::GameMode mode = GameModel::GameMode::Normal);
    // Waits until the square can move again (or a second passes).
    void land();
    // Climbs n lines along the path, as fast as the square can.
    void climb(int n);
    // Takes the next move along the path (onto the harmless brick above), whether or not the square can
    // move now; a caller stepping frame by frame asks canMove() first.
    void moveAlongPath();
    // Climbs until a move into a gap exists, then takes it.
    void fallIntoAGap();
    // With a full wallet and no free boost left, buys the run's boost on its button; returns its price
    // (-1, after a failed assertion, when the run has no boost button).
    int32_t buyBoostWithDiamonds();

    std::unique_ptr<HeadlessGame> game;
    GameController* gc = nullptr;

protected:
    uint64_t seed = 5;
    // Scripted input for the whole test (InputScript lines, frames counted from the engine's first);
    // set before SetUp. SetUp runs frames 0 and 1, startRun the next 40.
    std::string inputScript;
    // Starts from a new player's store, in which the first runs restart without the results.
    bool newPlayer = false;
    // Further changes to the engine's configuration (a --size), set before SetUp.
    std::function<void(EngineConfig&)> configure;

private:
    std::unique_ptr<TempDir> scriptDir_;  // only with a script
};

}  // namespace zv::test
