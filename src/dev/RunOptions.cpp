/*
 * Declares the game's flags, checks them, and carries their values to the parts of the game that
 * use them. The order matters: apply runs on the parsed flags and settles the mode that startScene
 * then reads, while setUpScene comes later, when the settings store and the scene exist. Values
 * needed after apply wait in the file's static variables or are read again from the command line.
 * finishOutputs closes the two logs at the end.
 */
#include "dev/RunOptions.h"

#include "run/DevSwitches.h"

#include "audio/AudioManager.h"
#include "platform/core/CommandLine.h"
#include "progress/Prefs.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "dev/AutoPlayer.h"
#include "run/GameModel.h"
#include "dev/RunReport.h"
#include "dev/SoundLog.h"
#include "dev/TrackDump.h"
#include "accessibility/AccessibilityOptions.h"
#include "share/PicturesFolder.h"

#include <cstdio>
#include <filesystem>

namespace zv::RunOptions {


namespace {
// Set by apply; the first three are used by setUpScene, the last is handed out by server.
bool autoplay = false;
bool autoplayContinue = false;
float skill = 1.0f;
std::string serverUrl;
}  // namespace

void declareFlags() {
    using CommandLine::declare;
    declare({"--mode", "MODE", "start straight into a run: normal, hard or time_attack"});
    declare({"--autoplay", "", "a built-in player plays, run after run"});
    declare({"--autoplay-skill", "S", "0 to 1 (default 1): below 1 some moves are random"});
    declare({"--god", "", "development aid: nothing kills the square"});
    declare({"--dev-build", "", "behave as a development build (analytics keeps the events with parameters)"});
    declare({"--dump-track", "FILE", "write every generated line as JSON, one a line"});
    declare({"--sound-log", "FILE", "write every sound played, one a line: frame, seconds, name, pitch, volume"});
    declare({"--sound-volume", "N", "effects volume, 0 to 100 (kept)"});
    declare({"--music-volume", "N", "music volume, 0 to 100 (kept)"});
    declare({"--autoplay-continue", "", "the autoplayer pays for a continue whenever it can"});
    declare({"--pictures-dir", "DIR", "where shared pictures go (default: the user's pictures folder)"});
    declare({"--notifications-file", "", "reminders go to <data-dir>/notifications.json instead of the desktop"});
    declare({"--reduced-motion", "", "this run without camera shake, tilt or flashes (not stored)"});
    declare({"--one-switch", "", "this run played with one switch (not stored)"});
    declare({"--high-contrast", "", "this run in the high-contrast colours (not stored)"});
    declare({"--text-size", "PERCENT", "this run's text size, 100 or 130 (not stored)"});
    declare({"--server", "URL", "the online service (zorvane-server), e.g. http://127.0.0.1:8270 (kept for the online client)"});
}

namespace {
bool applyAccessibilityFlags() {
    // May be null when no options are registered; the text size is still checked then, so a bad
    // value fails either way.
    AccessibilityOptions* options = AccessibilityOptions::registered();
    if (CommandLine::has("--text-size")) {
        auto v = CommandLine::getInt("--text-size", 100, AccessibilityOptions::LARGE_TEXT);
        if (!v) return false;
        // The range check lets through everything between the two sizes, so 115 gets this far and
        // is refused here.
        if (*v != 100 && *v != AccessibilityOptions::LARGE_TEXT) {
            CommandLine::complain("--text-size", "100 or 130", std::to_string(*v));
            return false;
        }
        if (options) options->overrideTextSize(static_cast<int32_t>(*v));
    }
    if (!options) return true;
    if (CommandLine::has("--reduced-motion")) options->overrideReducedMotion(true);
    if (CommandLine::has("--one-switch")) options->overrideOneSwitch(true);
    if (CommandLine::has("--high-contrast")) options->overrideHighContrast(true);
    return true;
}
}  // namespace

// Stops at the first bad value and returns false; what was set before that point stays set.
bool apply() {
    if (auto m = CommandLine::get("--mode")) {
        // An unknown name comes back as Undefined, which doubles as the sign of a bad value.
        GameModel::GameMode mode = GameModel::modeFromName(*m);
        if (mode == GameModel::GameMode::Undefined) {
            std::fprintf(stderr, "zorvane: --mode expects normal, hard or time_attack, got '%s'\n", m->c_str());
            return false;
        }
        GameModel::gameMode = mode;
    }
    autoplay = CommandLine::has("--autoplay");
    if (CommandLine::has("--autoplay-skill")) {
        auto s = CommandLine::getDouble("--autoplay-skill", 0, 1);
        if (!s) return false;
        skill = static_cast<float>(*s);
    }
    // Only fills in a missing mode: --autoplay alone plays Normal, while --autoplay with --mode
    // hard stays hard. It has to follow the --mode block, and startScene relies on it to go
    // straight to the game.
    if (autoplay && GameModel::isUndefinedGame()) GameModel::gameMode = GameModel::GameMode::Normal;
    DevSwitches::god = CommandLine::has("--god");
    DevSwitches::devBuild = CommandLine::has("--dev-build");
    DevSwitches::startedInMode = CommandLine::has("--mode");
    DevSwitches::autoplay = autoplay;
    RunReport::instance().install();
    if (auto f = CommandLine::get("--dump-track"))
        if (!TrackDump::instance().open(*f)) return false;
    if (auto f = CommandLine::get("--sound-log"))
        if (!SoundLog::instance().open(*f)) return false;
    // The volumes are only checked here, so that a bad one stops the start; applyStoredSettings
    // saves them once the store is open.
    for (const char* flag : {"--sound-volume", "--music-volume"}) {
        if (!CommandLine::has(flag)) continue;
        if (!CommandLine::getInt(flag, 0, 100)) return false;
    }
    autoplayContinue = CommandLine::has("--autoplay-continue");
    std::string pictures = CommandLine::get("--pictures-dir").value_or("");
    // An empty value or an existing file is refused. A path that does not exist yet passes, since
    // the folder is made at the first share.
    if (CommandLine::has("--pictures-dir") && (pictures.empty() || std::filesystem::is_regular_file(pictures))) {
        CommandLine::complain("--pictures-dir", "a folder (made when a picture is first shared)",
                              pictures.empty() ? "nothing" : "a file");
        return false;
    }
    PicturesFolder::setOverride(pictures);
    serverUrl = CommandLine::get("--server").value_or("");
    return applyAccessibilityFlags();
}

const std::string& server() { return serverUrl; }

std::string startScene() {
    // An explicit --scene wins over the scene the mode would give.
    if (auto s = CommandLine::get("--scene")) return *s;
    return GameModel::isUndefinedGame() ? std::string() : std::string("game");
}

bool finishOutputs() {
    bool ok = SoundLog::instance().close();
    TrackDump& dump = TrackDump::instance();
    // close stands before ok in the condition so that the dump is closed even when the sound log
    // has already failed; the other way round, && would skip it.
    if (dump.isOpen()) ok = dump.close() && ok;
    return ok;
}

namespace {
// Saves before it loads: the audio manager then gets the volume from the flag if there was one,
// else the stored one. The range needs no second check, as apply has made it.
void applyStoredSettings() {
    // The settings store is open now: flags given on the command line are kept.
    if (auto v = CommandLine::getInt("--sound-volume")) Prefs::saveSoundVolume(static_cast<int32_t>(*v));
    if (auto v = CommandLine::getInt("--music-volume")) Prefs::saveMusicVolume(static_cast<int32_t>(*v));
    if (AudioManager* audio = findService<AudioManager>()) {
        audio->setEffectsVolume(Prefs::loadSoundVolume());
        audio->setMusicVolume(Prefs::loadMusicVolume());
    }
    if (AccessibilityOptions* options = AccessibilityOptions::registered()) options->reload();
}
}  // namespace

void setUpScene() {
    // Comes before the autoplay test because the volumes and accessibility options apply to every
    // start, with or without the built-in player.
    applyStoredSettings();
    if (!autoplay) return;
    Scene* scene = Scene::active();
    if (!scene) return;
    GameObject* o = scene->createObject("AutoPlayer");
    auto* player = o->addComponent<AutoPlayer>();
    player->skill = skill;
    player->payForContinues = autoplayContinue;
    // Runs reload the scene; without this the player would go with the first one and the next run
    // would have nobody playing.
    scene->keepAcrossReloads(o);
}

}  // namespace zv::RunOptions
