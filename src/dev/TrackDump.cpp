#include "dev/TrackDump.h"

#include "platform/core/Json.h"
#include "platform/core/Log.h"

#include <cerrno>
#include <cstring>
#include <string>

namespace zv {

TrackDump& TrackDump::instance() {
    static TrackDump d;
    return d;
}

// At exit the log may be gone already: what was not closed is closed without a word.
TrackDump::~TrackDump() {
    if (file_) std::fclose(file_);
}

bool TrackDump::open(const std::string& path) {
    close();
    // The count belongs to the file, not the process: a second dump (a test's, say) starts at run 1 too.
    run_ = 0;
    path_ = path;
    writeError_.clear();
    file_ = std::fopen(path.c_str(), "w");
    if (!file_) Log::error("track dump: cannot write {}: {}", path, std::strerror(errno));
    return file_ != nullptr;
}

bool TrackDump::close() {
    if (!file_) return true;
    // The last lines are written by fclose: a full disk shows there if not before.
    if (std::fclose(file_) != 0 && writeError_.empty()) writeError_ = std::strerror(errno);
    file_ = nullptr;
    if (writeError_.empty()) return true;
    Log::error("track dump: cannot write {}: {}", path_, writeError_);
    return false;
}

void TrackDump::write(const LineConfig& l, int32_t level, const char* hazard) {
    if (!file_ || !writeError_.empty()) return;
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
    if (std::fputs(text.c_str(), file_) < 0) writeError_ = std::strerror(errno);
}

}  // namespace zv
