/*
 * Takes the score from the run's summary, giving 0 for a value beyond 32 bits: 3000000000 reads as
 * 0, not as a wrapped negative.
 */
#include "achievements/EndGameAchievementEvent.h"

#include <limits>

namespace zv {

int32_t EndGameAchievementEvent::score() const {
    const OrderedJson& d = getData();
    auto it = d.find("score");
    if (it == d.end() || !it->is_number_integer()) return 0;
    const int64_t s = it->get<int64_t>();
    if (s < std::numeric_limits<int32_t>::min() || s > std::numeric_limits<int32_t>::max()) return 0;
    return static_cast<int32_t>(s);
}

}  // namespace zv
