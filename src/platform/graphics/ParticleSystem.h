#pragma once
// Bursts and streams of small coloured squares: sparks, dust, confetti.
//
// Template fields (all optional; defaults below): duration, looping, playOnAwake, startLifetime,
// startSpeed, startSize (each a number or [min, max]), endSizeFactor, startColor, endAlpha, gravity [x, y],
// emissionRate, bursts [{"time": s, "count": n}], shape "cone" (angle, spread) or "circle" (radius),
// simulationSpace "local" or "world", maxParticles, and the Drawable fields.
//
// The particles live in a buffer of maxParticles made once: emitting and drawing allocate nothing, and
// particles beyond the capacity are simply not emitted.

#include "platform/render/DrawList.h"
#include "platform/graphics/Drawable.h"
#include "platform/core/Math.h"

#include <vector>

namespace zv {

class ParticleSystem : public Drawable {
    ZV_COMPONENT(ParticleSystem)

public:
    enum class Shape { Cone, Circle };
    enum class Space { Local, World };
    struct Burst {
        float time = 0;  // seconds into each cycle
        int count = 0;
    };

    // One cycle's length in seconds; a looping system starts the next cycle (and its bursts) after it.
    float duration = 1.0f;
    // Plays whenever the component is enabled (and so on creation, and on each spawn from a pool).
    bool playOnAwake = true;
    Vec2 startLifetime{1.0f, 1.0f};  // seconds, [min, max]
    Vec2 startSpeed{1.0f, 1.0f};     // world units per second
    Vec2 startSize{0.1f, 0.1f};      // side of the square in world units
    float endSizeFactor = 1.0f;      // size at the end of a particle's life, relative to its start
    float endAlpha = 0.0f;           // alpha at the end of a particle's life (from startColor's)
    Vec2 gravity{};                  // world units per second squared, in world axes
    float emissionRate = 10.0f;      // particles per second while playing
    std::vector<Burst> bursts;
    Shape shape = Shape::Cone;
    float angle = 90.0f;   // cone direction, degrees counter-clockwise from +x, turned with the object
    float spread = 0.0f;   // cone width in degrees, centred on angle
    float radius = 0.0f;   // circle: particles start inside it and fly outwards
    // Local: particles move with the object. World: once emitted they stay where they are in the world.
    Space space = Space::Local;

    // Starts a cycle from its beginning; nothing when already playing.
    void play();
    // Emits no more; the particles alive finish their lives.
    void stop();
    // Removes every particle now (keeps playing if it was).
    void clear();
    bool isPlaying() const { return playing_; }
    // Playing, or particles still alive: an effect object can be removed once this is false.
    bool isAlive() const { return playing_ || count_ > 0; }
    // Emits count particles now, playing or not (up to the capacity).
    void emit(int count);

    bool looping() const { return looping_; }
    void setLooping(bool looping) { looping_ = looping; }
    // The colour of particles emitted from now on; those alive keep theirs.
    Color startColor() const { return startColor_; }
    void setStartColor(Color c) { startColor_ = c; }

    int maxParticles() const { return maxParticles_; }
    // Resizes the buffer (1..MAX_CAPACITY) and removes the particles alive. Not for every frame.
    void setMaxParticles(int count);
    int particleCount() const { return count_; }
    // The particle storage reserved, to check that emitting never grows it.
    size_t capacity() const { return particles_.capacity(); }

    static constexpr int MAX_CAPACITY = 10000;

    void load(FieldReader& r) override;
    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void update() override;
    void draw(DrawList& list) override;

private:
    struct Particle {
        Vec2 position;  // world, or relative to the object in its unrotated axes (local space)
        Vec2 velocity;
        float age;
        float lifetime;
        float size;
        Color color;
    };

    void allocate();
    void simulate(float dt);
    void advanceCycle(float dt);
    // Emits count particles spread along the object's path from `from` to its position now.
    void emitAlong(int count, Vec2 from);

    bool looping_ = true;
    Color startColor_ = Color::white();
    int maxParticles_ = 100;
    bool playing_ = false;
    float cycleTime_ = 0;
    float rateCarry_ = 0;  // fractional particles owed by the emission rate
    Vec2 lastPosition_;
    bool hasLastPosition_ = false;
    std::vector<Particle> particles_;  // size maxParticles_; the first count_ are alive
    int count_ = 0;
    std::vector<DrawVertex> vertices_;
    std::vector<int> indices_;
};

}  // namespace zv
