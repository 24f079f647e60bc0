#include "share/DesktopShare.h"

#include "platform/core/DateTime.h"
#include "platform/services/App.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace zv::DesktopShare {

namespace {
// Past this many pictures of one name in one minute something else is wrong (a folder full of them).
constexpr int MAX_SUFFIX = 999;

// Creates path only if nothing is there (O_EXCL: no race with another writer) and writes bytes into it.
// Returns 0, EEXIST when the name is taken, or the errno of what failed (the partial file is removed).
int writeNew(const std::string& path, const std::string& bytes) {
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) return errno;
    std::FILE* f = ::fdopen(fd, "wb");
    if (!f) {
        int e = errno;
        ::close(fd);
        ::unlink(path.c_str());
        return e;
    }
    int e = 0;
    if (std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size() || std::fflush(f) != 0) e = errno;
    // Close reports what the last write left pending (a full disk).
    if (std::fclose(f) != 0 && e == 0) e = errno;
    if (e != 0) ::unlink(path.c_str());
    return e;
}
}  // namespace

Saved savePicture(const std::string& png, const std::string& folder, const std::string& name) {
    Saved r;
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        r.error = "cannot make the folder " + folder + ": " + ec.message();
        return r;
    }
    for (int n = 1; n <= MAX_SUFFIX; n++) {
        std::string path = folder + "/" + name + (n == 1 ? "" : "-" + std::to_string(n)) + ".png";
        int e = writeNew(path, png);
        if (e == EEXIST) continue;
        if (e != 0) r.error = "cannot write " + path + ": " + std::strerror(e);
        else r.picture = path;
        return r;
    }
    r.error = "every name from " + name + ".png to -" + std::to_string(MAX_SUFFIX) + ".png is taken in " + folder;
    return r;
}

bool handOver(const std::string& folder, const std::string& text) {
    const bool copied = App::setClipboardText(text);
    // An address needs the whole path; a relative --pictures-dir is the working folder's.
    std::error_code ec;
    App::openUrl(fileUrl(std::filesystem::absolute(folder, ec).lexically_normal().string()));
    return copied;
}

std::string pictureName(int64_t localTicks, const std::string& what) {
    const DateTime::Civil c = DateTime::toCivil(localTicks);
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "%04d-%02d-%02d-%02d%02d", c.year, c.month, c.day, c.hour, c.minute);
    return std::string("zorvane-") + stamp + "-" + what;
}

std::string fileUrl(const std::string& path) {
    std::string url = "file://";
    for (unsigned char ch : path) {
        bool plain = (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') || ch == '/' ||
                     ch == '-' || ch == '_' || ch == '.' || ch == '~';
        if (plain) {
            url += static_cast<char>(ch);
        } else {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", ch);
            url += hex;
        }
    }
    return url;
}

}  // namespace zv::DesktopShare
