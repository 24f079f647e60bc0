/*
 * Owns the Box2D world, keeps the registered components in step with it and hands contacts to game
 * code. Work that Box2D forbids during Step is parked in the deferred and doomed lists, which
 * applyDeferred() empties once the world is unlocked. Contacts take a similar detour: the listener
 * and the trigger pass append to events_, and step() delivers them after the bodies and transforms
 * have settled. Events carry handles and serials, which resolve() turns back into live colliders
 * just before each use. The queries sync transforms first, then narrow broad-phase candidates with
 * exact shape tests.
 */
#include "platform/physics/PhysicsWorld.h"

#include "platform/physics/Collider2D.h"
#include "platform/physics/Contact.h"
#include "platform/scene/GameObject.h"
#include "platform/core/Log.h"
#include "platform/physics/PhysicsConvert.h"
#include "platform/physics/PhysicsTriggerPass.h"
#include "platform/physics/Rigidbody2D.h"

#include <algorithm>

namespace zv {

using physics::colliderOf;
using physics::fromB2;
using physics::toB2;

namespace {

// Worlds in construction order, the newest at the back. The function-local static is built on
// first use, so it does not depend on the initialization order of other globals.
std::vector<PhysicsWorld*>& aliveWorlds() {
    static std::vector<PhysicsWorld*> worlds;
    return worlds;
}
// Shared by all worlds and components, so the warning appears once per process.
bool warnedNoWorld = false;

constexpr int VELOCITY_ITERATIONS = 8;
constexpr int POSITION_ITERATIONS = 3;

// Keeps the nearest hit.
class Nearest : public b2RayCastCallback {
public:
    explicit Nearest(bool includeTriggers) : includeTriggers_(includeTriggers) {}
    // Box2D reports fixtures in no particular order. Returning the fraction clips the ray there,
    // so later reports can only be nearer: after a hit at 0.8 a second one at 0.3 replaces it, and
    // the last hit stored is the nearest.
    float ReportFixture(b2Fixture* f, const b2Vec2& point, const b2Vec2& normal, float fraction) override {
        // Returning -1 ignores this fixture and leaves the ray at its current length.
        if (!colliderOf(f) || (!includeTriggers_ && f->IsSensor())) return -1.0f;
        hit = f;
        this->point = point;
        this->normal = normal;
        this->fraction = fraction;
        return fraction;
    }
    b2Fixture* hit = nullptr;
    b2Vec2 point, normal;
    float fraction = 1.0f;

private:
    bool includeTriggers_;
};

}  // namespace

// Box2D calls this inside Step: it only records, nothing reaches game code from here.
class PhysicsWorld::Recorder : public b2ContactListener {
public:
    explicit Recorder(PhysicsWorld& world) : world_(world) {}
    void BeginContact(b2Contact* contact) override { world_.recordSolid(contact); }

private:
    PhysicsWorld& world_;
};

// ---------------------------------------------------------------- lifetime

PhysicsWorld::PhysicsWorld()
    : world_(std::make_unique<b2World>(b2Vec2(0.0f, -9.81f))),
      recorder_(std::make_unique<Recorder>(*this)),
      triggers_(std::make_unique<PhysicsTriggerPass>()) {
    // Box2D keeps a plain pointer to the listener, so recorder_ must live as long as world_ can
    // step.
    world_->SetContactListener(recorder_.get());
    aliveWorlds().push_back(this);
}

PhysicsWorld::~PhysicsWorld() {
    // Leaves the list first, so active() no longer returns this world while the components are
    // being told. The loops below walk the registration lists directly, so worldGone() must not
    // unregister anything.
    std::erase(aliveWorlds(), this);
    // Components may outlive the world (a scene destroyed after it): they forget it.
    for (Rigidbody2D* rb : bodies_) rb->worldGone();
    for (Collider2D* c : colliders_) c->worldGone();
    // Destroyed explicitly because members die in reverse order of declaration, which would take
    // the listener before the world that points to it.
    world_.reset();
}

PhysicsWorld* PhysicsWorld::active() { return aliveWorlds().empty() ? nullptr : aliveWorlds().back(); }

PhysicsWorld* PhysicsWorld::forComponent(const Component& c) {
    if (PhysicsWorld* w = active()) return w;
    if (!warnedNoWorld) {
        warnedNoWorld = true;
        Log::warn("physics: {} on '{}' finds no PhysicsWorld and does nothing (later ones are not reported)",
                  c.typeName(), c.gameObject().name());
    }
    return nullptr;
}

Vec2 PhysicsWorld::gravity() const { return fromB2(world_->GetGravity()); }

void PhysicsWorld::setGravity(Vec2 gravity) {
    world_->SetGravity(toB2(gravity));
    // Sleeping bodies would not notice.
    for (b2Body* b = world_->GetBodyList(); b; b = b->GetNext()) b->SetAwake(true);
}

int PhysicsWorld::bodyCount() const { return world_->GetBodyCount(); }

size_t PhysicsWorld::touchingTriggerPairs() const { return triggers_->touchingPairs(); }

bool PhysicsWorld::locked() const { return world_->IsLocked(); }

void PhysicsWorld::add(Rigidbody2D* body) { bodies_.push_back(body); }
void PhysicsWorld::add(Collider2D* collider) { colliders_.push_back(collider); }

// Clears the deferred list too, otherwise applyDeferred() would call refresh() on a component that
// has left.
void PhysicsWorld::remove(Rigidbody2D* body) {
    std::erase(bodies_, body);
    std::erase(deferredBodies_, body);
}

void PhysicsWorld::remove(Collider2D* collider) {
    std::erase(colliders_, collider);
    std::erase(deferredColliders_, collider);
}

// A component is queued once however many changes it asks for during a step; a single refresh
// covers them.
void PhysicsWorld::deferRefresh(Collider2D* collider) {
    if (std::find(deferredColliders_.begin(), deferredColliders_.end(), collider) == deferredColliders_.end())
        deferredColliders_.push_back(collider);
}

void PhysicsWorld::deferRefresh(Rigidbody2D* body) {
    if (std::find(deferredBodies_.begin(), deferredBodies_.end(), body) == deferredBodies_.end())
        deferredBodies_.push_back(body);
}

void PhysicsWorld::destroyBody(b2Body* body) {
    if (locked()) {
        // Unhooked now so that nothing reaches its components, destroyed once Step returns.
        body->GetUserData().pointer = 0;
        // recordSolid() finds colliders through their fixtures, so clearing the body's pointer
        // alone would still let contacts reach them.
        for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) f->GetUserData().pointer = 0;
        doomedBodies_.push_back(body);
        return;
    }
    // Must come before the destruction, since the body's own fixtures supply the boxes that find
    // the neighbours.
    wakeOverlapping(body);
    world_->DestroyBody(body);
}

