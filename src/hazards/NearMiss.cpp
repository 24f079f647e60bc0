#include "hazards/NearMiss.h"

#include "platform/physics/Collider2D.h"
#include "platform/physics/Contact.h"
#include "platform/scene/GameObject.h"
#include "platform/physics/Rigidbody2D.h"
#include "effects/EffectsController.h"
#include "run/RunContext.h"

namespace zv::NearMiss {

bool report(const GameObject& zoneOwner, const Contact& contact, bool hazardDestroyed) {
    // Only the zone on the hazard's own object counts; its deadly colliders are the square's business.
    if (!contact.thisCollider || &contact.thisCollider->gameObject() != &zoneOwner) return false;
    if (hazardDestroyed || !contact.compareTag("Player")) return false;
    RunContext* g = findService<RunContext>();
    if (!g || !g->isGameStarted()) return false;
    GameObject* body = contact.otherRigidbody ? &contact.otherRigidbody->gameObject() : contact.other;
    // A square held by a pause passes nothing: a ball flying on through the pause meets it standing.
    if (body->isHeld()) return false;
    if (auto* effectsController = findService<EffectsController>()) effectsController->nearMissSparkle(body->transform().position());
    g->events().nearMiss.emit(zoneOwner.tag());
    return true;
}

}  // namespace zv::NearMiss
