#pragma once
// Deactivates its object some seconds after it was activated (pooled one-shot effects go home this way).

#include "platform/scene/Component.h"

namespace zv {

class AutoDeactivate : public Component {
    ZV_COMPONENT(AutoDeactivate)
public:
    void load(FieldReader& r) override;
    void onEnable() override;
    void update() override;

    float seconds = 1.0f;

private:
    float left_ = 0;
};

}  // namespace zv
