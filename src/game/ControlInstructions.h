#pragma once
// The how-to-play hint over the first line: tap or swipe, as the input is set, shown from the start of a
// run until the first move (or the death). Owned by the GameController.

#include "platform/scene/Handle.h"

#include <string>

namespace zv {

class FieldReader;

class ControlInstructions {
public:
    // Reads the hint's objects from the run's fields of the same names.
    void load(FieldReader& r);
    void show();
    void hide();
    // Shows the hint for the input mode now set.
    void update();

    ObjectHandle instructionsGameObject;
    ObjectHandle tapInstructionsGameObject;
    ObjectHandle swipeInstructionsGameObject;

private:
    std::string tapText_;  // the tap hint as authored, while one-switch play shows its own
    bool tapTextKept_ = false;
};

}  // namespace zv
