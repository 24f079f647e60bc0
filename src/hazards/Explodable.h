#pragma once
// What every hazard answers: the bomb, the clearing of obstacles and a helmet hit end it through explode().
// Also the pieces of that end that the hazards share. A pause holds hazards through the scene (their
// templates' pauseMode), not here.

namespace zv {

class Component;
class GameObject;
class ParticleSystem;

class Explodable {
public:
    virtual ~Explodable() = default;
    virtual void explode() = 0;

protected:
    // The common end of a hazard: every collider under root off at once (a wreck never kills), the
    // picture swapped for its burst, whose particles take the palette's foreground colour, and root
    // removed 1.5 s later. Any of the parts may be missing.
    static void wreck(GameObject& root, GameObject* picture, GameObject* burst, ParticleSystem* burstParticles);
    // Runs an animation only while the hazard is still standing.
    static void animateUntilWrecked(Component* animation, bool wrecked);
};

}  // namespace zv
