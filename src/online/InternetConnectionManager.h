#pragma once
// The network's reachability, as the game asks it.

#include "platform/services/Network.h"

namespace zv {

class InternetConnectionManager {
public:
    static bool isInternetConnectionAvailable() { return Network::isOnline(); }
};

}  // namespace zv
