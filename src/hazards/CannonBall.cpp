/*
 * Flies a ball sideways at a fixed height until it leaves the track or bursts on a border.
 * setDirection picks the side, fixedUpdate moves it, and onCollide leads to explode. isDestroyed
 * stops the movement and any second burst while the object waits for its removal.
 */
#include "hazards/CannonBall.h"

#include "hazards/NearMiss.h"

#include "audio/AudioManager.h"
#include "platform/animation/Animator.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/Collider2D.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/physics/Contact.h"
#include "platform/scene/FieldReader.h"
#include "platform/scene/GameObject.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/scene/Scene.h"
#include "platform/core/Time.h"
#include "effects/EffectsController.h"

#include <cmath>
#include <vector>

namespace zv {

ZV_REGISTER_COMPONENT(CannonBall)

void CannonBall::load(FieldReader& r) {
    r.read("speed", speed);
    r.readComponent("boxCollider", boxCollider);
    r.read("removeBeyondX", removeBeyondX);
}

void CannonBall::awake() {
    animator = gameObject().getComponent<Animator>();
    rigid_ = gameObject().getComponent<Rigidbody2D>();
}

void CannonBall::setDirection(int32_t dir) {
    direction = dir < 0 ? -1 : 1;
    // Direction +1 gives an x scale of -1, so the picture is mirrored when flying to the right and
    // unmirrored to the left.
    transform().setLocalScale({-static_cast<float>(direction), 1.0f});
}

void CannonBall::fixedUpdate() {
    if (isDestroyed) return;
    Vec3 at = transform().position();
    // Measured from x = 0 to either side, so one limit serves both directions.
    if (std::abs(at.x) > removeBeyondX) {
        gameObject().scene().destroy(&gameObject());
        return;
    }
    Vec2 next{at.x + static_cast<float>(direction) * speed * Time::deltaTime(), at.y};
    // Moved through the physics so that what lies on the way is touched.
    if (Rigidbody2D* b = rigid_.get()) b->movePosition(next);
    else transform().setPosition(Vec3{next, at.z});
}

void CannonBall::onTriggerEnter(const Contact& contact) {
    NearMiss::report(gameObject(), contact, isDestroyed);
}

void CannonBall::onCollide(const GameObject& other) {
    // Only objects tagged "border" burst the ball; other contacts passed in here leave it flying.
    if (isDestroyed || !other.compareTag("border")) return;
    explode();
}

void CannonBall::explode() {
    // Later calls must not repeat the sound or the removal.
    if (isDestroyed) return;
    isDestroyed = true;
    // Every collider, the near-miss zone too: a burst ball neither kills nor counts.
    Collider2D::setAllEnabled(gameObject(), false);
    if (Rigidbody2D* b = rigid_.get()) b->setVelocity({0, 0});
    if (Animator* a = animator.get()) a->setTrigger("explode");
    AudioManager::oneShot("cannonball_hit");
    // The half second leaves the "explode" animation time to be seen.
    gameObject().scene().destroy(&gameObject(), 0.5f);
}

}  // namespace zv
