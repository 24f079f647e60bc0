#pragma once
// The development tools' ear on every run: lines go to the track dump (--dump-track), frames and ended
// runs to the headless report. One instance is the app's RunObserver for the whole program.

#include "run/RunObserver.h"

namespace zv {

class DevRunObserver : public RunObserver {
public:
    void runStarted() override;
    void lineGenerated(const LineConfig& line, int32_t level, const char* hazard) override;
    void frame(int32_t line) override;
    void runEnded(int32_t score, int32_t line, float runTime) override;
};

}  // namespace zv
