/*
 * Checks whether a file could be written and writes a text in one go, both answering with a reason
 * or an empty string for success. The check creates and changes nothing, so the write still tests
 * each of its own steps.
 */
#include "platform/core/OutputFile.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace zv::OutputFile {

namespace fs = std::filesystem;

std::string whyNotWritable(const std::string& path) {
    std::error_code ec;
    fs::path p(path);
    if (path.empty()) return "no file name";
    if (fs::is_directory(p, ec)) return "it is a folder";
    // A bare name such as "report.json" has no parent path, so the current folder is checked.
    fs::path folder = p.parent_path().empty() ? fs::path(".") : p.parent_path();
    // For an existing file its own write permission decides; the folder matters only when a new
    // entry must be created.
    if (fs::exists(p, ec)) return ::access(path.c_str(), W_OK) == 0 ? "" : std::strerror(errno);
    if (!fs::exists(folder, ec)) return "the folder " + folder.string() + " does not exist";
    if (!fs::is_directory(folder, ec)) return folder.string() + " is not a folder";
    // Creating an entry needs both write and search permission on the folder.
    if (::access(folder.c_str(), W_OK | X_OK) != 0) return "the folder " + folder.string() + ": " + std::strerror(errno);
    return "";
}

std::string writeWhole(const std::string& path, const std::string& text) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return std::strerror(errno);
    std::string why;
    if (std::fwrite(text.data(), 1, text.size(), f) != text.size() || std::fflush(f) != 0) why = std::strerror(errno);
    // Close reports what the last write left pending (a full disk, a network folder gone).
    if (std::fclose(f) != 0 && why.empty()) why = std::strerror(errno);
    return why;
}

}  // namespace zv::OutputFile
