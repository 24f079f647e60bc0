/*
 * Runs a star's flight as a state machine that update steps each frame. A single countdown clock
 * times the wait, both flights and the pause, and each phase adds its length to what the last one
 * left over. startAnimation sets the points and arms it; the signals centered and finished report
 * progress to whoever subscribed, and after landing the star destroys its own object.
 */
#include "screens/MissionRewardStarController.h"

#include "accessibility/AccessibilityOptions.h"

#include "audio/AudioManager.h"
#include "platform/core/Easing.h"
#include "platform/core/Time.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/ui/UiRect.h"

namespace zv {

ZV_REGISTER_COMPONENT(MissionRewardStarController)

void MissionRewardStarController::startAnimation(Vec2 start, Vec2 centre, Vec2 destination, float delay) {
    start_ = start;
    centre_ = centre;
    destination_ = destination;
    clock_ = delay;
    phase_ = Phase::Waiting;
    place(start_);
}

void MissionRewardStarController::place(Vec2 p) {
    if (auto* rect = gameObject().getComponent<UiRect>()) rect->anchoredPosition = p;
}

void MissionRewardStarController::update() {
    if (phase_ == Phase::Idle) return;
    clock_ -= Time::deltaTime();
    switch (phase_) {
        case Phase::Waiting:
            if (clock_ > 0) return;
            AudioManager::oneShot("mission_claim_start");
            phase_ = Phase::ToCentre;
            // Added, not assigned, so a late frame loses no time: if the wait ended 0.02 s ago,
            // 0.43 of the 0.45 s remain, and the fallthrough draws that position in this same
            // frame.
            clock_ += moveToCenterPointTime;
            [[fallthrough]];
        case Phase::ToCentre: {
            if (clock_ > 0) {
                const float t = Easing::evaluate(Ease::inOutQuad, 1 - clock_ / moveToCenterPointTime);
                // With reduced motion the star shows at each stop in turn instead of flying between them.
                place(still() ? start_ : start_ + (centre_ - start_) * t);
                return;
            }
            place(centre_);
            phase_ = Phase::Firing;
            clock_ += FIRE_SECONDS;
            return;
        }
        case Phase::Firing:
            if (clock_ > 0) return;
            AudioManager::oneShot("mission_claim_center");
            phase_ = Phase::ToDestination;
            clock_ += moveToDestinationPointTime;
            centered.emit();
            return;
        case Phase::ToDestination: {
            if (clock_ > 0) {
                // The clock counts down, so 1 minus the remaining share is the progress: 0.125 s
                // left of 0.5 gives 0.75 before easing. inBack goes below 0 at first, which makes
                // the star pull back.
                const float t = Easing::evaluate(Ease::inBack, 1 - clock_ / moveToDestinationPointTime);
                place(still() ? centre_ : centre_ + (destination_ - centre_) * t);
                return;
            }
            place(destination_);
            phase_ = Phase::Idle;
            // Emitted before the destroy, so subscribers run while the star still exists.
            finished.emit();
            AudioManager::oneShot("mission_claim_end");
            gameObject().scene().destroy(&gameObject());
            return;
        }
        case Phase::Idle: return;
    }
}

bool MissionRewardStarController::still() { return AccessibilityOptions::current().reducedMotion(); }

}  // namespace zv