void PhysicsWorld::destroyFixture(b2Fixture* fixture) {
    if (locked()) {
        fixture->GetUserData().pointer = 0;
        doomedFixtures_.push_back(fixture);
        return;
    }
    // Read first, because the fixture pointer is invalid after DestroyFixture.
    b2Body* body = fixture->GetBody();
    wakeOverlapping(body);
    body->DestroyFixture(fixture);
}

// Wakes by bounding box, not by exact contact, so a body that is merely close may wake as well. A
// body found through several fixtures is woken repeatedly, which does no harm.
void PhysicsWorld::wakeOverlapping(b2Body* body) {
    std::vector<b2Fixture*> found;
    physics::CollectFixtures collect(found);
    for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
        b2AABB box;
        f->GetShape()->ComputeAABB(&box, body->GetTransform(), 0);
        world_->QueryAABB(&collect, box);
    }
    for (b2Fixture* f : found)
        if (f->GetBody() != body) f->GetBody()->SetAwake(true);
}

void PhysicsWorld::applyDeferred() {
    // Fixtures go before bodies: DestroyBody frees the fixtures still attached, and a doomed
    // fixture on a doomed body would then be a dangling pointer.
    for (b2Fixture* f : doomedFixtures_) f->GetBody()->DestroyFixture(f);
    doomedFixtures_.clear();
    for (b2Body* b : doomedBodies_) world_->DestroyBody(b);
    doomedBodies_.clear();
    std::vector<Rigidbody2D*> bodies;
    // Swapped into a local list so that a refresh which queues more work does not alter the list
    // being walked; such work waits for the next call.
    bodies.swap(deferredBodies_);
    for (Rigidbody2D* rb : bodies) rb->refresh();
    std::vector<Collider2D*> colliders;
    colliders.swap(deferredColliders_);
    for (Collider2D* c : colliders) c->refresh();
}

