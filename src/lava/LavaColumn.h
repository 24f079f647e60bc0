#pragma once
// An animated column of lava; each starts its clip at a random moment so neighbours move out of step.

#include "platform/scene/Component.h"

namespace zv {

class LavaColumn : public Component {
    ZV_COMPONENT(LavaColumn)
public:
    void start() override;
};

}  // namespace zv
