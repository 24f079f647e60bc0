/*
 * Routes the quit question to the pop-up when one is set, else to the platform dialog, which is
 * tracked by a flag.
 */
#include "game/ExitPrompt.h"

#include "platform/core/Localisation.h"
#include "platform/services/App.h"
#include "platform/services/Dialog.h"
#include "screens/QuestionPopup.h"

namespace zv {

bool ExitPrompt::isShown() const {
    if (QuestionPopup* popup = popup_.get()) return popup->isShown();
    return dialogShown_;
}

void ExitPrompt::ask(ObjectHandle owner) {
    if (isShown()) return;
    if (QuestionPopup* popup = popup_.get()) {
        popup->ask([](bool yes) {
            if (yes) App::quit();
        });
        return;
    }
    dialogShown_ = true;
    Dialog::ask(Localisation::get("EXIT_TITLE"), Localisation::get("EXIT_MESSAGE"), [owner, this](bool yes) {
        if (yes) App::quit();
        // The dialog can outlive the scene, so the owner is tested before the flag, a member, is
        // touched.
        if (owner.isValid()) dialogShown_ = false;
    });
}

}  // namespace zv
