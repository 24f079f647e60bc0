#pragma once
// A test fixture that runs the real game scene headless, starting on the title, with helpers to play:
// start a run, wait for the square to land, climb along the path, or jump into a gap.

#include "support/HeadlessGame.h"

#include "run/GameController.h"
#include "square/SquareController.h"

#include <gtest/gtest.h>

#include <memory>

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
    // Climbs until a move into a gap exists, then takes it.
    void fallIntoAGap();

    std::unique_ptr<HeadlessGame> game;
    GameController* gc = nullptr;

protected:
    uint64_t seed = 5;
};

}  // namespace zv::test
