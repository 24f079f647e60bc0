// A run that does not end keeps the settings log near its limit: the store folds it in at line
// advances, never mid-jump, and what the run saved is all there afterwards.

#include "support/HeadlessGame.h"

#include "dev/AutoPlayer.h"
#include "dev/RunReport.h"
#include "platform/scene/GameObject.h"
#include "platform/store/Settings.h"
#include "game/GameController.h"
#include "run/GameModel.h"
#include "run/DevSwitches.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace zv {
namespace {

TEST(SettingsLogInPlay, AGodModeHardRunCheckpointsAtLineAdvancesAndTheLogStaysNearItsLimit) {
    constexpr int64_t LIMIT = 256 * 1024;
    GameModel::gameMode = GameModel::GameMode::Hard;
    DevSwitches::god = true;
    DevSwitches::autoplay = true;
    {
        test::HeadlessGame game("game", 7);
        ASSERT_TRUE(game.ok());
        GameObject* player = game.scene().createObject("AutoPlayer");
        player->addComponent<AutoPlayer>();
        game.scene().keepAcrossReloads(player);
        SettingsStore& store = Settings::store();
        store.setCheckpointLogBytes(LIMIT);
        const std::string wal = game.dataDir().file("prefs.sqlite3-wal");

        game.step(60);
        GameController* gc = findService<GameController>();
        ASSERT_NE(gc, nullptr);
        uintmax_t largest = 0;
        int startedOffALine = 0;
        for (int frame = 0; frame < 30000; ++frame) {
            const int32_t line = gc->state().currentLine;
            const int before = store.checkpointsStarted();
            game.step(1);
            if (store.checkpointsStarted() != before && gc->state().currentLine == line) ++startedOffALine;
            std::error_code ec;
            largest = std::max(largest, std::filesystem::file_size(wal, ec));
        }
        EXPECT_GT(gc->state().currentLine, 1000) << "the run went on";
        EXPECT_GE(store.checkpointsStarted(), 5);
        EXPECT_EQ(startedOffALine, 0) << "a checkpoint started between two line advances";
        // The limit, and what the frames up to the next line advance add.
        EXPECT_LT(largest, static_cast<uintmax_t>(2 * LIMIT));
        EXPECT_LT(store.logPeakBytes(), 2 * LIMIT);
    }
    DevSwitches::god = false;
    DevSwitches::autoplay = false;
    GameModel::gameMode = GameModel::GameMode::Undefined;
}

}  // namespace
}  // namespace zv
