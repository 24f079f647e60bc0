#pragma once
// Whether the network is there: true unless it was switched off (--offline).

namespace zv::Network {

bool isOnline();
void setOffline(bool offline);

}  // namespace zv::Network
