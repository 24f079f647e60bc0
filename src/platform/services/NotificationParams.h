#pragma once
// One notification as the game hands it to the notification service: who it is (id: sending again
// under an id replaces the pending one), when (a delay from now, in seconds) and what it says.

#include "platform/core/Math.h"

#include <cstdint>
#include <string>

namespace zv {

struct NotificationParams {
    int32_t id = 0;
    double delaySeconds = 0;
    std::string title;
    std::string message;
    std::string ticker;
    bool sound = true;
    bool vibrate = true;
    bool light = true;
    // The tint of the small icon where the desktop shows one; the icon itself is always the game's.
    Color smallIconColor;
    // The name of a large icon; empty: none.
    std::string largeIcon;
};

}  // namespace zv
