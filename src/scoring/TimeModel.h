#pragma once
// Time-attack times: the best time ever reached at each checkpoint line (stored as the JSON of
// TimeRecordWrapper), and this run's times at the main checkpoints. Only checkpoint lines (positive
// multiples of GameModel::LINES_PER_CHECKPOINT) have records: others in the stored text are dropped.

#include "platform/scene/Component.h"
#include "platform/core/Json.h"

#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

namespace zv {

class TimeModel : public Component {
    ZV_COMPONENT(TimeModel)
public:
    struct LineTime {
        int32_t line = 0;
        float time = 0;
    };
    struct TimeRecordWrapper {
        std::vector<LineTime> records;
        Json toJson() const;
        // Parses the stored text; false (nothing read) when it is not valid JSON. Records of lines that
        // cannot have one are skipped.
        static bool fromText(const std::string& text, TimeRecordWrapper& out);
    };

    void start() override;

    // True for the lines that can hold a record: the checkpoint lines.
    static bool canHaveRecord(int64_t lineNumber);
    // Sets the line's best time; a line that cannot have a record is ignored.
    void setTimeRecord(int32_t lineNumber, float time);
    void setTimeForMainCheckpoint(int32_t lineNumber, float time);
    float getTimeRecord(int32_t lineNumber) const;
    const std::map<int32_t, LineTime>& getMainCheckpointsTime() const { return mainCheckpointsTime; }
    float getMainCheckpointTime(int32_t lineNumber) const;
    float getMainCheckpointBestTime(int32_t lineNumber) const { return getTimeRecord(lineNumber); }
    void loadTimeRecords();
    // Writes the records back; a stored text that could not be read is kept until a record is set.
    void saveTimerRecords();

    // In the order the lines were first recorded.
    const std::vector<LineTime>& timeRecords() const { return timeRecords_; }
    void clearTimeRecords();
    std::map<int32_t, LineTime> mainCheckpointsTime;

private:
    std::vector<LineTime> timeRecords_;
    // Line -> its place in timeRecords_: a load of many records stays linear.
    std::unordered_map<int32_t, size_t> recordIndex_;
    bool loaded_ = false;
    bool storedTextUnreadable_ = false;
    bool changedSinceLoad_ = false;
};

}  // namespace zv
