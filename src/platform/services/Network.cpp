/*
 * Keeps one process-wide flag; until setOffline(true) is called, isOnline answers true.
 */
#include "platform/services/Network.h"

namespace zv::Network {
namespace {
bool offline = false;
}
bool isOnline() { return !offline; }
void setOffline(bool off) { offline = off; }
}  // namespace zv::Network
