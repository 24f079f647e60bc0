#pragma once
// Removes its object some seconds after it was created (one-shot effects that are not pooled).

#include "platform/scene/Component.h"

namespace zv {

class AutoDestroy : public Component {
    ZV_COMPONENT(AutoDestroy)
public:
    void load(FieldReader& r) override;
    void start() override;

    float seconds = 2.0f;
};

}  // namespace zv
