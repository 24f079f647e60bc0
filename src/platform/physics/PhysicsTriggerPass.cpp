/*
 * Sweeps colliders along the path of the last step and turns newly touching trigger pairs into
 * recorded events. run() makes two rounds, triggers first and then fast solid shapes, and both go
 * through query(), which adds what it finds to next_ and compares it with touching_ from the run
 * before. The two sets are swapped at the end, so a pair that was not found again drops out and
 * can begin anew. No game code runs here, so the world's lists can be walked directly.
 */
#include "platform/physics/PhysicsTriggerPass.h"

#include "platform/physics/Collider2D.h"
#include "platform/physics/PhysicsConvert.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody2D.h"

#include <box2d/b2_time_of_impact.h>

#include <algorithm>

namespace zv {

using physics::colliderOf;
using physics::fromB2;
using physics::toB2;

namespace {

// Where a collider's body was before this step and is now.
struct Motion {
    b2Transform before, now;
    b2Sweep sweep;
    bool moved = false;
};

// positionBefore/angleBefore: the body's pose before the step (none for a body nothing moves).
Motion motionOf(const b2Body* b, const Vec2* positionBefore, float angleBefore) {
    Motion m;
    m.now = b->GetTransform();
    m.before = m.now;
    // Exact comparison is enough here: a body the step left alone still has the same position and
    // angle, bit for bit.
    if (positionBefore && (!(toB2(*positionBefore) == m.now.p) || angleBefore != b->GetAngle())) {
        m.before.Set(toB2(*positionBefore), angleBefore);
        m.moved = true;
    } else {
        // Without a move both ends of the sweep must share one angle, whatever the caller passed
        // in.
        angleBefore = b->GetAngle();
    }
    m.sweep.localCenter = b->GetLocalCenter();
    // A b2Sweep follows the centre of mass, not the body origin, so both poses are applied to the
    // local centre.
    m.sweep.c0 = b2Mul(m.before, m.sweep.localCenter);
    m.sweep.c = b2Mul(m.now, m.sweep.localCenter);
    m.sweep.a0 = angleBefore;
    m.sweep.a = b->GetAngle();
    m.sweep.alpha0 = 0.0f;
    return m;
}

b2AABB boundsAt(const b2Fixture* f, const b2Transform& xf) {
    b2AABB box;
    f->GetShape()->ComputeAABB(&box, xf, 0);
    return box;
}

b2AABB sweptBounds(const b2Fixture* f, const Motion& m) {
    b2AABB box = boundsAt(f, m.now);
    if (m.moved) box.Combine(boundsAt(f, m.before));
    return box;
}

bool touching(const b2Fixture* fa, const Motion& ma, const b2Fixture* fb, const Motion& mb) {
    if (b2TestOverlap(fa->GetShape(), 0, fb->GetShape(), 0, ma.now, mb.now)) return true;
    // With both bodies at rest the end poses already gave the answer, so the costlier sweep test
    // is skipped.
    if (!ma.moved && !mb.moved) return false;
    b2TOIInput in;
    in.proxyA.Set(fa->GetShape(), 0);
    in.proxyB.Set(fb->GetShape(), 0);
    in.sweepA = ma.sweep;
    in.sweepB = mb.sweep;
    in.tMax = 1.0f;
    b2TOIOutput out;
    b2TimeOfImpact(&out, &in);
    // A failed or separated result counts as no touch.
    return out.state == b2TOIOutput::e_touching || out.state == b2TOIOutput::e_overlapped;
}

// Puts the smaller serial in the high half, so (7, 3) and (3, 7) give the same key and a pair
// found from either side is stored once.
uint64_t pairKey(uint32_t a, uint32_t b) {
    if (a > b) std::swap(a, b);
    return (uint64_t(a) << 32) | b;
}

}  // namespace

void PhysicsTriggerPass::run(PhysicsWorld& world, float dt) {
    next_.clear();
    for (Collider2D* c : world.colliders_)
        if (c->isTrigger_ && c->fixture_ && c->body_->IsEnabled()) query(world, *c, false, dt);
    for (Rigidbody2D* rb : world.bodies_) {
        if (!rb->body_ || !rb->body_->IsEnabled()) continue;
        for (Collider2D* c : rb->colliders_) {
            if (c->isTrigger_ || !c->fixture_) continue;
            Motion m = motionOf(c->body_, &rb->previousPosition_, rb->previousAngle_);
            if (!m.moved) continue;
            b2AABB box = boundsAt(c->fixture_, m.now);
            b2Vec2 extent = box.upperBound - box.lowerBound;
            // A 1 by 1 box that travelled 0.6 is queried, one that travelled 0.4 is not.
            if ((m.sweep.c - m.sweep.c0).Length() > 0.5f * std::min(extent.x, extent.y)) query(world, *c, true, dt);
        }
    }
    touching_.swap(next_);
}

void PhysicsTriggerPass::query(PhysicsWorld& world, Collider2D& a, bool triggersOnly, float dt) {
    auto motion = [](const Collider2D& c) {
        const Rigidbody2D* h = c.host_;
        return h ? motionOf(c.body_, &h->previousPosition_, h->previousAngle_) : motionOf(c.body_, nullptr, 0.0f);
    };
    Motion ma = motion(a);
    found_.clear();
    physics::CollectFixtures collect(found_);
    world.b2().QueryAABB(&collect, sweptBounds(a.fixture_, ma));
    for (b2Fixture* f : found_) {
        Collider2D* b = colliderOf(f);
        // Skips shapes being removed, the collider itself and its neighbours on the same body.
        if (!b || b == &a || b->body_ == a.body_ || !b->fixture_) continue;
        if (triggersOnly && !b->isTrigger_) continue;
        if (!a.host_ && !b->host_) continue;  // two static colliders never meet
        uint64_t key = pairKey(a.serial_, b->serial_);
        if (next_.count(key)) continue;
        Motion mb = motion(*b);
        if (!touching(a.fixture_, ma, b->fixture_, mb)) continue;
        // Stored before the check against touching_, so a lasting pair survives the swap without
        // being reported again.
        next_.insert(key);
        if (touching_.count(key)) continue;
        // Where: the middle of the overlap of the two boxes (or between them, for a swept touch).
        b2AABB ba = boundsAt(a.fixture_, ma.now), bb = boundsAt(b->fixture_, mb.now);
        b2Vec2 lo = b2Max(ba.lowerBound, bb.lowerBound), hi = b2Min(ba.upperBound, bb.upperBound);
        // Boxes spanning x 0 to 2 and 1 to 4 give 1.5; separate ones at 0 to 1 and 3 to 5 give
        // 2.25, midway between their centres.
        b2Vec2 point = (lo.x <= hi.x && lo.y <= hi.y) ? 0.5f * (lo + hi) : 0.5f * (ba.GetCenter() + bb.GetCenter());
        // Average velocity over the step, taken from the real displacement; dt must be above zero,
        // which step() ensures.
        Vec2 va = fromB2(ma.sweep.c - ma.sweep.c0) / dt;
        Vec2 vb = fromB2(mb.sweep.c - mb.sweep.c0) / dt;
        world.recordTrigger(a, *b, fromB2(point), va, vb);
    }
}

void PhysicsTriggerPass::forget(uint32_t serial) {
    // The serial may sit in either half of the key, so both are compared.
    std::erase_if(touching_, [serial](uint64_t key) { return uint32_t(key >> 32) == serial || uint32_t(key) == serial; });
}

}  // namespace zv
