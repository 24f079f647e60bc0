/*
 * Moves the lava toward its target in fixed steps and ends the run on contact. update() refreshes
 * the speed from the run's current level, and fixedUpdate() uses the height gap to the target to
 * pull the lava up, catch the square or climb by one step. Only the height changes; x and z are
 * kept.
 */
#include "lava/Lava.h"

#include "scoring/GameStats.h"
#include "platform/graphics/Camera.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/FieldReader.h"
#include "platform/scene/GameObject.h"
#include "platform/core/Time.h"
#include "platform/scene/Scene.h"
#include "camera/CameraController.h"
#include "run/RunContext.h"
#include "run/DevSwitches.h"

namespace zv {

ZV_REGISTER_COMPONENT(Lava)



void Lava::load(FieldReader& r) {
    r.read("maxLavaDistance", maxLavaDistance);
    r.read("speed", speed);
}

void Lava::awake() { gameObject().scene().addService(*this); }

void Lava::update() {
    // The level's value replaces the loaded speed as soon as a run is found.
    if (RunContext* run = findService<RunContext>()) speed = run->getCurrentLevel().lavaSpeed;
}

void Lava::fixedUpdate() {
    RunContext* game = findService<RunContext>();
    GameObject* t = target.get();
    // During a boost the lava holds its height; once it ends, the distance limit below closes too
    // wide a gap in one step.
    if (game && game->isPlaying() && t && !game->isBoosting()) {
        Vec3 p = transform().position();
        float d = t->transform().position().y - p.y;
        // With a limit of 8, a square at height 20 and lava at 10 are 10 apart, so the lava jumps
        // to 12.
        if (d > maxLavaDistance) {
            transform().setPosition(Vec3{p.x, t->transform().position().y - maxLavaDistance, p.z});
        } else if (d < 0.2f) {
            // Under the development aid the lava waits at the square's feet.
            if (!DevSwitches::god) {
                // Caught by the lava: the view shakes, as it does for a crusher's slam.
                if (Camera* cam = Camera::main())
                    if (auto* view = cam->gameObject().getComponent<CameraController>()) view->shake();
                game->explodeSquare();
                GameStats::setDeathCause(GameStats::DEATH_CAUSE_LAVA);
            }
        } else {
            // Scaled by the fixed step: at speed 3 a step of 0.02 seconds raises the lava by 0.06.
            transform().setPosition(Vec3{p.x, p.y + speed * Time::fixedDeltaTime(), p.z});
        }
    }
    // The lava tilts with the view.
    if (Camera* cam = Camera::main()) transform().setRotation(cam->transform().rotation());
}

// Unlike the limit in fixedUpdate(), this can also lower the lava, which gives the square its full
// distance again.
void Lava::resetPosition() {
    GameObject* t = target.get();
    if (!t) return;
    Vec3 p = transform().position();
    transform().setPosition(Vec3{p.x, t->transform().position().y - maxLavaDistance, p.z});
}

}  // namespace zv
