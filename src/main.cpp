// Zorvane: the game's entry point. Flags, then the engine.

#include "analytics/AnalyticsManager.h"
#include "platform/core/CommandLine.h"
#include "platform/Engine.h"
#include "platform/core/Localisation.h"
#include "platform/core/Log.h"
#include "platform/services/App.h"
#include "progress/Prefs.h"
#include "dev/RunOptions.h"
#include "looks/LooksRandom.h"
#include "notices/Notifications.h"
#include "progression/LevelManager.h"
#include "progression/MissionManager.h"
#include "accessibility/AccessibilityOptions.h"

#include <cstdio>
#include <random>
#include <string>

int main(int argc, char** argv) {
    zv::EngineConfig::declareFlags();
    zv::RunOptions::declareFlags();
    if (!zv::CommandLine::parse(argc, argv)) return 2;
    if (zv::CommandLine::has("--help")) {
        std::fputs(zv::CommandLine::usage().c_str(), stdout);
        return 0;
    }
    auto config = zv::EngineConfig::fromCommandLine();
    if (!config) return 2;
    // Registered before the flags are applied: --reduced-motion and the rest override it for this run.
    zv::AccessibilityOptions accessibility;
    accessibility.registerWithApp();
    if (!zv::RunOptions::apply()) return 2;
    if (std::string scene = zv::RunOptions::startScene(); !scene.empty()) config->scene = scene;
    if (config->headless) zv::Log::setConsoleLevel(zv::Log::Level::Warn);

    // The app's own services, before the engine so that they outlive its last scene.
    zv::AnalyticsManager analytics;
    // The first scene attaches it to its run; it reads its catalogue and progress on that first use.
    zv::MissionManager missions;
    // The badges' notices; the seen ones are read from the store on first use.
    zv::Notifications notifications;
    // The looks' draws, apart from the run's: the same seed plays the same track whatever the looks draw.
    // A player's game draws differently at every launch; a headless or seeded one the same every time.
    const bool seeded = config->headless || zv::CommandLine::has("--seed");
    zv::LooksRandom looksRandom(seeded ? config->seed : std::random_device{}());
    looksRandom.registerWithApp();
    zv::Engine engine(*config);
    if (!engine.init()) return engine.initFailureStatus();
    // It reads its table and the stored XP at once, so after the engine has opened the store.
    zv::LevelManager levels;
    zv::RunOptions::setUpScene();
    // The window and the language as the player left them.
    if (!config->headless) {
        if (const int scale = zv::Prefs::loadWindowScale(); scale != 100) zv::App::setWindowScale(scale);
        if (zv::Prefs::loadFullScreen()) zv::App::setFullScreen(true);
    }
    if (zv::Prefs::isLanguageChosen())
        if (const std::string language = zv::Prefs::loadLanguage(); language != zv::Localisation::language())
            zv::Localisation::load(language);
    int status = engine.run();
    if (!zv::RunOptions::finishOutputs() && status == 0) status = engine.outputFailureStatus();
    return status;
}
