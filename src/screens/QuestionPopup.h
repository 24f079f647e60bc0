#pragma once
// A yes/no question drawn by the game in its own style (the exit question, and every other one): a
// title, a message and two buttons. The back key answers no. One question at a time per pop-up; the
// answer arrives once.

#include "platform/scene/Handle.h"
#include "screens/Popup.h"

#include <functional>
#include <string>

namespace zv {

class UiText;

class QuestionPopup : public Popup {
    ZV_COMPONENT(QuestionPopup)
public:
    // Fields: defaultButton, yesButton, noButton (objects with a UiButton), title, message (UiTexts),
    // titleKey, messageKey (localisation keys shown when ask() is given none).
    void load(FieldReader& r) override;
    void awake() override;
    void onBackButtonHandler() override { answer(false); }

    // Shows the question; onAnswer(yes) runs when it is answered. Refused (false) while one is open.
    // Empty texts keep the scene's keys.
    bool ask(std::function<void(bool yes)> onAnswer, const std::string& title = "", const std::string& message = "");
    // Answers as the buttons do.
    void answer(bool yes);

    ObjectHandle yesButton;
    ObjectHandle noButton;
    Ref<UiText> title;
    Ref<UiText> message;
    std::string titleKey;
    std::string messageKey;

private:
    std::function<void(bool)> onAnswer_;
};

}  // namespace zv
