#pragma once
// What the development tools hear of every run: the track dump and the headless report. The run calls
// the app's RunObserver (App::services()), so that it never depends on the tools themselves; without one
// registered, nothing is told.

#include "run/LineConfig.h"

#include <cstdint>

namespace zv {

class RunObserver {
public:
    virtual ~RunObserver() = default;
    // A run begins; the lines generated from now on belong to it.
    virtual void runStarted() = 0;
    // The generator built this line (level: its level number; hazard: what it placed, or "none").
    virtual void lineGenerated(const LineConfig& line, int32_t level, const char* hazard) = 0;
    // Once a frame, with the line the square stands on (-1 before a run).
    virtual void frame(int32_t line) = 0;
    // A run ended (or the game quit during one), with its score, line and time.
    virtual void runEnded(int32_t score, int32_t line, float runTime) = 0;
};

}  // namespace zv
