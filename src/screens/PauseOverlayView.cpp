/*
 * Derives the overlay's visibility each frame from the run's state and keeps no pause flag of its
 * own, so the two can't drift apart.
 */
#include "screens/PauseOverlayView.h"

#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/FieldReader.h"
#include "platform/scene/GameObject.h"
#include "run/RunContext.h"

namespace zv {

ZV_REGISTER_COMPONENT(PauseOverlayView)

void PauseOverlayView::load(FieldReader& r) { r.readObject("overlay", overlay); }

void PauseOverlayView::lateUpdate() {
    RunContext* run = findService<RunContext>();
    // With no run in the scene this is false, and the overlay goes off.
    bool paused = run && run->isGamePaused() && !run->isGameOver();
    if (GameObject* o = overlay.get()) o->setActive(paused);
}

bool PauseOverlayView::isShown() const {
    GameObject* o = overlay.get();
    return o && o->activeSelf();
}

}  // namespace zv
