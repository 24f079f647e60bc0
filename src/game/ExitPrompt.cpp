#include "game/ExitPrompt.h"

#include "platform/services/App.h"
#include "platform/services/Dialog.h"
#include "platform/core/Localisation.h"

namespace zv {

void ExitPrompt::ask(ObjectHandle owner) {
    shown_ = true;
    Dialog::ask(Localisation::get("EXIT_TITLE"), Localisation::get("EXIT_MESSAGE"), [owner, this](bool yes) {
        if (yes) App::quit();
        if (owner.isValid()) shown_ = false;
    });
}

}  // namespace zv
