#pragma once
// One row of the time-attack results: a main checkpoint line, this run's time there (a dash when the
// run did not get that far) and the best time ever reached there (hidden while there is none). A time
// that equals the best is one this run set or matched, and is drawn in the pop-up's highlight.

#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"

#include <cstdint>
#include <string>

namespace zv {

class UiText;

class TimeStatsCheckpoint : public Component {
    ZV_COMPONENT(TimeStatsCheckpoint)
public:
    // How a filled row looks: bestKey is the localisation key of the best time's text ({0}: the time).
    struct Look {
        std::string bestKey;
        Color positive;
        Color normal;
    };

    // Fields: flagText, timeText, bestTimeText (objects with a UiText).
    void load(FieldReader& r) override;
    // Keeps the scene's colours: a row not reached is drawn in them.
    void awake() override;

    // The row stands for this line: the marker shows it, and tests and the report know the texts as
    // "split_<line>" and "best_<line>".
    void setLine(int32_t line);
    int32_t line() const { return line_; }
    // Fills the row with this run's time and the best time at its line, in seconds (0: none).
    void setStats(float time, float best, const Look& look);

    Ref<UiText> flagText;
    Ref<UiText> timeText;
    Ref<UiText> bestTimeText;

private:
    int32_t line_ = 0;
    Color flagColor_ = Color::white();
    Color timeColor_ = Color::white();
};

}  // namespace zv
