#pragma once
// --dump-track: every generated line as one JSON object a line, for checking the generator's guarantees
// from outside the game.

#include "run/LineConfig.h"

#include <cstdio>
#include <string>

namespace zv {

class TrackDump {
public:
    static TrackDump& instance();
    // Opens the file (replacing it) and numbers the runs written to it from 1 again; false, after a log
    // line, when it cannot be written.
    bool open(const std::string& path);
    // Closes the file; false, after a log line naming it and the reason, when a write or the close failed.
    bool close();
    bool isOpen() const { return file_ != nullptr; }
    // A new run begins: lines written from now on carry its number.
    void beginRun() { run_++; }
    void write(const LineConfig& line, int32_t level, const char* hazard);

private:
    ~TrackDump();
    std::FILE* file_ = nullptr;
    std::string path_;
    std::string writeError_;  // the first write's failure; nothing more is written after it
    int run_ = 0;
};

}  // namespace zv
