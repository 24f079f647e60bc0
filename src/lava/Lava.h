#pragma once
// The lava: rises from the first move on and kills the square when it catches up; it never falls more
// than maxLavaDistance behind, so a slow player is always under pressure.

#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"

namespace zv {

class Lava : public Component {
    ZV_COMPONENT(Lava)
public:

    void load(FieldReader& r) override;
    void awake() override;
    void update() override;
    void fixedUpdate() override;

    void follow(ObjectHandle t) { target = t; }
    // Puts the lava maxLavaDistance below its target (a continue).
    void resetPosition();

    float maxLavaDistance = 8.0f;
    float speed = 3.0f;
    ObjectHandle target;
};

}  // namespace zv