// ---------------------------------------------------------------- stepping

void PhysicsWorld::syncTransforms() {
    // Bodies cannot be created, moved or destroyed while Box2D is inside Step.
    if (locked()) return;
    applyDeferred();
    // Bodies first: a collider's shape is laid out relative to its body's object.
    for (size_t i = 0; i < bodies_.size(); i++) bodies_[i]->sync();
    // Indexed loops that read the size each time, so a list that grows during a sync does not
    // invalidate the walk.
    for (size_t i = 0; i < colliders_.size(); i++) colliders_[i]->sync();
}

void PhysicsWorld::step(float dt) {
    // This covers more than locked(): Box2D unlocks when Step returns, but stepping_ stays set
    // until the last contact is delivered.
    if (stepping_) {
        Log::error("physics: step() called while a step is running (from a contact callback?); ignored");
        return;
    }
    // Written as a negation so that NaN is refused along with zero and negative values; dt is a
    // divisor in prepareMoves() and in the trigger pass.
    if (!(dt > 0.0f)) return;
    stepping_ = true;
    syncTransforms();
    // Runs after the sync, so the poses it saves already include teleports and the trigger pass
    // does not sweep across them.
    prepareMoves(dt);
    world_->Step(dt, VELOCITY_ITERATIONS, POSITION_ITERATIONS);
    // Puts moved bodies on their exact targets before writeBack() copies poses to the transforms
    // and the trigger pass measures displacement.
    finishMoves();
    applyDeferred();
    writeBack();
    triggers_->run(*this, dt);
    deliverReleased();
    std::vector<ContactEvent> events;
    // Taken out of the member first, so events_ is empty for the next step and callbacks cannot
    // disturb the list being walked.
    events.swap(events_);
    for (const ContactEvent& e : events) {
        deliver(e, true);
        deliver(e, false);
    }
    stepping_ = false;
}

void PhysicsWorld::prepareMoves(float dt) {
    for (Rigidbody2D* rb : bodies_) {
        b2Body* b = rb->body_;
        rb->moving_ = false;
        if (!b) continue;
        Vec2 p = fromB2(b->GetPosition());
        // Saved for every registered body that exists, even one that will not move, because the
        // trigger pass reads these fields as the start of its sweep.
        rb->previousPosition_ = p;
        rb->previousAngle_ = b->GetAngle();
        if (!b->IsEnabled() || b->GetType() == b2_staticBody) {
            // A move requested on a disabled or static body is dropped, not kept for later.
            rb->hasMove_ = false;
            continue;
        }
        Vec2 v = fromB2(b->GetLinearVelocity());
        // Box2D caps a step's travel; a faster kinematic body is carried like a move, swept all the way.
        if (!rb->hasMove_ && b->GetType() == b2_kinematicBody && v.length() * dt > physics::MAX_STEP_MOVE) {
            // With MAX_STEP_MOVE at 1.8, a kinematic body at 200 units per second and a dt of 0.02
            // would travel 4 units, so it becomes a move to p + 4. The solver is given 1.8 / 0.02
            // = 90 units per second, and finishMoves() covers the rest.
            rb->hasMove_ = true;
            rb->moveTarget_ = p + v * dt;
        }
        if (!rb->hasMove_) continue;
        // Consumed here, so one request lasts for one step; moving_ carries it on to
        // finishMoves().
        rb->hasMove_ = false;
        rb->moving_ = true;
        rb->velocityBeforeMove_ = v;
        Vec2 delta = rb->moveTarget_ - p;
        float length = delta.length();
        if (length > physics::MAX_STEP_MOVE) delta = delta * (physics::MAX_STEP_MOVE / length);
        // The solver sees the move as a velocity, so dynamic bodies on the way are pushed.
        b->SetLinearVelocity(toB2(delta / dt));
        // SetLinearVelocity wakes a body only for a nonzero velocity, so a move to the current
        // position needs this call.
        b->SetAwake(true);
    }
}

