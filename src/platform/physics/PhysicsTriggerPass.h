#pragma once
// The trigger contacts, found by the physics itself rather than by Box2D's sensor events.
//
// Box2D 2.4 reports no sensor contact between a kinematic and a static body (nor two kinematic ones),
// none while a body sleeps, and gives sensors no continuous collision, so a small fast trigger skips a
// thin wall. Instead, after each b2World::Step:
//  - every trigger shape queries the broad phase with the box it swept this step (from its body's pose
//    before the step to the pose after it) and tests each candidate shape on another body, when at
//    least one of the two has a Rigidbody2D: overlapping now (b2TestOverlap), or, when either body
//    moved, touching at any moment of the step (b2TimeOfImpact over both bodies' sweeps);
//  - a solid shape that moved more than half its size also queries its swept box for triggers, so a
//    fast small body crossing a large trigger is caught too.
// A pair is reported when it starts touching: the touching pairs, named by collider serials (so a
// rebuilt shape is the same collider), are kept from one step to the next. A collider switched off is
// forgotten at once, so it reports again when back on. Teleports are not swept (see PhysicsWorld.h).

#include <cstddef>
#include <cstdint>
#include <unordered_set>
#include <vector>

class b2Fixture;

namespace zv {

class Collider2D;
class PhysicsWorld;

class PhysicsTriggerPass {
public:
    // Runs after the solver and the write-back; each pair that began goes to world.recordTrigger.
    void run(PhysicsWorld& world, float dt);
    // Drops every pair of a collider switched off or removed.
    void forget(uint32_t serial);
    size_t touchingPairs() const { return touching_.size(); }

private:
    void query(PhysicsWorld& world, Collider2D& a, bool triggersOnly, float dt);

    std::unordered_set<uint64_t> touching_;  // after the last run
    std::unordered_set<uint64_t> next_;      // being built by this run
    std::vector<b2Fixture*> found_;
};

}  // namespace zv
