/*
 * Ties one Box2D body to a component's settings and to its object's transform. Setters for body
 * settings store the value and call refresh(), which creates a lacking body, updates an existing
 * one, or has the world defer the work while it is locked. Velocities go straight to the body.
 * Creating or destroying a body also refreshes the colliders concerned, so that their shapes
 * follow. While there is no body, getters answer from the stored fields or the transform.
 */
#include "platform/physics/Rigidbody2D.h"

#include "platform/physics/Collider2D.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/FieldReader.h"
#include "platform/scene/GameObject.h"
#include "platform/physics/PhysicsConvert.h"
#include "platform/physics/PhysicsWorld.h"

#include <algorithm>

namespace zv {

ZV_REGISTER_COMPONENT(Rigidbody2D)

using physics::fromB2;
using physics::toB2;

namespace {

b2BodyType toB2(BodyType t) {
    switch (t) {
        case BodyType::Dynamic: return b2_dynamicBody;
        case BodyType::Kinematic: return b2_kinematicBody;
        case BodyType::Static: return b2_staticBody;
    }
    return b2_dynamicBody;
}

// A number field that must satisfy ok(); otherwise a content error and the default stays.
template <typename Ok>
void readChecked(FieldReader& r, const char* key, float& out, const char* expected, Ok ok) {
    // Reading into a copy keeps a refused value out of the field: a mass of -2 fails ok() and
    // mass_ stays 1. NaN fails too, as its comparisons are false.
    float v = out;
    r.read(key, v);
    if (!r.has(key) || v == out) return;
    if (ok(v)) out = v;
    else r.error(key, expected);
}

}  // namespace

Rigidbody2D::~Rigidbody2D() {
    if (!world_) return;
    destroyBody();
    world_->remove(this);
}

void Rigidbody2D::load(FieldReader& r) {
    r.readEnum("bodyType", bodyType_,
               {{"dynamic", BodyType::Dynamic}, {"kinematic", BodyType::Kinematic}, {"static", BodyType::Static}});
    r.read("gravityScale", gravityScale_);
    readChecked(r, "mass", mass_, "a positive number", [](float v) { return v > 0.0f; });
    readChecked(r, "linearDrag", linearDrag_, "a number of at least 0", [](float v) { return v >= 0.0f; });
    readChecked(r, "angularDrag", angularDrag_, "a number of at least 0", [](float v) { return v >= 0.0f; });
    r.read("fixedRotation", fixedRotation_);
    r.read("simulated", simulated_);
}

void Rigidbody2D::awake() {
    world_ = PhysicsWorld::forComponent(*this);
    if (!world_) return;
    world_->add(this);
    refresh();
}

void Rigidbody2D::onEnable() {
    if (!world_) awake();
    else refresh();
}

// The body is kept and only switched off, which needs isActiveAndEnabled() to be false by the time
// this runs.
void Rigidbody2D::onDisable() { refresh(); }

void Rigidbody2D::onDestroy() {
    if (!world_) return;
    destroyBody();
    world_->remove(this);
    // Cleared last, because destroyBody() releases the body through world_.
    world_ = nullptr;
}

// Needs a world that is set and unlocked, and no body yet; refresh() checks all three.
void Rigidbody2D::createBody() {
    b2BodyDef def;
    def.type = toB2(bodyType_);
    Vec2 p = transform().position().xy();
    float angle = transform().rotation() * DEG2RAD;
    def.position = toB2(p);
    def.angle = angle;
    def.linearVelocity = toB2(velocity_);
    def.angularVelocity = angularVelocity_ * DEG2RAD;
    def.linearDamping = linearDrag_;
    def.angularDamping = angularDrag_;
    def.fixedRotation = fixedRotation_;
    def.gravityScale = gravityScale_;
    def.enabled = isActiveAndEnabled() && simulated_;
    def.userData.pointer = reinterpret_cast<uintptr_t>(this);
    body_ = world_->b2().CreateBody(&def);
    // The new body already stands at the transform's pose; noting that here keeps the first sync()
    // from teleporting it.
    syncedVersion_ = transform().version();
    syncedPosition_ = previousPosition_ = p;
    syncedAngle_ = previousAngle_ = angle;
    updateMass();
    // Colliders below that were static (or on a body further up) now belong to this body.
    std::vector<Collider2D*> below;
    gameObject().getComponentsInChildren<Collider2D>(below, true);
    for (Collider2D* c : below)
        if (c->world_ == world_) c->refresh();
}

void Rigidbody2D::destroyBody() {
    if (!body_) return;
    // Box2D takes the shapes with the body; their colliders then find a new home (or none).
    std::vector<Collider2D*> attached;
    attached.swap(colliders_);
    for (Collider2D* c : attached) {
        // Box2D frees the fixtures together with the body, so these pointers would dangle after
        // the destroyBody() call below.
        c->fixture_ = nullptr;
        c->body_ = nullptr;
        c->host_ = nullptr;
        c->pointCount_ = 0;
    }
    world_->destroyBody(body_);
    body_ = nullptr;
    for (Collider2D* c : attached) c->refresh();
}

void Rigidbody2D::refresh() {
    if (!world_) return;
    // Box2D does not allow bodies to be created, or their type or mass changed, during a step, for
    // example from a contact callback.
    if (world_->locked()) {
        world_->deferRefresh(this);
        return;
    }
    if (!body_) {
        createBody();
        return;
    }
    if (body_->GetType() != toB2(bodyType_)) body_->SetType(toB2(bodyType_));
    body_->SetGravityScale(gravityScale_);
    body_->SetLinearDamping(linearDrag_);
    body_->SetAngularDamping(angularDrag_);
    if (body_->IsFixedRotation() != fixedRotation_) body_->SetFixedRotation(fixedRotation_);
    bool enabled = isActiveAndEnabled() && simulated_;
    if (body_->IsEnabled() != enabled) {
        world_->wakeOverlapping(body_);
        body_->SetEnabled(enabled);
        if (enabled) body_->SetAwake(true);
    }
    updateMass();
}

// Has to run again after the shapes change, since Box2D recomputes the mass from densities then
// and would replace mass_.
void Rigidbody2D::updateMass() {
    if (!body_ || body_->GetType() != b2_dynamicBody) return;
    // Box2D derives mass from shape areas; the game gives each body its mass, so scale the inertia.
    body_->ResetMassData();
    b2MassData md;
    body_->GetMassData(&md);
    if (md.mass > 0.0f && body_->GetFixtureList()) {
        // Inertia is proportional to mass for a given shape: shapes of mass 4 and inertia 2 on a
        // body of mass 1 give 2 * 1 / 4 = 0.5.
        md.I *= mass_ / md.mass;
    } else {
        md.center.SetZero();
        md.I = 0.0f;
    }
    md.mass = mass_;
    body_->SetMassData(&md);
}

void Rigidbody2D::sync() {
    if (!body_) return;
    uint32_t v = transform().version();
    if (v == syncedVersion_) return;
    // Stored before the pose is compared, so a change that left x, y and angle alone is looked at
    // once.
    syncedVersion_ = v;
    Vec2 p = transform().position().xy();
    float angle = transform().rotation() * DEG2RAD;
    if (p == syncedPosition_ && angle == syncedAngle_) return;
    body_->SetTransform(toB2(p), angle);
    // The previous pose jumps along, so the next sweep starts at the new place.
    syncedPosition_ = previousPosition_ = p;
    syncedAngle_ = previousAngle_ = angle;
    body_->SetAwake(true);
    world_->wakeOverlapping(body_);
}

// Drops the pointers without destroying anything, unlike onDestroy(): Box2D frees bodies along
// with their world.
void Rigidbody2D::worldGone() {
    world_ = nullptr;
    body_ = nullptr;
    colliders_.clear();
}

void Rigidbody2D::setBodyType(BodyType type) {
    bodyType_ = type;
    refresh();
}

void Rigidbody2D::setGravityScale(float scale) {
    gravityScale_ = scale;
    refresh();
}

void Rigidbody2D::setMass(float mass) {
    // The negated test refuses NaN as well as zero and negatives.
    if (!(mass > 0.0f)) return;
    mass_ = mass;
    refresh();
}

void Rigidbody2D::setLinearDrag(float drag) {
    // With 0.0f as the first argument, std::max() turns NaN into 0 too.
    linearDrag_ = std::max(0.0f, drag);
    refresh();
}

void Rigidbody2D::setAngularDrag(float drag) {
    angularDrag_ = std::max(0.0f, drag);
    refresh();
}

void Rigidbody2D::setFixedRotation(bool fixed) {
    fixedRotation_ = fixed;
    refresh();
}

void Rigidbody2D::setSimulated(bool simulated) {
    simulated_ = simulated;
    refresh();
}

Vec2 Rigidbody2D::velocity() const { return body_ ? fromB2(body_->GetLinearVelocity()) : velocity_; }

void Rigidbody2D::setVelocity(Vec2 velocity) {
    // Kept as well as passed on, because createBody() starts the body with it when it was set
    // before awake().
    velocity_ = velocity;
    if (body_) body_->SetLinearVelocity(toB2(velocity));
}

float Rigidbody2D::angularVelocity() const {
    return body_ ? body_->GetAngularVelocity() * RAD2DEG : angularVelocity_;
}

void Rigidbody2D::setAngularVelocity(float degreesPerSecond) {
    angularVelocity_ = degreesPerSecond;
    if (body_) body_->SetAngularVelocity(degreesPerSecond * DEG2RAD);
}

void Rigidbody2D::addForce(Vec2 force, ForceMode mode) {
    // Without a body the force is dropped, not saved for later.
    if (!body_) return;
    if (mode == ForceMode::Force) body_->ApplyForceToCenter(toB2(force), true);
    else body_->ApplyLinearImpulseToCenter(toB2(force), true);
}

void Rigidbody2D::addTorque(float torque, ForceMode mode) {
    if (!body_) return;
    if (mode == ForceMode::Force) body_->ApplyTorque(torque, true);
    else body_->ApplyAngularImpulse(torque, true);
}

void Rigidbody2D::movePosition(Vec2 position) {
    // Nothing simulates a static body (or one outside any world): it simply goes there.
    if (!body_ || bodyType_ == BodyType::Static) {
        transform().setPosition(position);
        return;
    }
    hasMove_ = true;
    moveTarget_ = position;
}

// A transform just moved from x 0 to x 5 still reads 0 here until sync() has carried the body
// over.
Vec2 Rigidbody2D::position() const { return body_ ? fromB2(body_->GetPosition()) : transform().position().xy(); }

float Rigidbody2D::rotation() const { return body_ ? body_->GetAngle() * RAD2DEG : transform().rotation(); }

bool Rigidbody2D::isSleeping() const { return body_ && !body_->IsAwake(); }

void Rigidbody2D::wakeUp() {
    if (body_) body_->SetAwake(true);
}

void Rigidbody2D::sleep() {
    if (body_) body_->SetAwake(false);
}

}  // namespace zv