// Ends each move at its target whatever the solver did on the way, and restores the velocity saved
// before it, so the borrowed velocity does not carry on into later steps. The angle reached in the
// step is kept.
void PhysicsWorld::finishMoves() {
    for (Rigidbody2D* rb : bodies_) {
        if (!rb->moving_) continue;
        rb->moving_ = false;
        // The body may have been given up while the step ran, so the pointer is checked again.
        if (b2Body* b = rb->body_) {
            b->SetTransform(toB2(rb->moveTarget_), b->GetAngle());
            b->SetLinearVelocity(toB2(rb->velocityBeforeMove_));
        }
    }
}

void PhysicsWorld::writeBack() {
    for (Rigidbody2D* rb : bodies_) {
        b2Body* b = rb->body_;
        if (!b || !b->IsEnabled() || b->GetType() == b2_staticBody) continue;
        Vec2 p = fromB2(b->GetPosition());
        float angle = b->GetAngle();
        // An unchanged body leaves its transform untouched, so the version does not advance for
        // nothing.
        if (p == rb->syncedPosition_ && angle == rb->syncedAngle_) continue;
        Transform& t = rb->transform();
        if (!(p == rb->syncedPosition_)) t.setPosition(p);
        if (angle != rb->syncedAngle_) t.setRotation(angle * RAD2DEG);
        rb->syncedPosition_ = p;
        rb->syncedAngle_ = angle;
        // Read after the writes above. An older version would make the next sync take the physics'
        // own write for a teleport.
        rb->syncedVersion_ = t.version();
        // The body carried its shapes along: they stand where they did relative to it, so the next
        // step need not rebuild them.
        for (Collider2D* c : rb->colliders_) c->syncedVersion_ = c->transform().version();
    }
}

// ---------------------------------------------------------------- contacts

void PhysicsWorld::recordSolid(b2Contact* contact) {
    b2Fixture* fa = contact->GetFixtureA();
    b2Fixture* fb = contact->GetFixtureB();
    if (fa->IsSensor() || fb->IsSensor()) return;  // the trigger pass has them
    Collider2D* a = colliderOf(fa);
    Collider2D* b = colliderOf(fb);
    // Either pointer is null once its collider has been given up during this same step.
    if (!a || !b) return;
    b2WorldManifold wm;
    contact->GetWorldManifold(&wm);
    int n = contact->GetManifold()->pointCount;
    // Fallback for a manifold without points: midway between the two body positions.
    b2Vec2 point = 0.5f * (fa->GetBody()->GetPosition() + fb->GetBody()->GetPosition());
    if (n > 0) {
        point.SetZero();
        for (int i = 0; i < n; i++) point += wm.points[i];
        // Averages the contact points: (1, 0) and (3, 0) give (2, 0).
        point *= 1.0f / float(n);
    }
    ContactEvent e;
    e.objectA = a->gameObject().handle();
    e.objectB = b->gameObject().handle();
    e.colliderA = a->serial_;
    e.colliderB = b->serial_;
    e.trigger = false;
    e.point = fromB2(point);
    // Box2D leaves the world manifold unset when there are no points, so its normal is read only
    // when n is above zero.
    e.normal = n > 0 ? fromB2(wm.normal) : Vec2{};
    // Velocity at the contact point, so spin counts as well. BeginContact comes before the solver
    // responds to this contact, which makes these the approach velocities.
    e.velocityA = fromB2(fa->GetBody()->GetLinearVelocityFromWorldPoint(point));
    e.velocityB = fromB2(fb->GetBody()->GetLinearVelocityFromWorldPoint(point));
    events_.push_back(e);
}

// Leaves the normal at its default zero and only queues the event, so no callback can run in the
// middle of the trigger pass.
void PhysicsWorld::recordTrigger(Collider2D& a, Collider2D& b, Vec2 point, Vec2 velocityA, Vec2 velocityB) {
    ContactEvent e;
    e.objectA = a.gameObject().handle();
    e.objectB = b.gameObject().handle();
    e.colliderA = a.serial_;
    e.colliderB = b.serial_;
    e.trigger = true;
    e.point = point;
    e.velocityA = velocityA;
    e.velocityB = velocityB;
    events_.push_back(e);
}

