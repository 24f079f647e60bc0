#pragma once
// The one settings store of the running game. The engine opens it at <data-dir>/prefs.sqlite3 at
// start-up; until then (and in tests that do not open it) it lives in memory.

#include "platform/store/SettingsStore.h"

namespace zv::Settings {

SettingsStore& store();

}  // namespace zv::Settings
