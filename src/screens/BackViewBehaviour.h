#pragma once
// The base of the full screens that answer the back key (the skills, the missions, the customise
// screen): registered while open, each closes itself its own way.

#include "platform/scene/Component.h"

namespace zv {

class BackViewBehaviour : public Component {
public:
    // The back key while this screen is open and no pop-up is: nothing by default.
    virtual void onBackButtonHandler() {}
    // Opens the screen from the menu (its button there): nothing by default. The menu knows its screens
    // by this base alone, so that they may use the menu without a cycle.
    virtual void open() {}

    // A screen registers when it opens and unregisters when it closes.
    void registerView();
    void unregisterView();
};

}  // namespace zv
