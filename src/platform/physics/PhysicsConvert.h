#pragma once
// Small helpers shared by the physics sources: vectors to and from Box2D, the collider a fixture
// belongs to, and a box query. Only the platform's physics files include this (it pulls in Box2D).

#include "platform/core/Math.h"

#include <box2d/box2d.h>

#include <cstdint>
#include <vector>

namespace zv {

class Collider2D;

namespace physics {

inline b2Vec2 toB2(Vec2 v) { return {v.x, v.y}; }
inline Vec2 fromB2(const b2Vec2& v) { return {v.x, v.y}; }

// Every fixture in a PhysicsWorld points back at its collider; 0 once it is on its way out.
inline Collider2D* colliderOf(const b2Fixture* f) {
    return reinterpret_cast<Collider2D*>(const_cast<b2Fixture*>(f)->GetUserData().pointer);
}

// A query that gathers every fixture whose box it meets.
class CollectFixtures : public b2QueryCallback {
public:
    explicit CollectFixtures(std::vector<b2Fixture*>& out) : out_(out) {}
    bool ReportFixture(b2Fixture* f) override {
        out_.push_back(f);
        return true;
    }

private:
    std::vector<b2Fixture*>& out_;
};

// The longest move Box2D makes in one step is b2_maxTranslation; stay clear of its clamp.
constexpr float MAX_STEP_MOVE = 0.9f * b2_maxTranslation;

}  // namespace physics
}  // namespace zv
