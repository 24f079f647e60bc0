#pragma once
// The back key's last resort outside a run: asks whether to quit the game, one question at a time.
// Owned by the GameController.

#include "platform/scene/Handle.h"

namespace zv {

class ExitPrompt {
public:
    // A question is open.
    bool isShown() const { return shown_; }
    // Asks; yes quits. owner: the object the prompt lives on (an answer after it has gone still quits).
    void ask(ObjectHandle owner);

private:
    bool shown_ = false;
};

}  // namespace zv
