#pragma once
// A dragon flying from wall to wall across its line, facing its way at 1.3 times its size. Its deadly
// collider carries the tag "dragon"; the collider on its own object is the near-miss zone.

#include "hazards/Creature.h"

#include <cstdint>

namespace zv {

class Dragon : public Creature {
    ZV_COMPONENT(Dragon)
public:
    void load(FieldReader& r) override;
    void start() override;
    void fixedUpdate() override;
    void onTriggerEnter(const Contact& contact) override;

    // Faces dir (+1 towards +x) at 1.3 times its size.
    void setDirection(int32_t dir);

    int32_t direction = 1;

protected:
    void turnAway(int32_t dir) override { setDirection(dir); }
};

}  // namespace zv
