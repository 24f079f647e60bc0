/*
 * Turns analytics events into JSON lines in an append-only file. Both sendEvent forms end in
 * write, which reads the switch, works out the path, opens the file if needed, rotates it when the
 * line would not fit, then writes and flushes. The open handle, its path, its byte count and the
 * broken-line mark are shared state that open sets together, so they describe the same file. A
 * failed write closes the file, and the next event then opens it and reads its state afresh.
 */
#include "platform/services/AnalyticsJournal.h"

#include "platform/core/DateTime.h"
#include "platform/core/Log.h"
#include "platform/services/App.h"
#include "platform/store/Settings.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>

namespace zv {

namespace {

// The failures of one file are said once per cause; another file's are its own.
std::string topicOf(const std::string& path) { return "analytics-journal " + path; }

// Floating-point numbers, nulls, arrays and nested objects fail this test; unsigned integers pass
// as integers.
bool isParameterValue(const OrderedJson& v) { return v.is_string() || v.is_number_integer() || v.is_boolean(); }

}  // namespace

AnalyticsJournal::AnalyticsJournal(std::string folder, std::size_t maxFileBytes)
    : folder_(std::move(folder)), maxFileBytes_(maxFileBytes) {
    // An empty folder stays empty, because path() takes that to mean the app's data folder.
    if (!folder_.empty() && folder_.back() != '/') folder_ += '/';
}

AnalyticsJournal::~AnalyticsJournal() { close(); }

// A stored value other than 1 counts as off.
bool AnalyticsJournal::enabled() { return Settings::store().getInt(ENABLED_KEY, 1) == 1; }

void AnalyticsJournal::setEnabled(bool on) {
    Settings::store().setInt(ENABLED_KEY, on ? 1 : 0);
    Settings::store().flush();
}

std::string AnalyticsJournal::path() const {
    const std::string& folder = folder_.empty() ? App::dataDir() : folder_;
    return folder.empty() ? std::string() : folder + FILE_NAME;
}

void AnalyticsJournal::sendEvent(const std::string& name) { write(name, OrderedJson::object()); }

void AnalyticsJournal::sendEvent(const std::string& name, const OrderedJson& params) {
    if (!params.is_object()) {
        Log::warn("analytics: event {}: the parameters are not an object ({}); sent without them", name,
                  params.type_name());
        write(name, OrderedJson::object());
        return;
    }
    // An empty object passes too. Parameters that all fit are written as given, without building a
    // filtered copy.
    if (std::all_of(params.begin(), params.end(), isParameterValue)) {
        write(name, params);
        return;
    }
    OrderedJson kept = OrderedJson::object();
    for (const auto& [k, v] : params.items()) {
        if (isParameterValue(v)) kept[k] = v;
        else Log::warn("analytics: event {}: parameter {} is a {}, not a text, an integer or a bool; left out", name,
                       k, v.type_name());
    }
    write(name, kept);
}

void AnalyticsJournal::write(const std::string& name, const OrderedJson& params) {
    // Switching the journal off does not close the file by itself; the next event does it here.
    if (!enabled()) {
        close();
        return;
    }
    const std::string target = path();
    if (target.empty()) {
        Log::failure(topicOf(target), "no folder", fmt::format("analytics: event {} lost: no data folder yet", name));
        return;
    }
    if (!open(target)) return;
    // In the order a reader expects: when, what, with what.
    nlohmann::ordered_json entry;
    entry["time"] = DateTime::toIsoUtc(DateTime::nowUtc());
    entry["name"] = name;
    entry["params"] = params;
    // Texts that are not UTF-8 (a name from a broken file) are written with replacement characters.
    std::string line = entry.dump(-1, ' ', false, OrderedJson::error_handler_t::replace);
    line += '\n';
    // An empty file takes a line of any length, or a line longer than the limit would rotate for
    // ever. With a limit of 100 and 90 bytes written, a 10-byte line still fits (100), while a
    // 20-byte one (110) rotates first. If the rename fails, the same file is open again and the
    // line is still appended.
    if (fileBytes_ > 0 && fileBytes_ + line.size() > maxFileBytes_ && !rotate()) return;
    // Done after the rotation, since open works out brokenLine_ again for the file that really
    // gets the line.
    if (brokenLine_) line.insert(line.begin(), '\n');
    if (std::fwrite(line.data(), 1, line.size(), file_) != line.size() || std::fflush(file_) != 0) {
        // Copied before close(), which may change errno.
        const std::string cause = std::strerror(errno);
        // Part of the line may have landed: the file is opened again (and the line closed) next time.
        close();
        fail(cause);
        return;
    }
    fileBytes_ += line.size();
    brokenLine_ = false;
    Log::recovered(topicOf(openPath_), fmt::format("analytics: writing to {} works again", openPath_));
}

bool AnalyticsJournal::open(const std::string& path) {
    // A changed path, such as a data folder set later, falls through and moves the journal to the
    // new file.
    if (file_ && openPath_ == path) return true;
    close();
    openPath_ = path;
    // The + in the mode allows the last byte to be read below.
    file_ = std::fopen(path.c_str(), "a+b");
    if (!file_) {
        fail(std::strerror(errno));
        return false;
    }
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    // An unknown size counts as empty, which also skips the look at the last byte.
    fileBytes_ = ec ? 0 : static_cast<std::size_t>(size);
    brokenLine_ = false;
    if (fileBytes_ > 0 && std::fseek(file_, -1, SEEK_END) == 0) brokenLine_ = std::fgetc(file_) != '\n';
    return true;
}

void AnalyticsJournal::close() {
    if (file_) std::fclose(file_);
    file_ = nullptr;
}

bool AnalyticsJournal::rotate() {
    const std::string path = openPath_;
    // Must come before open(path) below, which would otherwise find this path already open and go
    // on writing to the file that was moved aside.
    close();
    // Relies on the path ending in FILE_NAME, as path() builds it: "/data/analytics.jsonl" has 21
    // characters, less 15 leaves "/data/".
    const std::string old = path.substr(0, path.size() - std::strlen(FILE_NAME)) + OLD_FILE_NAME;
    std::error_code ec;
    std::filesystem::rename(path, old, ec);
    // A file that cannot be moved aside grows on rather than losing events.
    if (ec) Log::failure(topicOf(path) + " rotation", ec.message(),
                         fmt::format("analytics: cannot move {} to {}: {}; it goes on growing", path, old, ec.message()));
    return open(path);
}

// Uses openPath_, which close() leaves in place, so it may be called after the file is closed.
void AnalyticsJournal::fail(const std::string& cause) {
    Log::failure(topicOf(openPath_), cause,
                 fmt::format("analytics: cannot write {}: {}; events are lost until it works again", openPath_, cause));
}

}  // namespace zv
