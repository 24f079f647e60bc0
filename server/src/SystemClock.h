#pragma once
// The machine's clocks: the system clock for times stored, the steady clock for rates.

#include "Clock.h"

namespace zv::server {

class SystemClock : public Clock {
public:
    int64_t nowMs() override;
    int64_t monotonicMs() override;
};

}  // namespace zv::server
