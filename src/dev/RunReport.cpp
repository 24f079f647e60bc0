/*
 * Collects ended runs and the square's line per engine frame while the game plays, and turns them
 * into report sections when the report is built. The frame numbers are what ties a line to its CPU
 * time, so noteFrame has to be called during the frame it describes.
 */
#include "dev/RunReport.h"

#include "platform/Engine.h"
#include "platform/core/Report.h"
#include "run/GameModel.h"
#include "scoring/GameStats.h"

#include <algorithm>
#include <map>

namespace zv {

RunReport& RunReport::instance() {
    static RunReport r;
    return r;
}

void RunReport::addRun(const RunRecord& r) {
    runs_.push_back(r);
    maxLine_ = std::max(maxLine_, r.line);
}

// Reads the cause of death and diamonds from GameStats, so it must be called while those still
// hold the ended run.
void RunReport::recordRun(int32_t score, int32_t line, float runTime) {
    RunRecord r;
    r.mode = GameModel::getGameModeName();
    r.score = score;
    r.line = std::max(0, line);
    GameStats* gameStats = findService<GameStats>();
    r.deathCause = gameStats ? gameStats->runDeathCause : "unknown";
    r.runTime = runTime;
    r.diamonds = gameStats ? gameStats->runPickupDiamond : 0;
    addRun(r);
}

void RunReport::noteFrame(int32_t line) {
    Engine* e = Engine::active();
    if (!e) return;
    size_t frame = static_cast<size_t>(e->frame());
    // Frames that were not noted are filled with -1. With 3 entries and frame 5, the list grows to
    // 6, and entries 3 and 4 remain -1.
    if (frameLines_.size() <= frame) frameLines_.resize(frame + 1, -1);
    frameLines_[frame] = line;
    maxLine_ = std::max(maxLine_, line);
}

void RunReport::reset() {
    runs_.clear();
    frameLines_.clear();
    maxLine_ = 0;
}

void RunReport::install() {
    // The lambda runs when the report is built, so it sees the runs recorded after install.
    Report::addContributor("runs", [this](Json& report) {
        Json runs = Json::array();
        // Run times are rounded to thousandths: 12.3456 becomes 12.346.
        for (auto& r : runs_)
            runs.push_back({{"mode", r.mode}, {"score", r.score}, {"line", r.line}, {"death_cause", r.deathCause},
                            {"run_time", std::round(static_cast<double>(r.runTime) * 1000.0) / 1000.0}, {"diamonds", r.diamonds}});
        report["runs"] = runs;
        report["max_line"] = maxLine_;
        Json blocks = Json::array();
        if (Engine* e = Engine::active()) {
            const auto& cpu = e->frameCpuUs();
            std::map<int32_t, std::vector<float>> byBlock;
            for (size_t f = 0; f < cpu.size() && f < frameLines_.size(); f++)
                if (frameLines_[f] >= 0) byBlock[frameLines_[f] / 1000].push_back(cpu[f]);
            for (auto& [block, samples] : byBlock) {
                Json s = Report::summarize(samples);
                blocks.push_back({{"from_line", block * 1000}, {"to_line", block * 1000 + 999}, {"median", s["median"]}});
            }
        }
        report["frame_cpu_us_by_line"] = blocks;
    });
}

}  // namespace zv
