/*
 * Holds one pending callback between ask() and answer(). Both buttons and the back key end in
 * answer(), which closes the pop-up before it reports the choice.
 */
#include "screens/QuestionPopup.h"

#include "audio/AudioManager.h"
#include "platform/core/Localisation.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/FieldReader.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiText.h"

namespace zv {

ZV_REGISTER_COMPONENT(QuestionPopup)

void QuestionPopup::load(FieldReader& r) {
    Popup::load(r);
    r.readObject("yesButton", yesButton);
    r.readObject("noButton", noButton);
    r.readComponent("title", title);
    r.readComponent("message", message);
    r.read("titleKey", titleKey);
    r.read("messageKey", messageKey);
}

void QuestionPopup::awake() {
    onButtonClick(yesButton, [this] { answer(true); });
    onButtonClick(noButton, [this] { answer(false); });
    gameObject().setActive(false);
}

bool QuestionPopup::ask(std::function<void(bool)> onAnswer, const std::string& titleText,
                        const std::string& messageText) {
    // Tested before anything is stored, so a second ask() can't replace the callback or the texts
    // of the open question.
    if (isShown()) return false;
    onAnswer_ = std::move(onAnswer);
    if (UiText* t = title.get()) t->setText(titleText.empty() ? Localisation::get(titleKey) : titleText);
    if (UiText* m = message.get()) m->setText(messageText.empty() ? Localisation::get(messageKey) : messageText);
    show();
    return true;
}

void QuestionPopup::answer(bool yes) {
    if (!isShown()) return;
    AudioManager::oneShot("click");
    // Taken out before hide(), whose hidden callbacks may already ask the next question. Clearing
    // onAnswer_ after that would lose the new callback.
    auto callback = std::move(onAnswer_);
    // A moved-from std::function has an unspecified state, so it is emptied explicitly.
    onAnswer_ = nullptr;
    hide();
    if (callback) callback(yes);
}

}  // namespace zv
