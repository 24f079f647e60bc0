// What buying skill levels brings into play: a new player's runs hold only diamonds and zooms, and runs
// at bought levels meet bombs, magnets, diamond rushes and helmets, and take them.

#include "support/HeadlessGame.h"
#include "support/RawDb.h"

#include "dev/AutoPlayer.h"
#include "game/GameController.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "run/DevSwitches.h"
#include "run/GameModel.h"

#include <gtest/gtest.h>

#include <map>

namespace zv {
namespace {

// Pickups taken over a 20,000-frame autoplay run of Normal, with the skill levels planted in the store.
std::map<Pickups, int> pickupsTakenAt(int level) {
    GameModel::gameMode = GameModel::GameMode::Normal;
    DevSwitches::autoplay = true;
    std::map<Pickups, int> taken;
    {
        test::HeadlessGame game("game", 11, [level](EngineConfig& c) {
            test::RawDb db(c.dataDir + "/prefs.sqlite3");
            db.exec("CREATE TABLE prefs(key TEXT PRIMARY KEY, type TEXT NOT NULL, value)");
            for (const char* skill : {"bomb", "magnet", "diamond_rush", "shield"})
                db.exec(std::string("INSERT INTO prefs VALUES('skill_level_") + skill + "', 'int', " +
                        std::to_string(level) + ")");
        });
        EXPECT_TRUE(game.ok());
        if (!game.ok()) return taken;
        GameObject* player = game.scene().createObject("AutoPlayer");
        player->addComponent<AutoPlayer>();
        game.scene().keepAcrossReloads(player);
        GameController* heard = nullptr;
        for (int frame = 0; frame < 20000; frame += 30) {
            // A retry may reload the scene: listen to each run's own events.
            GameController* gc = findService<GameController>();
            if (gc && gc != heard) {
                gc->events().pickupTaken.subscribe(player->handle(), [&taken](Pickups p) { taken[p]++; });
                heard = gc;
            }
            game.step(30);
        }
    }
    DevSwitches::autoplay = false;
    return taken;
}

TEST(BoughtSkillsInPlay, RunsAtBoughtLevelsTakeEveryKindOfPickupAndANewPlayersOnlyDiamondsAndZooms) {
    const std::map<Pickups, int> fresh = pickupsTakenAt(0);
    EXPECT_GT(fresh.count(Pickups::diamond) ? fresh.at(Pickups::diamond) : 0, 0);
    for (Pickups p : {Pickups::bomb, Pickups::magnet, Pickups::diamondRush, Pickups::hat})
        EXPECT_EQ(fresh.count(p), 0u) << "pickup " << static_cast<int>(p) << " at level 0";

    const std::map<Pickups, int> bought = pickupsTakenAt(1);
    for (Pickups p : {Pickups::bomb, Pickups::magnet, Pickups::diamondRush, Pickups::hat})
        EXPECT_GT(bought.count(p) ? bought.at(p) : 0, 0) << "pickup " << static_cast<int>(p) << " at level 1";
}

}  // namespace
}  // namespace zv
