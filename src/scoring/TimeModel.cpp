#include "scoring/TimeModel.h"

#include "platform/scene/ComponentRegistry.h"
#include "platform/core/Log.h"
#include "progress/Prefs.h"
#include "run/GameModel.h"

#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace zv {

ZV_REGISTER_COMPONENT(TimeModel)

namespace {
// The double whose shortest text is the float's shortest text: 1.5f stays "1.5" in the JSON, where the
// float widened to a double would read 1.4999992847442627. Reading it back as a float gives the same float.
double asWrittenByAFloatWriter(float f) {
    char buf[32];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, f);
    if (ec != std::errc{}) return static_cast<double>(f);
    *end = '\0';
    return std::strtod(buf, nullptr);
}
}  // namespace

Json TimeModel::TimeRecordWrapper::toJson() const {
    Json arr = Json::array();
    for (auto& r : records) arr.push_back({{"line", r.line}, {"time", asWrittenByAFloatWriter(r.time)}});
    return Json{{"records", arr}};
}

bool TimeModel::TimeRecordWrapper::fromText(const std::string& text, TimeRecordWrapper& out) {
    out.records.clear();
    Json j;
    try {
        j = Json::parse(text);
    } catch (const Json::exception&) {
        return false;
    }
    if (!j.is_object()) return false;
    auto it = j.find("records");
    if (it == j.end() || !it->is_array()) return true;  // "{}": no records
    for (auto& e : *it) {
        if (!e.is_object() || !e.contains("line") || !e.contains("time") || !e["line"].is_number_integer() ||
            !e["time"].is_number())
            continue;
        // A line beyond an int or a time beyond a float is as malformed as a missing one: narrowed, it
        // would become another line, or an infinite time that writes back as null.
        const Json& line = e["line"];
        bool lineFits = line.is_number_unsigned() ? line.get<uint64_t>() <= INT32_MAX
                                                  : line.get<int64_t>() >= INT32_MIN && line.get<int64_t>() <= INT32_MAX;
        double time = e["time"].get<double>();
        if (!lineFits || !(std::abs(time) <= FLT_MAX) || !canHaveRecord(line.get<int64_t>())) continue;
        out.records.push_back({line.get<int32_t>(), static_cast<float>(time)});
    }
    return true;
}

void TimeModel::start() { loadTimeRecords(); }

bool TimeModel::canHaveRecord(int64_t lineNumber) {
    return lineNumber > 0 && lineNumber % GameModel::LINES_PER_CHECKPOINT == 0;
}

void TimeModel::setTimeRecord(int32_t lineNumber, float time) {
    if (!canHaveRecord(lineNumber)) return;
    changedSinceLoad_ = true;
    auto [it, added] = recordIndex_.try_emplace(lineNumber, timeRecords_.size());
    if (added) timeRecords_.push_back({lineNumber, time});
    else timeRecords_[it->second].time = time;
}

void TimeModel::clearTimeRecords() {
    timeRecords_.clear();
    recordIndex_.clear();
}

void TimeModel::setTimeForMainCheckpoint(int32_t lineNumber, float time) {
    mainCheckpointsTime[lineNumber] = {lineNumber, time};
}

float TimeModel::getTimeRecord(int32_t lineNumber) const {
    auto it = recordIndex_.find(lineNumber);
    return it == recordIndex_.end() ? 0.0f : timeRecords_[it->second].time;
}

float TimeModel::getMainCheckpointTime(int32_t lineNumber) const {
    auto it = mainCheckpointsTime.find(lineNumber);
    return it == mainCheckpointsTime.end() ? 0.0f : it->second.time;
}

void TimeModel::loadTimeRecords() {
    if (loaded_) return;
    loaded_ = true;
    clearTimeRecords();
    std::string text = Prefs::loadTimeRecords();
    TimeRecordWrapper w;
    if (!TimeRecordWrapper::fromText(text, w)) {
        Log::warn("time records: stored text \"time_records\" is not valid JSON; read as no records, kept until a new "
                  "record is set");
        storedTextUnreadable_ = true;
    }
    recordIndex_.reserve(w.records.size());
    for (auto& r : w.records) setTimeRecord(r.line, r.time);
    changedSinceLoad_ = false;
}

void TimeModel::saveTimerRecords() {
    // An unreadable stored text stays until this run actually sets a record.
    if (storedTextUnreadable_ && !changedSinceLoad_) return;
    TimeRecordWrapper w;
    w.records = timeRecords_;
    Prefs::saveTimeRecords(w.toJson().dump());
    storedTextUnreadable_ = false;
}

}  // namespace zv
