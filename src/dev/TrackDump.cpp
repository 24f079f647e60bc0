#include "dev/TrackDump.h"

#include "platform/core/Log.h"

#include <cerrno>
#include <cstring>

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
    int written = std::fprintf(file_,
                 "{\"run\": %d, \"line\": %d, \"level\": %d, \"bricks\": [%d, %d, %d, %d], \"pickups\": [%d, %d, %d, "
                 "%d], \"hazard\": \"%s\"}\n",
                 run_, l.lineNumber, level, l.bricks[0], l.bricks[1], l.bricks[2], l.bricks[3],
                 static_cast<int>(l.pickups[0]), static_cast<int>(l.pickups[1]), static_cast<int>(l.pickups[2]),
                 static_cast<int>(l.pickups[3]), hazard);
    if (written < 0) writeError_ = std::strerror(errno);
}

}  // namespace zv
