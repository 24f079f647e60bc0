/*
 * Keeps the pending notifications in entries_ and mirrors them to a JSON file. The constructor
 * loads what an earlier run left; after that memory leads, and send, cancel and cancelAll change
 * entries_ first and then have write replace the whole file. A failed write is logged and leaves
 * entries_ as it is, so the next change writes the full list again.
 */
#include "platform/services/NotificationScheduleFile.h"

#include "platform/core/DateTime.h"
#include "platform/core/Log.h"
#include "platform/core/OutputFile.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace zv {

namespace {
constexpr const char* LOG_TOPIC = "notifications-file";

// The reverse of DateTime::toIsoUtc, for a file this class wrote: nullopt for anything else.
std::optional<int64_t> parseIsoUtc(const std::string& text) {
    // The fixed layout is 24 characters, as in "2024-01-02T03:04:05.678Z": the dot at index 19,
    // milliseconds at 20 to 22, Z last. The substr calls below rely on this length check.
    if (text.size() != 24 || text.back() != 'Z' || text[19] != '.') return std::nullopt;
    std::optional<int64_t> whole = DateTime::parseLocal(text.substr(0, 19));
    if (!whole) return std::nullopt;
    const std::string ms = text.substr(20, 3);
    // std::stoi would accept a sign or leading blanks and throws on letters, so only three digits
    // may reach it.
    if (!std::all_of(ms.begin(), ms.end(), [](char c) { return c >= '0' && c <= '9'; })) return std::nullopt;
    return *whole + std::stoi(ms) * (DateTime::TICKS_PER_SECOND / 1000);
}
}  // namespace

NotificationScheduleFile::NotificationScheduleFile(std::string path) : path_(std::move(path)) { read(); }

std::string NotificationScheduleFile::colourHex(const Color& c) {
    // Clamping first keeps each channel within two hex digits: 0.5 gives 127.5, rounded to 128 and
    // printed as 80, while 1.7 becomes FF.
    auto channel = [](float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    return fmt::format("#{:02X}{:02X}{:02X}{:02X}", channel(c.r), channel(c.g), channel(c.b), channel(c.a));
}

void NotificationScheduleFile::send(const NotificationParams& params) {
    // A negative, infinite or NaN delay means now; llround below has no defined result for a value
    // that is not finite.
    const double delay = std::isfinite(params.delaySeconds) ? std::max(0.0, params.delaySeconds) : 0.0;
    Entry e{params.id, DateTime::nowUtc() + static_cast<int64_t>(std::llround(delay * DateTime::TICKS_PER_SECOND)),
            params.title, params.message, colourHex(params.smallIconColor)};
    // Replacing in place keeps one entry per id, so a second send moves the fire time instead of
    // adding a line.
    auto at = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& x) { return x.id == params.id; });
    if (at != entries_.end())
        *at = std::move(e);
    else
        entries_.push_back(std::move(e));
    std::sort(entries_.begin(), entries_.end(), [](const Entry& a, const Entry& b) { return a.id < b.id; });
    write();
}

void NotificationScheduleFile::cancel(int32_t id) {
    auto at = std::remove_if(entries_.begin(), entries_.end(), [&](const Entry& x) { return x.id == id; });
    // An unknown id leaves the file untouched.
    if (at == entries_.end()) return;
    entries_.erase(at, entries_.end());
    write();
}

void NotificationScheduleFile::cancelAll() {
    std::error_code ec;
    // With no entries but a file on disk, the write still goes ahead, so a file that read()
    // rejected is replaced by an empty list.
    if (entries_.empty() && !std::filesystem::exists(path_, ec)) return;
    entries_.clear();
    write();
}

void NotificationScheduleFile::read() {
    std::ifstream in(path_);
    // A file that cannot be opened, as on a first run, is no error: the schedule just starts
    // empty.
    if (!in) return;
    std::stringstream ss;
    ss << in.rdbuf();
    // With exceptions off, a syntax error yields a discarded value, which fails the array test
    // below like any other wrong document.
    nlohmann::json doc = nlohmann::json::parse(ss.str(), nullptr, false);
    if (!doc.is_array()) {
        Log::warn("notifications: {} is not a list of notifications; starting with none", path_);
        return;
    }
    for (const nlohmann::json& item : doc) {
        std::optional<int64_t> fireAt;
        // value() throws on anything but an object, so is_object() must come first. For other
        // items fireAt stays empty, and the next condition stops before it calls value() on them.
        if (item.is_object() && item.value("fire_at", nlohmann::json()).is_string())
            fireAt = parseIsoUtc(item["fire_at"].get<std::string>());
        if (!fireAt || !item.value("id", nlohmann::json()).is_number_integer() ||
            !item.value("title", nlohmann::json()).is_string() || !item.value("message", nlohmann::json()).is_string() ||
            !item.value("colour", nlohmann::json()).is_string()) {
            Log::warn("notifications: {} holds an entry that is not a notification ({}); starting with none", path_,
                      item.dump().substr(0, 80));
            // One bad entry drops those already read too: the file is taken whole or not at all.
            entries_.clear();
            return;
        }
        entries_.push_back({item["id"].get<int32_t>(), *fireAt, item["title"].get<std::string>(),
                            item["message"].get<std::string>(), item["colour"].get<std::string>()});
    }
}

void NotificationScheduleFile::write() {
    // In the order a reader looks for them: which, when, what.
    nlohmann::ordered_json doc = nlohmann::ordered_json::array();
    for (const Entry& e : entries_)
        doc.push_back({{"id", e.id},
                       {"fire_at", DateTime::toIsoUtc(e.fireAtUtc)},
                       {"title", e.title},
                       {"message", e.message},
                       {"colour", e.colour}});
    std::string why = OutputFile::writeWhole(path_, doc.dump(2) + "\n");
    if (why.empty())
        Log::recovered(LOG_TOPIC, fmt::format("notifications: {} is written again", path_));
    else
        Log::failure(LOG_TOPIC, why, fmt::format("notifications: cannot write {}: {}", path_, why));
}

}  // namespace zv