// The serial tells apart several colliders on one object. A collider that still exists but is no
// longer touchable gives nullptr, just like one that is gone.
Collider2D* PhysicsWorld::resolve(ObjectHandle object, uint32_t serial) {
    GameObject* o = object.get();
    if (!o) return nullptr;
    for (auto& c : o->components())
        if (auto* col = dynamic_cast<Collider2D*>(c.get()); col && col->serial_ == serial)
            return col->isTouchable() ? col : nullptr;
    return nullptr;
}

void PhysicsWorld::deliver(const ContactEvent& e, bool sideA) {
    ObjectHandle mineObject = sideA ? e.objectA : e.objectB;
    uint32_t mineSerial = sideA ? e.colliderA : e.colliderB;
    Collider2D* mine = resolve(mineObject, mineSerial);
    if (!mine) return;
    // The collider's object, then the object holding its Rigidbody2D when that is a parent.
    ObjectHandle receivers[2] = {mineObject, {}};
    // The parent is noted before the first callback, so it stays a receiver even if that callback
    // changes the hierarchy.
    if (mine->host_ && &mine->host_->gameObject() != &mine->gameObject()) receivers[1] = mine->host_->handle();
    for (ObjectHandle receiver : receivers) {
        GameObject* o = receiver.get();
        if (o && o->activeInHierarchy() && o->isHeld()) {
            // Held per receiver: a paused child does not keep a running parent from getting the
            // contact now.
            held_.push_back({e, sideA, receiver});
            continue;
        }
        // A missing collider ends the contact for the remaining receiver too.
        if (!deliverTo(e, sideA, receiver)) return;
    }
}

void PhysicsWorld::deliverReleased() {
    if (held_.empty()) return;
    std::vector<HeldContact> due;
    // Sorts out held_ completely before calling anyone. Receivers that no longer exist are
    // dropped, those still held stay, and the rest keep their order of arrival.
    std::erase_if(held_, [&](const HeldContact& h) {
        GameObject* o = h.receiver.get();
        if (o && o->isHeld()) return false;
        if (o) due.push_back(h);
        return true;
    });
    for (const HeldContact& h : due) deliverTo(h.event, h.sideA, h.receiver);
}

bool PhysicsWorld::deliverTo(const ContactEvent& e, bool sideA, ObjectHandle receiver) {
    ObjectHandle mineObject = sideA ? e.objectA : e.objectB;
    ObjectHandle theirObject = sideA ? e.objectB : e.objectA;
    uint32_t mineSerial = sideA ? e.colliderA : e.colliderB;
    uint32_t theirSerial = sideA ? e.colliderB : e.colliderA;
    // The loop has no end condition of its own because the component list can change size during a
    // call; the size is compared afresh on each pass.
    for (size_t k = 0;; k++) {
        // Everything is looked up again before each call: the previous one may have removed,
        // deactivated or switched off any of it.
        Collider2D* mine = resolve(mineObject, mineSerial);
        Collider2D* theirs = resolve(theirObject, theirSerial);
        if (!mine || !theirs) return false;
        GameObject* o = receiver.get();
        // Returns true because the colliders are still valid: this receiver is finished, but the
        // next one may go on.
        if (!o || !o->activeInHierarchy() || k >= o->components().size()) return true;
        Component* c = o->components()[k].get();
        if (!c->enabled()) continue;
        Contact contact;
        contact.other = &theirs->gameObject();
        contact.otherCollider = theirs;
        contact.otherRigidbody = theirs->host_;
        contact.thisCollider = mine;
        contact.point = e.point;
        // The event's normal runs from A to B, while a receiver expects it to point at itself.
        // With A left of B and a normal of (1, 0), A gets (-1, 0) and B gets (1, 0).
        contact.normal = sideA ? -e.normal : e.normal;
        // Velocities (3, 0) for A and (-1, 0) for B give A (4, 0) and B (-4, 0).
        contact.relativeVelocity = sideA ? e.velocityA - e.velocityB : e.velocityB - e.velocityA;
        contact.isTrigger = e.trigger;
        if (e.trigger) c->onTriggerEnter(contact);
        else c->onCollisionEnter(contact);
    }
}

