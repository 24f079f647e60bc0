#pragma once
// The diamond counter at the top of the screen: the run's diamonds during a run, the wallet (counting)
// in the menus. A developer build adds 1,000 diamonds on a click.

#include "platform/scene/Component.h"

namespace zv {

class DiamondsController : public Component {
    ZV_COMPONENT(DiamondsController)
public:
    void update() override;
    void onGUI() override;
    void onClick();
};

}  // namespace zv
