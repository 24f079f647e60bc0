#pragma once
// A mission's test of each reported value, in place of adding it: a value qualifies at or above min
// and, unless max is -1, at or below max. With inRow a value that does not qualify starts the count over.

#include <cstdint>

namespace zv {

struct AdditionalRequirement {
    int32_t min = 0;
    int32_t max = -1;
    bool inRow = false;

    bool qualifies(int32_t value) const { return value >= min && (max == -1 || value <= max); }
};

}  // namespace zv
