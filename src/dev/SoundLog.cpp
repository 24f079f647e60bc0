#include "dev/SoundLog.h"

#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/services/App.h"

#include <cerrno>
#include <cstring>

namespace zv {

SoundLog& SoundLog::instance() {
    static SoundLog s;
    return s;
}

// At exit the log may be gone already: what was not closed is closed without a word.
SoundLog::~SoundLog() {
    if (file_) std::fclose(file_);
}

bool SoundLog::open(const std::string& path) {
    // Ends any earlier log first, so its file is not leaked and the observer is not added twice.
    close();
    path_ = path;
    failed_ = false;
    file_ = std::fopen(path.c_str(), "w");
    if (!file_) {
        Log::error("sound log: cannot write {}: {}", path, std::strerror(errno));
        return false;
    }
    App::services().add<SoundObserver>(*this, {}, Services::Lifetime::Session);
    return true;
}

bool SoundLog::close() {
    App::services().remove<SoundObserver>(*this);
    if (!file_) return true;
    // The fclose call comes first so that the file is closed even after a failed write.
    const bool ok = std::fclose(file_) == 0 && !failed_;
    file_ = nullptr;
    if (!ok) Log::error("sound log: cannot write {}: {}", path_, std::strerror(errno));
    return ok;
}

void SoundLog::soundPlayed(const std::string& name, float pitch, float volume) {
    if (!file_ || failed_) return;
    if (std::fprintf(file_, "%lld %.4f %s %.4f %.3f\n", static_cast<long long>(Time::frameCount()), Time::time(),
                     name.c_str(), static_cast<double>(pitch), static_cast<double>(volume)) < 0)
        failed_ = true;
    // Line by line, so that a reader on a pipe (a test waiting for a sound) hears each one as it plays.
    else if (std::fflush(file_) != 0)
        failed_ = true;
}

}  // namespace zv
