/*
 * Holds the shared steps that turn a standing hazard into a wreck and stop its animation.
 */
#include "hazards/Explodable.h"

#include "platform/physics/Collider2D.h"
#include "platform/scene/GameObject.h"
#include "platform/graphics/ParticleSystem.h"
#include "platform/scene/Scene.h"
#include "run/RunContext.h"

#include <vector>

namespace zv {

void Explodable::wreck(GameObject& root, GameObject* picture, GameObject* burst, ParticleSystem* burstParticles) {
    Collider2D::setAllEnabled(root, false);
    RunContext* run = findService<RunContext>();
    // Coloured before burst is activated, so particles emitted from then on match the palette.
    if (burstParticles && run) burstParticles->setStartColor(run->getCurrentPalette().foreground);
    if (picture) picture->setActive(false);
    if (burst) burst->setActive(true);
    root.scene().destroy(&root, 1.5f);
}

void Explodable::animateUntilWrecked(Component* animation, bool wrecked) {
    if (!animation) return;
    bool run = !wrecked;
    // Calls setEnabled() only on a real change, so this can be repeated every frame.
    if (animation->enabled() != run) animation->setEnabled(run);
}

}  // namespace zv
