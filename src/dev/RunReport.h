#pragma once
// What the headless report says about runs: one record per ended run, the highest line reached, and the
// update cost of the frames spent in each block of 1,000 lines. Lives for the whole program.

#include "run/GameController.h"

#include <vector>

namespace zv {

class RunReport {
public:
    static RunReport& instance();

    void addRun(const GameController::RunRecord& r);
    // Called once a frame with the line the square is on (-1 before a run).
    void noteFrame(int32_t line);
    const std::vector<GameController::RunRecord>& runs() const { return runs_; }
    // Registers the report contributor (runs, max_line, frame_cpu_us_by_line).
    void install();
    void reset();

    bool autoplay = false;

private:
    std::vector<GameController::RunRecord> runs_;
    std::vector<int32_t> frameLines_;  // by engine frame
    int32_t maxLine_ = 0;
};

}  // namespace zv
