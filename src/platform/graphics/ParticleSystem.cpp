/*
 * Simulates short-lived coloured squares in a pool of fixed capacity and draws them in one
 * triangle list. The living particles fill the first count_ slots without gaps; emitting appends
 * to them and a death moves the last one into the hole. Each update ages and moves the living
 * ones, then emits what the rate and the bursts owe for the frame. Buffers are sized by
 * allocate(), and until it has run nothing can be emitted. Random values come from EffectsRandom,
 * so effects never shift the game's own draws.
 */
#include "platform/graphics/ParticleSystem.h"

#include "platform/scene/ComponentRegistry.h"
#include "platform/render/DrawList.h"
#include "platform/scene/FieldReader.h"
#include "platform/scene/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"

#include <algorithm>
#include <cmath>

namespace zv {

ZV_REGISTER_COMPONENT(ParticleSystem)

namespace {

// A number (both bounds) or [min, max]; a negative bound is an error when positive is required.
void readRange(FieldReader& r, const char* key, Vec2& out, float lowest) {
    const Json* v = r.raw(key);
    if (!v) return;
    Vec2 got = out;
    if (v->is_number()) {
        float x = v->get<float>();
        got = {x, x};
    } else if (v->is_array() && v->size() == 2 && (*v)[0].is_number() && (*v)[1].is_number()) {
        got = {(*v)[0].get<float>(), (*v)[1].get<float>()};
    } else {
        r.error(key, "a number or [min, max]");
        return;
    }
    // The negated comparisons also reject NaN, which fails every >= test.
    if (!(got.x >= lowest) || !(got.y >= lowest) || !std::isfinite(got.x) || !std::isfinite(got.y)) {
        r.error(key, fmt::format("values of at least {}", lowest));
        return;
    }
    // Bounds may come in either order: [3, 1] is kept as 1 to 3.
    out = {std::min(got.x, got.y), std::max(got.x, got.y)};
}


Vec2 rotate(Vec2 v, float degrees) { return degrees == 0.0f ? v : v.rotated(degrees); }

}  // namespace

void ParticleSystem::load(FieldReader& r) {
    loadDrawable(r);
    r.readAtLeast("duration", duration, 0.001f);
    r.read("looping", looping_);
    r.read("playOnAwake", playOnAwake);
    readRange(r, "startLifetime", startLifetime, 0.001f);
    readRange(r, "startSpeed", startSpeed, 0.0f);
    readRange(r, "startSize", startSize, 0.0f);
    r.readAtLeast("endSizeFactor", endSizeFactor, 0.0f);
    r.read("startColor", startColor_);
    r.readAtLeast("endAlpha", endAlpha, 0.0f);
    r.read("gravity", gravity);
    r.readAtLeast("emissionRate", emissionRate, 0.0f);
    if (const Json* b = r.raw("bursts")) {
        bool ok = b->is_array();
        // Collected apart from bursts, so that one bad entry rejects the whole list and leaves the
        // earlier bursts untouched.
        std::vector<Burst> list;
        if (ok)
            for (auto& e : *b) {
                if (!e.is_object() || !e.contains("time") || !e.contains("count") || !e["time"].is_number() ||
                    !e["count"].is_number_integer() || e["time"].get<float>() < 0 || e["count"].get<int>() < 0) {
                    ok = false;
                    break;
                }
                list.push_back({e["time"].get<float>(), e["count"].get<int>()});
            }
        if (ok) bursts = std::move(list);
        else r.error("bursts", "a list of {\"time\": seconds, \"count\": particles}");
    }
    r.readEnum("shape", shape, {{"cone", Shape::Cone}, {"circle", Shape::Circle}});
    r.read("angle", angle);
    r.readAtLeast("spread", spread, 0.0f);
    r.readAtLeast("radius", radius, 0.0f);
    r.readEnum("simulationSpace", space, {{"local", Space::Local}, {"world", Space::World}});
    // Read into a copy: a value out of range is reported and the old capacity stays, whereas
    // setMaxParticles() clamps.
    int cap = maxParticles_;
    r.read("maxParticles", cap);
    if (cap < 1 || cap > MAX_CAPACITY) r.error("maxParticles", fmt::format("a whole number from 1 to {}", MAX_CAPACITY));
    else maxParticles_ = cap;
}

void ParticleSystem::awake() { allocate(); }

// Sizes every buffer from maxParticles_ and drops all living particles. It must run after each
// change of capacity, because emitting and drawing index these buffers without further checks.
void ParticleSystem::allocate() {
    particles_.assign(static_cast<size_t>(maxParticles_), Particle{});
    particles_.shrink_to_fit();
    vertices_.assign(particles_.size() * 4, DrawVertex{});
    // The index pattern never changes: two triangles per square.
    indices_.resize(particles_.size() * 6);
    for (size_t k = 0; k < particles_.size(); k++) {
        // Particle 1 owns vertices 4 to 7, so its indices are 4, 5, 6 and 4, 6, 7.
        int b = static_cast<int>(k * 4);
        int* i = &indices_[k * 6];
        i[0] = b, i[1] = b + 1, i[2] = b + 2, i[3] = b, i[4] = b + 2, i[5] = b + 3;
    }
    count_ = 0;
}

void ParticleSystem::setMaxParticles(int count) {
    int c = std::clamp(count, 1, MAX_CAPACITY);
    if (c != count) Log::warn("particles '{}': maxParticles {} out of range, using {}", gameObject().name(), count, c);
    maxParticles_ = c;
    allocate();
}

void ParticleSystem::onEnable() {
    // Forgets where the emitter was, so that the first update after a move while disabled does not
    // lay a stream from the old place.
    hasLastPosition_ = false;
    if (playOnAwake) play();
}

void ParticleSystem::onDisable() {
    // A pooled effect comes back somewhere else: its old particles must not come with it.
    playing_ = false;
    count_ = 0;
}

// Does nothing while already playing; to restart the cycle, call stop() first.
void ParticleSystem::play() {
    if (playing_) return;
    playing_ = true;
    cycleTime_ = 0;
    rateCarry_ = 0;
}

// Ends emission only: living particles go on moving and fading until their lifetime is over.
void ParticleSystem::stop() { playing_ = false; }

void ParticleSystem::clear() { count_ = 0; }

// Works whether or not the system is playing. The path starts and ends at the present position, so
// nothing is spread along it.
void ParticleSystem::emit(int count) { emitAlong(count, transform().position().xy()); }

void ParticleSystem::update() {
    float dt = Time::deltaTime();
    Vec2 here = transform().position().xy();
    if (!hasLastPosition_) lastPosition_ = here;
    // Runs before emission, so new particles are not aged or moved in the frame they are born.
    simulate(dt);
    if (playing_) advanceCycle(dt);
    lastPosition_ = here;
    hasLastPosition_ = true;
}

void ParticleSystem::simulate(float dt) {
    Vec2 g = gravity;
    if (space == Space::Local) g = rotate(g, -transform().rotation());  // gravity stays world-down
    for (int i = 0; i < count_;) {
        Particle& p = particles_[static_cast<size_t>(i)];
        p.age += dt;
        if (p.age >= p.lifetime) {
            // i stays put, so the particle moved into this slot still gets its step this frame.
            p = particles_[static_cast<size_t>(--count_)];  // order does not matter: swap the last in
            continue;
        }
        p.velocity += g * dt;
        p.position += p.velocity * dt;
        i++;
    }
}

void ParticleSystem::advanceCycle(float dt) {
    float dur = std::max(duration, 0.001f);
    float t0 = cycleTime_;
    float t1 = t0 + dt;
    // A single cycle emits only up to its end: with duration 1, cycleTime_ 0.95 and dt 0.1, for
    // 0.05 s.
    float emitting = looping_ ? dt : std::max(0.0f, std::min(t1, dur) - t0);
    // The fraction is carried to the next frame, or low rates would never emit: 30 per second at
    // 0.05 s owes 1.5, giving one particle, then two.
    rateCarry_ += emissionRate * emitting;
    int n = static_cast<int>(rateCarry_);
    rateCarry_ -= static_cast<float>(n);
    emitAlong(n, lastPosition_);
    // Bursts whose time falls in [t0, t1), cycle by cycle (a long frame may cross a cycle's end).
    for (int guard = 0; guard < 1000; guard++) {
        float end = std::min(t1, dur);
        for (const Burst& b : bursts)
            if (b.time >= t0 && b.time < end) emit(b.count);
        if (t1 < dur) {
            cycleTime_ = t1;
            return;
        }
        if (!looping_) {
            cycleTime_ = dur;
            playing_ = false;
            return;
        }
        // Carries the rest into the next cycle: with duration 1, a step from 0.95 to 1.05 checks
        // bursts in [0.95, 1), then in [0, 0.05). A burst timed at or after the duration never
        // fires.
        t1 -= dur;
        t0 = 0;
    }
    cycleTime_ = 0;
}

void ParticleSystem::emitAlong(int count, Vec2 from) {
    if (count <= 0 || particles_.empty()) return;
    Transform& tr = transform();
    Vec2 here = tr.position().xy();
    float rot = tr.rotation();
    // Particles beyond the free slots are dropped; living ones are never replaced to make room.
    int n = std::min(count, static_cast<int>(particles_.size()) - count_);
    for (int k = 0; k < n; k++) {
        Vec2 dir, offset;
        if (shape == Shape::Circle) {
            dir = Vec2{1, 0}.rotated(EffectsRandom::range(0.0f, 360.0f));
            // Without the square root, half the particles would land within half the radius, which
            // is only a quarter of the area.
            offset = dir * (radius * std::sqrt(EffectsRandom::value()));  // even over the disc
        } else {
            // Spread is the full width of the cone: angle 90 with spread 30 gives 75 to 105
            // degrees. The offset stays zero.
            dir = Vec2{1, 0}.rotated(angle + EffectsRandom::range(-spread * 0.5f, spread * 0.5f));
        }
        Particle& p = particles_[static_cast<size_t>(count_++)];
        float speed = EffectsRandom::range(startSpeed.x, startSpeed.y);
        // World particles are stored where they are and stay behind when the emitter moves; local
        // ones are stored relative to it and draw() adds its position and rotation. With n = 4 the
        // origins lie at 1/4, 2/4, 3/4 and the end of the path.
        if (space == Space::World) {
            // Spread along the frame's path, so a moving emitter leaves a stream rather than clumps.
            Vec2 origin = from + (here - from) * (static_cast<float>(k + 1) / static_cast<float>(n));
            p.position = origin + rotate(offset, rot);
            p.velocity = rotate(dir, rot) * speed;
        } else {
            p.position = offset;
            p.velocity = dir * speed;
        }
        p.age = 0;
        // Kept above zero because draw() divides by it.
        p.lifetime = std::max(0.001f, EffectsRandom::range(startLifetime.x, startLifetime.y));
        p.size = EffectsRandom::range(startSize.x, startSize.y);
        p.color = startColor_;
    }
}

void ParticleSystem::draw(DrawList& list) {
    if (count_ == 0) return;
    Transform& tr = transform();
    Vec3 origin = tr.position();
    float rot = tr.rotation();
    bool local = space == Space::Local;
    Color tint = shownTint();
    int v = 0;
    for (int i = 0; i < count_; i++) {
        const Particle& p = particles_[static_cast<size_t>(i)];
        // Below 1 for particles that simulate() has kept, since it removes them once age reaches
        // lifetime.
        float t = p.age / p.lifetime;
        Color c = p.color.withAlpha(p.color.a + (endAlpha - p.color.a) * t) * tint;
        // Size 2 with endSizeFactor 0.5 has a half-width of 1 at birth and 0.75 at mid-life.
        float half = 0.5f * p.size * (1.0f + (endSizeFactor - 1.0f) * t);
        // An invisible particle takes no vertices: v advances only for squares written, so they
        // stay packed and match the start of the index pattern.
        if (c.a <= 0.0f || half <= 0.0f) continue;
        Vec2 at = local ? origin.xy() + rotate(p.position, rot) : p.position;
        DrawVertex* q = &vertices_[static_cast<size_t>(v)];
        q[0] = {{at.x - half, at.y - half}, c, {0, 1}};
        q[1] = {{at.x + half, at.y - half}, c, {1, 1}};
        q[2] = {{at.x + half, at.y + half}, c, {1, 0}};
        q[3] = {{at.x - half, at.y + half}, c, {0, 0}};
        v += 4;
    }
    if (v == 0) return;
    // Four vertices and six indices per square: three visible particles give v = 12 and 18
    // indices.
    list.triangles(nullptr, vertices_.data(), v, indices_.data(), v / 4 * 6, sortingOrder, origin.z);
}

}  // namespace zv
