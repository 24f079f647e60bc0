#include "dev/TrackDump.h"

#include "platform/core/Json.h"
#include "platform/core/Log.h"

#include <string>

namespace zv {

TrackDump& TrackDump::instance() {
    static TrackDump d;
    return d;
}

TrackDump::~TrackDump() { close(); }

bool TrackDump::open(const std::string& path) {
    close();
    // The count belongs to the file, not the process: a second dump (a test's, say) starts at run 1 too.
    run_ = 0;
    file_ = std::fopen(path.c_str(), "w");
    if (!file_) Log::error("track dump: cannot write {}", path);
    return file_ != nullptr;
}

void TrackDump::close() {
    if (file_) std::fclose(file_);
    file_ = nullptr;
}

void TrackDump::write(const LineConfig& l, int32_t level, const char* hazard) {
    if (!file_) return;
    // Ordered, so that the keys read as they always have: the run and line first.
    nlohmann::ordered_json j;
    j["run"] = run_;
    j["line"] = l.lineNumber;
    j["level"] = level;
    j["bricks"] = l.bricks;
    auto& pickups = j["pickups"] = nlohmann::ordered_json::array();
    for (Pickups p : l.pickups) pickups.push_back(static_cast<int>(p));
    j["hazard"] = hazard;
    std::string text = j.dump();
    text += '\n';
    std::fputs(text.c_str(), file_);
}

}  // namespace zv
