#pragma once
// A body the PhysicsWorld simulates; the colliders on its object and on its children are its shapes.
//
// The transform and the body stay one: setting the transform teleports the body at the next step (a
// jump that touches nothing on the way), and a body that moved writes its pose back after each step.
// Things that must hit or trigger what lies on their way move by velocity or movePosition.
// Without a PhysicsWorld when it wakes, the component logs a warning and does nothing.

#include "platform/scene/Component.h"
#include "platform/core/Math.h"

#include <cstdint>
#include <vector>

class b2Body;

namespace zv {

class Collider2D;
class PhysicsWorld;

enum class BodyType { Dynamic, Kinematic, Static };
enum class ForceMode { Force, Impulse };

class Rigidbody2D : public Component {
    ZV_COMPONENT(Rigidbody2D)

public:
    Rigidbody2D() = default;
    ~Rigidbody2D() override;

    // Template fields: "bodyType" ("dynamic" | "kinematic" | "static"), "gravityScale", "mass",
    // "linearDrag", "angularDrag", "fixedRotation", "simulated".
    void load(FieldReader& r) override;
    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

    BodyType bodyType() const { return bodyType_; }
    void setBodyType(BodyType type);
    // Multiplies the world's gravity for this body (0: floats).
    float gravityScale() const { return gravityScale_; }
    void setGravityScale(float scale);
    // Mass of the whole body whatever its shapes' sizes (positive; default 1).
    float mass() const { return mass_; }
    void setMass(float mass);
    // Damping of linear and angular velocity, per second (0: none).
    float linearDrag() const { return linearDrag_; }
    void setLinearDrag(float drag);
    float angularDrag() const { return angularDrag_; }
    void setAngularDrag(float drag);
    bool fixedRotation() const { return fixedRotation_; }
    void setFixedRotation(bool fixed);
    // An unsimulated body keeps its state but neither moves nor touches anything.
    bool simulated() const { return simulated_; }
    void setSimulated(bool simulated);

    // World units per second.
    Vec2 velocity() const;
    void setVelocity(Vec2 velocity);
    // Degrees per second, counter-clockwise.
    float angularVelocity() const;
    void setAngularVelocity(float degreesPerSecond);
    // Force: acts over the next step (mass x units/s^2). Impulse: changes momentum at once.
    // Only dynamic bodies respond.
    void addForce(Vec2 force, ForceMode mode = ForceMode::Force);
    void addTorque(float torque, ForceMode mode = ForceMode::Force);
    // Moves the body to a world position during the next step, touching what lies on the way; the last
    // call before the step wins. For kinematic motion (a dynamic body is carried there too).
    void movePosition(Vec2 position);

    // The body's pose as simulated (world units, degrees).
    Vec2 position() const;
    float rotation() const;
    bool isSleeping() const;
    void wakeUp();
    void sleep();

private:
    friend class Collider2D;
    friend class PhysicsTriggerPass;
    friend class PhysicsWorld;

    void createBody();
    void destroyBody();
    // Applies every setting to the body (type, flags, enabled, mass); defers while the world is locked.
    void refresh();
    void updateMass();
    // Before a step: teleports the body when its transform changed behind the physics' back.
    void sync();
    void worldGone();

    BodyType bodyType_ = BodyType::Dynamic;
    float gravityScale_ = 1.0f;
    float mass_ = 1.0f;
    float linearDrag_ = 0.0f;
    float angularDrag_ = 0.05f;
    bool fixedRotation_ = false;
    bool simulated_ = true;
    Vec2 velocity_;              // kept while there is no body
    float angularVelocity_ = 0;  // degrees per second, likewise

    PhysicsWorld* world_ = nullptr;
    b2Body* body_ = nullptr;
    std::vector<Collider2D*> colliders_;  // whose shapes are on body_
    uint32_t syncedVersion_ = 0;          // transform version the body last matched
    Vec2 syncedPosition_;                 // body origin and angle (radians) at that moment
    float syncedAngle_ = 0;
    Vec2 previousPosition_;               // pose before the current step: where its sweep starts
    float previousAngle_ = 0;
    bool hasMove_ = false;
    Vec2 moveTarget_;
    bool moving_ = false;  // carrying a move through the current step
    Vec2 velocityBeforeMove_;
};

}  // namespace zv
