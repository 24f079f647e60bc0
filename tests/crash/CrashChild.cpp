// The program the crash-safety test kills: the game headless with the autoplayer (god mode, so the run
// never ends) writing to its settings store, plus, between frames, a batch of values that all follow
// from one counter, flushed in one transaction. After every flush that completed, the counter is
// appended to a record file and fsync'ed, then one byte goes to stdout so that the test can choose the
// moment to kill.
//
//   zorvane_crash_child <data-dir> <record-file> <seed>
//
// It is built alone as zorvane_crash_child (the fuzzing block of CMakeLists.txt); in the test binary,
// which takes every source under tests/, it compiles to nothing.

#ifdef ZORVANE_CRASH_CHILD

#include "CrashValues.h"

#include "platform/core/CommandLine.h"
#include "platform/Engine.h"
#include "platform/core/Log.h"
#include "platform/store/Settings.h"
#include "progress/Prefs.h"
#include "dev/RunOptions.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: zorvane_crash_child <data-dir> <record-file> <seed>\n");
        return 2;
    }
    zv::EngineConfig::declareFlags();
    zv::RunOptions::declareFlags();
    if (!zv::CommandLine::parse(std::vector<std::string>{"--headless", "--autoplay", "--god", "--mode", "normal",
                                                         "--seed", argv[3], "--data-dir", argv[1]}))
        return 2;
    auto config = zv::EngineConfig::fromCommandLine();
    if (!config || !zv::RunOptions::apply()) return 2;
    config->scene = zv::RunOptions::startScene();
    zv::Log::setConsoleLevel(zv::Log::Level::Error);
    zv::Engine engine(*config);
    if (!engine.init()) return 1;
    zv::RunOptions::setUpScene();

    int record = ::open(argv[2], O_WRONLY | O_CREAT | O_APPEND, 0644);
    if (record < 0) return 1;
    zv::SettingsStore& store = zv::Settings::store();
    // A restart goes on from what the store holds.
    int32_t counter = store.getInt(zv::crash::COUNTER_KEY, 0);
    for (long frame = 0;; frame++) {
        engine.runFrame(zv::Engine::HEADLESS_FRAME);
        if (frame % 2 != 0) continue;
        counter++;
        zv::Prefs::autosave = false;
        zv::crash::write(store, counter);
        zv::Prefs::autosave = true;
        if (!zv::Prefs::save()) continue;
        std::string line = std::to_string(counter) + "\n";
        if (::write(record, line.data(), line.size()) != static_cast<ssize_t>(line.size()) || ::fsync(record) != 0)
            return 1;
        if (::write(1, "+", 1) != 1) return 0;  // the test has gone
    }
}

#endif
