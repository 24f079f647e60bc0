/*
 * Works out where a boost lands, then drives the track, square, input, camera, particles and sound
 * through it. start stores the landing in the track and launches the square; end gives back what
 * start took. The two share only the run state and the track, and each optional part is checked
 * before use.
 */
#include "game/BoostFlight.h"

#include "accessibility/AccessibilityOptions.h"

#include "audio/AudioManager.h"
#include "camera/CameraController.h"
#include "effects/FlashBang.h"
#include "platform/graphics/ParticleSystem.h"
#include "platform/scene/GameObject.h"
#include "input/InputController.h"
#include "run/RunState.h"
#include "skills/SkillsModel.h"
#include "square/SquareController.h"
#include "track/Track.h"

namespace zv {

float BoostFlight::destinationPositionX() const { return track_.landingX; }

void BoostFlight::start() {
    SquareController* sq = parts_.square.get();
    SkillsModel* skills = parts_.skillsModel.get();
    // Leaving here, before anything is changed, keeps the input on when no flight can begin.
    if (!sq || !skills) return;
    float x = sq->transform().position().x;
    float destination = x;
    // From an even line the flight goes straight up. From an odd one it shifts by 3 towards the
    // other side: x = -2 lands at 1 in the same slot, x = 2 lands at -1 and the slot drops by one.
    if (state_.currentLine % 2 != 0) {
        if (x <= 0) {
            destination = x + 3;
            // The slot does not change: from slot s of an odd line, x + 3 is slot s of the even grid.
        } else {
            state_.currentX -= 1;
            destination = x - 3;
        }
    }
    int32_t linesUp = skills->getBoostDistance();
    track_.landingX = destination;
    // This is the number of lines to fly, not the index of a line.
    track_.landingLine = linesUp;
    if (InputController* in = findService<InputController>()) in->setInputReceiver(false);
    sq->startBoost(linesUp, destination);
    // The speed lines stream across the whole screen: reduced motion leaves them out.
    if (ParticleSystem* p = parts_.speedParticles.get(); p && !AccessibilityOptions::current().reducedMotion()) p->play();
    if (FlashBang* f = parts_.flashBang.get()) f->flash();
    if (parts_.camera) parts_.camera->boostOn();
    if (auto* audioManager = findService<AudioManager>()) audioManager->playSoundWithDelay("boost", 0.2f, true);
}

void BoostFlight::end() {
    // The timed input at a run's start is withheld during a boost, so a flight that outlasts that
    // wait gets its control from here.
    if (InputController* in = findService<InputController>()) in->setInputReceiver(!state_.gameOverState);
    if (SquareController* sq = parts_.square.get()) sq->endBoost();
    if (auto* audioManager = findService<AudioManager>()) audioManager->stopSound("boost");
    if (ParticleSystem* p = parts_.speedParticles.get()) p->stop();
    if (FlashBang* f = parts_.flashBang.get()) f->flash();
    if (parts_.camera) parts_.camera->boostOff();
}

}  // namespace zv
