/*
 * Builds the shared store on first use; the static initialiser opens it in memory just once.
 */
#include "platform/store/Settings.h"

namespace zv::Settings {

SettingsStore& store() {
    static SettingsStore s;
    static const bool opened = (s.openInMemory(), true);
    (void)opened;
    return s;
}

}  // namespace zv::Settings
