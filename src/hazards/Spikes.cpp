#include "hazards/Spikes.h"

#include "platform/Animation.h"
#include "platform/Collider2D.h"
#include "platform/ComponentRegistry.h"
#include "platform/FieldReader.h"
#include "platform/GameObject.h"
#include "platform/ParticleSystem.h"
#include "platform/Scene.h"
#include "run/GameController.h"

#include <vector>

namespace zv {

ZV_REGISTER_COMPONENT(Spikes)

void Spikes::loadSpikes(FieldReader& r) {
    r.readObject("spriteGameObject", spriteGameObject);
    r.readObject("particlesGameObject", particlesGameObject);
    r.readComponent("destroyParticleSystem", destroyParticleSystem);
}

void Spikes::load(FieldReader& r) { loadSpikes(r); }

bool Spikes::isRunPaused() { return GameController::i && GameController::i->pauseGameState; }

void Spikes::holdAnimationWhilePaused() {
    if (!animationLooked_) {
        animation_ = gameObject().getComponentInChildren<Animation>();
        animationLooked_ = true;
    }
    Animation* a = animation_.get();
    if (!a) return;
    bool run = !isRunPaused() && !burst_;
    if (a->enabled() != run) a->setEnabled(run);
}

void Spikes::explode() {
    if (burst_) return;
    burst_ = true;
    std::vector<Collider2D*> colliders;
    gameObject().getComponentsInChildren(colliders, true);
    for (Collider2D* c : colliders) c->setEnabled(false);
    if (ParticleSystem* p = destroyParticleSystem.get())
        if (GameController::i) p->setStartColor(GameController::i->getCurrentPalette().foreground);
    if (GameObject* s = spriteGameObject.get()) s->setActive(false);
    if (GameObject* p = particlesGameObject.get()) p->setActive(true);
    gameObject().scene().destroy(&gameObject(), 1.5f);
}

}  // namespace zv
