#pragma once
// A diamond pulled by the magnet: once the magnet is on (or it was caught) and it is low enough in the
// view, it flies to the square, faster and faster.

#include "platform/scene/Component.h"
#include "platform/core/Math.h"

#include <optional>

namespace zv {

class DiamondPickupController : public Component {
    ZV_COMPONENT(DiamondPickupController)
public:
    void load(FieldReader& r) override;
    void update() override;

    std::optional<Vec3> attractorVector;
    float velocity = 8.0f;
    float acceleration = 20.0f;
};

}  // namespace zv
