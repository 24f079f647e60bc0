#pragma once
// The base of the screen tests: the real game scene headless, driven by an input script and stepped to the
// script's frames, with the title's player a returning one unless a test says otherwise.

#include "support/HeadlessGame.h"

#include "platform/core/ScreenJournal.h"
#include "platform/ui/UiSystem.h"
#include "progress/Prefs.h"
#include "run/GameModel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zv::test {

class ScriptedGameTest : public ::testing::Test {
protected:
    // Writes script and starts the game scene on it with seed; tweak changes the engine's settings (a
    // size, a clock) before it starts. Check game->ok() (or use ASSERT_NO_FATAL_FAILURE) after it.
    void launch(const std::string& script, uint64_t seed, const std::function<void(EngineConfig&)>& tweak = {}) {
        played_ = 0;
        GameModel::gameMode = GameModel::GameMode::Undefined;
        std::ofstream(scriptDir.file("in.txt")) << script;
        game = std::make_unique<HeadlessGame>("game", seed, [&](EngineConfig& c) {
            c.inputFile = scriptDir.file("in.txt");
            if (tweak) tweak(c);
        });
        ASSERT_TRUE(game->ok());
    }
    // Plays until the script's frame n has been played (frames count from the launch).
    void playTo(int n) {
        game->step(n + 1 - played_);
        played_ = n + 1;
    }
    void TearDown() override {
        game.reset();
        GameModel::gameMode = GameModel::GameMode::Undefined;
    }
    // The last script frame played.
    int played() const { return played_ - 1; }
    // The shows ("name+") and hides ("name-") of screens so far, in order.
    static std::vector<std::string> journal() { return journal({}); }
    // The same of the named screens only (all of them when names is empty).
    static std::vector<std::string> journal(const std::vector<std::string>& names) {
        std::vector<std::string> out;
        for (const auto& e : ScreenJournal::entries())
            if (names.empty() || std::find(names.begin(), names.end(), e.name) != names.end())
                out.push_back(e.name + (e.shown ? "+" : "-"));
        return out;
    }
    // The named interface element as the last frame drew it.
    static std::optional<UiElement> element(const std::string& name) {
        for (const UiElement& e : UiSystem::drawnElements())
            if (e.name == name) return e;
        return std::nullopt;
    }

    TempDir scriptDir;
    std::unique_ptr<HeadlessGame> game;

private:
    int played_ = 0;
};

}  // namespace zv::test
