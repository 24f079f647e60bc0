#pragma once
// The crusher's near-miss zone: passes the square's entries on to its crusher.

#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"

namespace zv {

class CrusherBlock;

class CrusherColliderHelper : public Component {
    ZV_COMPONENT(CrusherColliderHelper)
public:
    void load(FieldReader& r) override;
    void awake() override;
    void onTriggerEnter(const Contact& contact) override;

    Ref<CrusherBlock> crusherBlock;
};

}  // namespace zv
