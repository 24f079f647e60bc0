#pragma once
// What the headless report says about runs: one record per ended run, the highest line reached, and the
// update cost of the frames spent in each block of 1,000 lines. Lives for the whole program.

#include <cstdint>
#include <string>
#include <vector>

namespace zv {

// One ended run, as the report lists it.
struct RunRecord {
    std::string mode;
    int32_t score = 0;
    int32_t line = 0;
    std::string deathCause;
    float runTime = 0;
    int32_t diamonds = 0;
};

class RunReport {
public:
    static RunReport& instance();

    void addRun(const RunRecord& r);
    // Adds the run that just ended in the current mode; the cause of death and the diamonds come from
    // the run's stats.
    void recordRun(int32_t score, int32_t line, float runTime);
    // Called once a frame with the line the square is on (-1 before a run).
    void noteFrame(int32_t line);
    const std::vector<RunRecord>& runs() const { return runs_; }
    // Registers the report contributor (runs, max_line, frame_cpu_us_by_line).
    void install();
    void reset();

private:
    std::vector<RunRecord> runs_;
    std::vector<int32_t> frameLines_;  // by engine frame
    int32_t maxLine_ = 0;
};

}  // namespace zv
