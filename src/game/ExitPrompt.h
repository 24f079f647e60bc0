#pragma once
// The back key's last resort outside a run: asks whether to quit the game, one question at a time, on
// the scene's question pop-up (the platform's own dialog in a scene without one). Owned by the
// GameController.

#include "platform/scene/Handle.h"

namespace zv {

class QuestionPopup;

class ExitPrompt {
public:
    void setPopup(Ref<QuestionPopup> popup) { popup_ = popup; }
    // A question is open.
    bool isShown() const;
    // Asks; yes quits. owner: the object the prompt lives on (an answer after it has gone still quits).
    void ask(ObjectHandle owner);

private:
    Ref<QuestionPopup> popup_;
    bool dialogShown_ = false;
};

}  // namespace zv