// ---------------------------------------------------------------- queries

std::vector<Ref<Collider2D>> PhysicsWorld::overlapPoint(Vec2 point, bool includeTriggers) {
    syncTransforms();
    std::vector<b2Fixture*> found;
    physics::CollectFixtures collect(found);
    b2AABB box;
    // The broad phase takes a box, so the point is widened by a tiny margin; TestPoint then
    // decides with the exact point.
    box.lowerBound = toB2(point) - b2Vec2(b2_epsilon, b2_epsilon);
    box.upperBound = toB2(point) + b2Vec2(b2_epsilon, b2_epsilon);
    world_->QueryAABB(&collect, box);
    std::vector<Ref<Collider2D>> out;
    for (b2Fixture* f : found) {
        Collider2D* c = colliderOf(f);
        if (c && (includeTriggers || !f->IsSensor()) && f->TestPoint(toB2(point))) out.emplace_back(c);
    }
    return out;
}

namespace {

// Shared by the box and circle queries. The bounding box gathers candidates cheaply, and
// b2TestOverlap discards those whose box is met but whose shape is not.
std::vector<Ref<Collider2D>> overlapShape(b2World& world, const b2Shape& shape, const b2Transform& xf,
                                          bool includeTriggers) {
    std::vector<b2Fixture*> found;
    physics::CollectFixtures collect(found);
    b2AABB box;
    shape.ComputeAABB(&box, xf, 0);
    world.QueryAABB(&collect, box);
    std::vector<Ref<Collider2D>> out;
    for (b2Fixture* f : found) {
        Collider2D* c = colliderOf(f);
        if (!c || (!includeTriggers && f->IsSensor())) continue;
        if (b2TestOverlap(&shape, 0, f->GetShape(), 0, xf, f->GetBody()->GetTransform())) out.emplace_back(c);
    }
    return out;
}

}  // namespace

std::vector<Ref<Collider2D>> PhysicsWorld::overlapBox(Vec2 center, Vec2 size, float angleDegrees,
                                                      bool includeTriggers) {
    // The negated test turns away NaN as well as zero and negative sizes, which would make a
    // degenerate polygon.
    if (!(size.x > 0.0f && size.y > 0.0f)) return {};
    syncTransforms();
    b2PolygonShape box;
    // SetAsBox takes half extents: a size of 6 by 2 becomes 3 and 1.
    box.SetAsBox(0.5f * size.x, 0.5f * size.y);
    return overlapShape(*world_, box, b2Transform(toB2(center), b2Rot(angleDegrees * DEG2RAD)), includeTriggers);
}

std::vector<Ref<Collider2D>> PhysicsWorld::overlapCircle(Vec2 center, float radius, bool includeTriggers) {
    if (!(radius > 0.0f)) return {};
    syncTransforms();
    b2CircleShape circle;
    circle.m_radius = radius;
    return overlapShape(*world_, circle, b2Transform(toB2(center), b2Rot(0.0f)), includeTriggers);
}

RaycastHit PhysicsWorld::raycast(Vec2 origin, Vec2 direction, float distance, bool includeTriggers) {
    Vec2 dir = direction.normalized();
    // Box2D asserts on a ray without length, so a zero direction or distance returns an empty hit
    // before reaching it.
    if (!(distance > 0.0f) || dir == Vec2{}) return {};
    syncTransforms();
    Nearest nearest(includeTriggers);
    // Box2D does not report a circle or polygon that already contains the origin, so a ray
    // starting inside a collider passes out of it unnoticed.
    world_->RayCast(&nearest, toB2(origin), toB2(origin + dir * distance));
    RaycastHit hit;
    if (!nearest.hit) return hit;
    hit.collider = Ref<Collider2D>(colliderOf(nearest.hit));
    hit.point = fromB2(nearest.point);
    hit.normal = fromB2(nearest.normal);
    // The fraction is relative to the whole ray: 0.25 of a distance of 8 is 2 units.
    hit.distance = nearest.fraction * distance;
    return hit;
}

}  // namespace zv
