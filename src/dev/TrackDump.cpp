#include "dev/TrackDump.h"

#include "platform/core/Log.h"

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
    std::fprintf(file_,
                 "{\"run\": %d, \"line\": %d, \"level\": %d, \"bricks\": [%d, %d, %d, %d], \"pickups\": [%d, %d, %d, "
                 "%d], \"hazard\": \"%s\"}\n",
                 run_, l.lineNumber, level, l.bricks[0], l.bricks[1], l.bricks[2], l.bricks[3],
                 static_cast<int>(l.pickups[0]), static_cast<int>(l.pickups[1]), static_cast<int>(l.pickups[2]),
                 static_cast<int>(l.pickups[3]), hazard);
}

}  // namespace zv
