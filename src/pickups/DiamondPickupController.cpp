/*
 * Pulls a diamond towards a point above the square, faster each frame. An active magnet starts the
 * pull, and attractorVector holds the target from then on, so the pull goes on after the magnet
 * ends.
 */
#include "pickups/DiamondPickupController.h"

#include "pickups/MagnetModel.h"
#include "platform/graphics/Camera.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/FieldReader.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/core/Time.h"
#include "run/RunContext.h"
#include "square/SquareController.h"
#include "square/SquareSprite.h"

namespace zv {

ZV_REGISTER_COMPONENT(DiamondPickupController)

void DiamondPickupController::load(FieldReader& r) {
    r.read("velocity", velocity);
    r.read("acceleration", acceleration);
}

void DiamondPickupController::update() {
    MagnetModel* magnet = findService<MagnetModel>();
    RunContext* game = findService<RunContext>();
    Camera* cam = Camera::main();
    if (((magnet && magnet->isMagnetActive()) || attractorVector) && cam && game) {
        // Five units below the camera's top edge: with the camera at y 10 and a half-height of 8,
        // the target updates only below y 13. Above that, an earlier target stays as it was.
        float line = cam->transform().position().y + cam->orthographicSize - 5.0f;
        if (transform().position().y < line)
            if (SquareController* sq = game->getSquare())
                if (auto* sprite = sq->sprite()) attractorVector = sprite->transform().position() + Vec3{0, 1.9f, 0};
    }
    if (!attractorVector) return;
    // Moves the parent when there is one, so the whole pickup travels and not just this child.
    GameObject* pickup = gameObject().parent() ? gameObject().parent() : &gameObject();
    Vec3 p = pickup->transform().position();
    Vec3 to{attractorVector->x, attractorVector->y, p.z};
    Vec3 d = to - p;
    float dist = d.length();
    float step = velocity * Time::deltaTime();
    // Lands exactly on the target when the step would reach or pass it, which also avoids dividing
    // by a zero distance. Otherwise a step of 1 over a distance of 4 covers a quarter of the way.
    pickup->transform().setPosition(dist <= step ? to : p + d * (step / dist));
    velocity += acceleration * Time::deltaTime();
}

}  // namespace zv
