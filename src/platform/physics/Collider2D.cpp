#include "platform/physics/Collider2D.h"

#include "platform/scene/FieldReader.h"
#include "platform/scene/GameObject.h"
#include "platform/core/Log.h"
#include "platform/physics/PhysicsConvert.h"
#include "platform/physics/PhysicsTriggerPass.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody2D.h"

#include <algorithm>
#include <cmath>

namespace zv {

using physics::fromB2;
using physics::toB2;

namespace {

uint32_t nextSerial = 1;

// Box2D welds points closer than half a linear slop and needs some area; smaller shapes would turn
// into its fallback box, so they are refused instead.
constexpr float MIN_EDGE = 2.0f * b2_linearSlop;

bool usable(const Vec2* p, int n) {
    if (n < 3 || n > Collider2D::MAX_POINTS) return false;
    float area2 = 0.0f;
    for (int i = 0; i < n; i++) {
        Vec2 a = p[i], b = p[(i + 1) % n];
        if (!std::isfinite(a.x) || !std::isfinite(a.y)) return false;
        if ((b - a).length() < MIN_EDGE) return false;
        area2 += a.x * b.y - b.x * a.y;
    }
    return std::fabs(area2) * 0.5f >= MIN_EDGE * MIN_EDGE;
}

bool samePoints(const Vec2* a, int na, const Vec2* b, int nb) {
    if (na != nb) return false;
    for (int i = 0; i < na; i++)
        if (std::fabs(a[i].x - b[i].x) > 1e-4f || std::fabs(a[i].y - b[i].y) > 1e-4f) return false;
    return true;
}

}  // namespace

Collider2D::Collider2D() : serial_(nextSerial++) {}

Collider2D::~Collider2D() {
    if (!world_) return;
    removeShape(true);
    world_->remove(this);
}

void Collider2D::loadCollider(FieldReader& r) {
    r.read("offset", offset_);
    r.read("isTrigger", isTrigger_);
    // The scene applies "enabled"; read it here only so that a wrong kind is reported.
    bool enabled = true;
    r.read("enabled", enabled);
}

void Collider2D::join() {
    world_ = PhysicsWorld::forComponent(*this);
    if (world_) world_->add(this);
}

// Joining at awake and building the shape at onEnable: by then every component of the object is
// awake, so a Rigidbody2D listed after this collider already has its body.
void Collider2D::awake() { join(); }

void Collider2D::onEnable() {
    if (!world_) join();
    refresh();
}

void Collider2D::onDisable() { refresh(); }

void Collider2D::onDestroy() {
    if (!world_) return;
    removeShape(true);
    world_->remove(this);
    world_ = nullptr;
}

void Collider2D::setIsTrigger(bool trigger) {
    if (trigger == isTrigger_) return;
    isTrigger_ = trigger;
    shapeChanged();
}

void Collider2D::setOffset(Vec2 offset) {
    offset_ = offset;
    shapeChanged();
}

void Collider2D::shapeChanged() { refresh(); }

bool Collider2D::isTouchable() const { return fixture_ && body_->IsEnabled() && isActiveAndEnabled(); }

Rigidbody2D* Collider2D::findHost() const {
    for (const GameObject* o = &gameObject(); o; o = o->parent())
        if (Rigidbody2D* rb = o->getComponent<Rigidbody2D>(); rb && rb->body_ && rb->world_ == world_) return rb;
    return nullptr;
}

// Worked out link by link from this object up to frame, the way Transform places children, rather
// than by subtracting world positions: far from the origin that subtraction loses digits, and the
// outline would seem to change (and the shape be rebuilt) at every step.
int Collider2D::outlineIn(const GameObject& frame, Vec2 out[MAX_POINTS]) const {
    Vec2 local[MAX_POINTS];
    int n = std::clamp(localOutline(local), 0, MAX_POINTS);
    Vec2 offset;          // this object's origin relative to frame's, in world axes
    float rotation = 0;   // this object's rotation relative to frame's
    for (const GameObject* o = &gameObject(); o && o != &frame; o = o->parent()) {
        rotation += o->transform().localRotation();
        if (const GameObject* p = o->parent()) {
            Vec2 s = p->transform().lossyScale();
            Vec2 lp = o->transform().localPosition().xy();
            offset += Vec2{lp.x * s.x, lp.y * s.y}.rotated(p->transform().rotation());
        }
    }
    float frameRotation = frame.transform().rotation();
    offset = offset.rotated(-frameRotation);
    Vec2 scale = transform().lossyScale();
    for (int i = 0; i < n; i++) out[i] = offset + Vec2{local[i].x * scale.x, local[i].y * scale.y}.rotated(rotation);
    return n;
}

void Collider2D::refresh() {
    if (!world_) return;
    if (world_->locked()) {
        world_->deferRefresh(this);
        return;
    }
    syncedVersion_ = transform().version();
    if (!isActiveAndEnabled()) {
        removeShape(true);
        return;
    }
    Rigidbody2D* host = findHost();
    Vec2 points[MAX_POINTS];
    int n = outlineIn(host ? host->gameObject() : gameObject(), points);
    if (!usable(points, n)) {
        if (!warnedShape_)
            Log::warn("{} on '{}': shape too small or degenerate after scale; it touches nothing", typeName(),
                      gameObject().name());
        warnedShape_ = true;
        removeShape(false);
        return;
    }
    warnedShape_ = false;

    if (fixture_ && host == host_ && fixture_->IsSensor() == isTrigger_ && samePoints(points, n, points_, pointCount_)) {
        // Same shape on the same body; an own static body still follows its object.
        if (ownsBody_) {
            b2Vec2 p = toB2(transform().position().xy());
            float angle = transform().rotation() * DEG2RAD;
            if (!(p == body_->GetPosition()) || angle != body_->GetAngle()) {
                body_->SetTransform(p, angle);
                world_->wakeOverlapping(body_);
            }
        }
        return;
    }

    removeShape(false);
    if (host) {
        host_ = host;
        body_ = host->body_;
        host->colliders_.push_back(this);
    } else {
        b2BodyDef def;
        def.type = b2_staticBody;
        def.position = toB2(transform().position().xy());
        def.angle = transform().rotation() * DEG2RAD;
        body_ = world_->b2().CreateBody(&def);
        ownsBody_ = true;
    }
    b2Vec2 verts[MAX_POINTS];
    for (int i = 0; i < n; i++) verts[i] = toB2(points[i]);
    b2PolygonShape shape;
    shape.Set(verts, n);
    b2FixtureDef fd;
    fd.shape = &shape;
    fd.density = 1.0f;
    fd.friction = 0.4f;
    fd.restitution = 0.0f;
    fd.isSensor = isTrigger_;
    fd.userData.pointer = reinterpret_cast<uintptr_t>(this);
    fixture_ = body_->CreateFixture(&fd);
    std::copy(points, points + n, points_);
    pointCount_ = n;
    if (host) {
        host->updateMass();
        body_->SetAwake(true);
    }
    world_->wakeOverlapping(body_);
}

void Collider2D::removeShape(bool forget) {
    if (!fixture_) return;
    if (forget) world_->triggers_->forget(serial_);
    if (ownsBody_) {
        world_->destroyBody(body_);  // the fixture goes with it
    } else {
        world_->destroyFixture(fixture_);
        if (host_) {
            std::erase(host_->colliders_, this);
            host_->updateMass();
        }
    }
    fixture_ = nullptr;
    body_ = nullptr;
    host_ = nullptr;
    ownsBody_ = false;
    pointCount_ = 0;
}

void Collider2D::setAllEnabled(GameObject& root, bool enabled) {
    std::vector<Collider2D*> colliders;
    root.getComponentsInChildren(colliders, true);
    for (Collider2D* c : colliders) c->setEnabled(enabled);
}

void Collider2D::sync() {
    if (world_ && transform().version() != syncedVersion_) refresh();
}

void Collider2D::worldGone() {
    world_ = nullptr;
    body_ = nullptr;
    fixture_ = nullptr;
    host_ = nullptr;
    ownsBody_ = false;
    pointCount_ = 0;
}

}  // namespace zv
