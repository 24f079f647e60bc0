#pragma once
// The 2D physics world (Box2D 2.4): Rigidbody2D components are its bodies, Collider2D components their
// shapes. Units are world units; rotations are degrees here and radians only inside Box2D.
//
// Sections: lifetime · stepping · queries.
//
// One step (step(dt)), in order:
//  1. sync: a body whose Transform::version() changed since the physics last wrote it is teleported
//     to the transform (SetTransform) and woken, with the bodies resting against it. A teleport is a
//     jump: nothing on the way is touched. Colliders whose pose relative to their body changed are
//     rebuilt.
//  2. Box2D steps. movePosition targets (and kinematic speeds above Box2D's 2 units per step) are
//     reached exactly; the contact listener only records solid contacts that begin.
//  3. moved bodies write their position and rotation back to their transforms.
//  4. the trigger pass (PhysicsTriggerPass) finds the trigger pairs touching now; Box2D's own sensor
//     events are ignored, since it reports none for kinematic/static pairs nor for swept motion.
//  5. the contacts collected are delivered to components. Each delivery first checks that both
//     objects are still alive, active, and their colliders enabled, so a callback can remove or switch
//     off anything the later ones would have reached. A contact reaching an object held by the scene's
//     pause (GameObject::isHeld) is kept instead, and delivered ahead of the new ones at the first step
//     that finds the object running again (the same checks apply then).
//
// Bodies and fixtures are created and destroyed when their components change, never while Box2D is
// locked inside Step (such requests wait until it returns).

#include "platform/scene/Handle.h"
#include "platform/core/Math.h"

#include <cstdint>
#include <memory>
#include <vector>

class b2Body;
class b2ContactListener;
class b2Contact;
class b2Fixture;
class b2World;

namespace zv {

class Collider2D;
class Component;
class PhysicsTriggerPass;
class Rigidbody2D;

// The nearest collider a ray hit; false when it hit nothing.
struct RaycastHit {
    Ref<Collider2D> collider;
    Vec2 point;
    Vec2 normal;
    float distance = 0.0f;
    explicit operator bool() const { return collider.isValid(); }
};

class PhysicsWorld {
public:
    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // --- lifetime ---
    // The world new physics components join: the most recently constructed one still alive.
    static PhysicsWorld* active();

    // World units per second squared; (0, -9.81) unless set.
    Vec2 gravity() const;
    void setGravity(Vec2 gravity);

    // --- stepping ---
    // One fixed step of dt seconds (the engine passes Time::fixedDeltaTime()), contacts delivered at
    // its end. Must not be called from a contact callback.
    void step(float dt);
    // Carries transform changes to the bodies now (step and the queries do it themselves).
    void syncTransforms();

    // --- queries (they see transform changes made since the last step) ---
    std::vector<Ref<Collider2D>> overlapPoint(Vec2 point, bool includeTriggers = true);
    // A box of size centred on center, rotated by angleDegrees.
    std::vector<Ref<Collider2D>> overlapBox(Vec2 center, Vec2 size, float angleDegrees = 0.0f,
                                            bool includeTriggers = true);
    std::vector<Ref<Collider2D>> overlapCircle(Vec2 center, float radius, bool includeTriggers = true);
    // The first collider along direction (need not be unit length) within distance from origin.
    RaycastHit raycast(Vec2 origin, Vec2 direction, float distance, bool includeTriggers = true);

    // Box2D bodies in the world (colliders without a Rigidbody2D each have a static one).
    int bodyCount() const;
    // Trigger pairs touching at the end of the last step.
    size_t touchingTriggerPairs() const;

private:
    friend class Collider2D;
    friend class Rigidbody2D;
    friend class PhysicsTriggerPass;
    class Recorder;

    // A contact waiting for delivery: both sides by object handle and collider serial, so that nothing
    // dangling is kept if a callback removes either.
    struct ContactEvent {
        ObjectHandle objectA, objectB;
        uint32_t colliderA = 0, colliderB = 0;
        bool trigger = false;
        Vec2 point, normal;  // normal from A towards B
        Vec2 velocityA, velocityB;
    };

    // The world a component created now joins, or nullptr after one warning.
    static PhysicsWorld* forComponent(const Component& c);
    b2World& b2() { return *world_; }
    bool locked() const;
    void add(Rigidbody2D* body);
    void add(Collider2D* collider);
    void remove(Rigidbody2D* body);
    void remove(Collider2D* collider);
    void deferRefresh(Collider2D* collider);
    void deferRefresh(Rigidbody2D* body);
    // Destroys now, or after Step when the world is locked; wakes the bodies resting against it.
    void destroyBody(b2Body* body);
    void destroyFixture(b2Fixture* fixture);
    void wakeOverlapping(b2Body* body);

    void recordSolid(b2Contact* contact);
    void recordTrigger(Collider2D& a, Collider2D& b, Vec2 point, Vec2 velocityA, Vec2 velocityB);
    void applyDeferred();
    void prepareMoves(float dt);
    void finishMoves();
    void writeBack();
    // A contact kept for one receiving object until the scene's pause lets it run.
    struct HeldContact {
        ContactEvent event;
        bool sideA = true;
        ObjectHandle receiver;
    };
    void deliver(const ContactEvent& e, bool sideA);
    // Calls the receiver's components; false when either collider is gone or untouchable.
    bool deliverTo(const ContactEvent& e, bool sideA, ObjectHandle receiver);
    void deliverReleased();
    static Collider2D* resolve(ObjectHandle object, uint32_t serial);

    std::unique_ptr<b2World> world_;
    std::unique_ptr<b2ContactListener> recorder_;
    std::unique_ptr<PhysicsTriggerPass> triggers_;
    std::vector<Rigidbody2D*> bodies_;     // registered, in registration order (deterministic passes)
    std::vector<Collider2D*> colliders_;
    std::vector<Rigidbody2D*> deferredBodies_;
    std::vector<Collider2D*> deferredColliders_;
    std::vector<b2Body*> doomedBodies_;
    std::vector<b2Fixture*> doomedFixtures_;
    std::vector<ContactEvent> events_;
    std::vector<HeldContact> held_;
    bool stepping_ = false;
};

}  // namespace zv
