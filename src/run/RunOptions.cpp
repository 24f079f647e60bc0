/*
 * Turns command-line flags into settings for a run and, when asked, puts the built-in player into
 * the scene. The values read by apply go to the variables here and on to GameModel, RunReport and
 * TrackDump. setUpScene relies on the autoplay and skill that apply stored, so it has an effect
 * only after a successful apply with --autoplay.
 */
#include "run/RunOptions.h"

#include "platform/CommandLine.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "run/AutoPlayer.h"
#include "run/GameModel.h"
#include "run/RunReport.h"
#include "run/TrackDump.h"

#include <cstdio>

namespace zv::RunOptions {

bool god = false;

namespace {
bool autoplay = false;
float skill = 1.0f;
}  // namespace

void declareFlags() {
    using CommandLine::declare;
    declare({"--mode", "MODE", "start straight into a run: normal, hard or time_attack"});
    declare({"--autoplay", "", "a built-in player plays, run after run"});
    declare({"--autoplay-skill", "S", "0 to 1 (default 1): below 1 some moves are random"});
    declare({"--god", "", "development aid: nothing kills the square"});
    declare({"--dump-track", "FILE", "write every generated line as JSON, one a line"});
}

// False stops at the first value that is refused; settings taken from the flags before it stay as
// they are.
bool apply() {
    if (auto m = CommandLine::get("--mode")) {
        GameModel::GameMode mode = GameModel::modeFromName(*m);
        if (mode == GameModel::GameMode::Undefined) {
            std::fprintf(stderr, "zorvane: --mode expects normal, hard or time_attack, got '%s'\n", m->c_str());
            return false;
        }
        GameModel::gameMode = mode;
    }
    autoplay = CommandLine::has("--autoplay");
    if (CommandLine::has("--autoplay-skill")) {
        auto s = CommandLine::getDouble("--autoplay-skill");
        if (!s || *s < 0 || *s > 1) {
            std::fprintf(stderr, "zorvane: --autoplay-skill expects a number from 0 to 1\n");
            return false;
        }
        skill = static_cast<float>(*s);
    }
    // Autoplay needs a mode to play. This comes after --mode is read, so "--mode hard --autoplay"
    // stays Hard and --autoplay alone becomes Normal.
    if (autoplay && GameModel::isUndefinedGame()) GameModel::gameMode = GameModel::GameMode::Normal;
    god = CommandLine::has("--god");
    RunReport::instance().autoplay = autoplay;
    RunReport::instance().install();
    if (auto f = CommandLine::get("--dump-track"))
        if (!TrackDump::instance().open(*f)) return false;
    return true;
}

void setUpScene() {
    if (!autoplay) return;
    Scene* scene = Scene::active();
    if (!scene) return;
    GameObject* o = scene->createObject("AutoPlayer");
    o->addComponent<AutoPlayer>()->skill = skill;
    // The player has to outlive scene reloads to go on from one run to the next.
    scene->keepAcrossReloads(o);
}

}  // namespace zv::RunOptions
