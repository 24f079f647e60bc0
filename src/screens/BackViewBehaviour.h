#pragma once
// The base of the full screens that answer the back key (the skills, the missions, the customise
// screen): registered while open, each closes itself its own way.

#include "platform/scene/Component.h"

namespace zv {

class BackViewBehaviour : public Component {
public:
    // The back key while this screen is open and no pop-up is: nothing by default.
    virtual void onBackButtonHandler() {}

    // A screen registers when it opens and unregisters when it closes.
    void registerView();
    void unregisterView();
};

}  // namespace zv
