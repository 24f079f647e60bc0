#pragma once
// A dragon flying from wall to wall across its line, facing its way at 1.3 times its size. It moves on
// physics steps and stands still while the run is paused. Its deadly collider carries the tag "dragon";
// the collider on its own object is the near-miss zone.

#include "hazards/Spikes.h"

#include <cstdint>

namespace zv {

class GameObject;
class Rigidbody2D;

class Dragon : public Spikes {
    ZV_COMPONENT(Dragon)
public:
    void load(FieldReader& r) override;
    void awake() override;
    void start() override;
    void update() override;
    void fixedUpdate() override;
    void onTriggerEnter(const Contact& contact) override;
    void explode() override;

    // A wall ("border") turns it away from the wall; a "destroyer" makes it burst.
    void onCollide(const GameObject& other);
    // Faces dir (+1 towards +x) at 1.3 times its size.
    void setDirection(int32_t dir);

    int32_t direction = 1;
    float speed = 5.0f;
    bool isDestroyed = false;

private:
    Ref<Rigidbody2D> rigid_;
};

}  // namespace zv
