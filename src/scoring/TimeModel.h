#pragma once
// Time-attack times: the best time ever reached at each checkpoint line (stored as the JSON of
// TimeRecordWrapper), and this run's times at the main checkpoints.

#include "platform/scene/Component.h"
#include "platform/core/Json.h"

#include <cstdint>
#include <map>
#include <string>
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
        // Parses the stored text; false (nothing read) when it is not valid JSON.
        static bool fromText(const std::string& text, TimeRecordWrapper& out);
    };

    void start() override;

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
    std::vector<LineTime> timeRecords;
    std::map<int32_t, LineTime> mainCheckpointsTime;

private:
    bool loaded_ = false;
    bool storedTextUnreadable_ = false;
    bool changedSinceLoad_ = false;
};

}  // namespace zv
