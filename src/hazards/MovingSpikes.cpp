/*
 * Compares its line with the run's current one each frame and, on a match, plays the hide clip,
 * whose end removes the object.
 */
#include "hazards/MovingSpikes.h"

#include "platform/animation/Animation.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/FieldReader.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "run/RunContext.h"

namespace zv {

ZV_REGISTER_COMPONENT(MovingSpikes)

void MovingSpikes::load(FieldReader& r) { loadSpikes(r); }

void MovingSpikes::awake() {
    anim = gameObject().getComponent<Animation>();
    bindOperation("onHidden", [this] { onHidden(); });
}

void MovingSpikes::update() {
    // Runs paused or not: the square may land below while the run is paused.
    RunContext* game = findService<RunContext>();
    if (isHidden || !game || lineNumber != game->getCurrentLine() + 1) return;
    isHidden = true;
    // Without an animation no clip would call onHidden(), so the object is removed directly.
    if (Animation* a = anim.get()) a->play("moving_spikes_hide");
    else onHidden();
}

void MovingSpikes::explode() {
    // Keeps update() from starting the hide clip on spikes that are already bursting.
    isHidden = true;
    Spikes::explode();
}

void MovingSpikes::onHidden() { gameObject().scene().destroy(&gameObject()); }

}  // namespace zv
