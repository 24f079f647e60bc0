/*
 * Decides what follows a death: one offer per run after a short wait, or the end of the run
 * through endRun. Paying with diamonds or finishing a video marks the continue as used and starts
 * a timed sequence that leads to revive. The timed steps are coroutines on the host, and each
 * looks at gameOverState again after its wait. startRun has to be called for a new run, or the
 * offer stays used up.
 */
#include "game/ContinueFlow.h"

#include "audio/AudioManager.h"
#include "effects/FlashBang.h"
#include "camera/CameraController.h"
#include "track/PaletteDirector.h"
#include "hazards/ObstacleDestroyer.h"
#include "pickups/PickupEffects.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/services/RewardedVideo.h"
#include "progress/DiamondsModel.h"
#include "run/GameModel.h"
#include "input/InputController.h"
#include "run/RunEvents.h"
#include "run/RunState.h"
#include "scoring/GameStats.h"
#include "scoring/ScoreModel.h"
#include "game/ContinueGameController.h"
#include "skills/SkillsModel.h"
#include "square/SquareController.h"

#include <cmath>

namespace zv {

void ContinueFlow::startRun() {
    // These flags are cleared only here, so a revived square that dies again gets no second offer.
    continueUsed_ = false;
    continueOffered_ = false;
}

void ContinueFlow::afterDeath() {
    // From line 10 on, once a run, the continue offer comes first (a moment after the death).
    if (!continueOffered_ && state_.currentLine >= 10 && parts_.offer) {
        continueOffered_ = true;
        host_.startCoroutine(offerSequence());
        return;
    }
    withdraw();
}

Task ContinueFlow::offerSequence() {
    co_await waitSeconds(0.8f);
    // The state may have changed during the wait; an offer must not appear over a run that is no
    // longer over.
    if (!state_.gameOverState) co_return;
    if (ContinueGameController* offer = parts_.offer.get()) offer->show();
    else withdraw();
}

void ContinueFlow::withdraw() {
    // endRun may be unset, and calling an empty std::function throws.
    if (endRun) endRun();
}

int32_t ContinueFlow::getContinueCost() const {
    // The price follows the line reached in a time attack and the score otherwise; without a score
    // model it is 0.
    int32_t x = GameModel::isTimeAttackGame() ? state_.currentLine
                                              : (parts_.scoreModel ? parts_.scoreModel->getScore() : 0);
    // Halves go to the even neighbour: 5 costs 2, 7 costs 4.
    return static_cast<int32_t>(std::nearbyint(GameModel::CONTINUE_COST_MULTIPLIER * static_cast<float>(x)));
}

bool ContinueFlow::canContinueForDiamonds() const {
    return parts_.diamondsModel && parts_.diamondsModel->diamonds() - getContinueCost() >= 0;
}

bool ContinueFlow::continueGameForDiamonds() {
    if (!canContinueForDiamonds()) return false;
    // Taken once before the payment, so the amount removed and the amount announced are the same.
    const int32_t cost = getContinueCost();
    parts_.diamondsModel->removeDiamonds(cost);
    if (parts_.events) parts_.events->diamondsSpent.emit(DiamondsModel::Sink::BuyContinueGame, cost);
    state_.muteInGameSound = false;
    continueUsed_ = true;
    waitAndContinueGame(0.5f);
    if (auto* gameStats = findService<GameStats>()) gameStats->runContinueGameUsed = GameStats::CONTINUE_USED_DIAMONDS;
    return true;
}

void ContinueFlow::continueGameForVideo() {
    // The flow lives as long as its host's object: the handle says whether it is still there.
    ObjectHandle host = host_.handle();
    // The reward sets continueUsed_ at once, while gameOverState stays true until the revival 0.5
    // s later. That flag is what keeps a close reported after the reward from ending the run.
    bool shown = RewardedVideo::show([host, this] {
        if (host.isValid()) handleContinueGameVideoResult();
    }, [host, this] {
        // Closed early or failed: no revival, and no dead run left without a way on.
        if (host.isValid() && state_.gameOverState && !continueUsed_) withdraw();
    });
    if (!shown) withdraw();
}

void ContinueFlow::handleContinueGameVideoResult() {
    if (auto* gameStats = findService<GameStats>()) gameStats->runContinueGameUsed = GameStats::CONTINUE_USED_ADS;
    state_.muteInGameSound = false;
    continueUsed_ = true;
    waitAndContinueGame(0.5f);
}

void ContinueFlow::waitAndContinueGame(float waitTime) { host_.startCoroutine(continueSequence(waitTime)); }

Task ContinueFlow::continueSequence(float waitTime) {
    co_await waitSeconds(waitTime);
    // Skips the revival when the game over was already cleared during the wait.
    if (!state_.gameOverState) co_return;
    revive();
}

void ContinueFlow::revive() {
    SquareController* sq = parts_.square.get();
    // Without the square nothing is touched, and the run stays over.
    if (!sq) return;
    Vec3 safe = sq->getLastPosition();
    // Obstacles round the safe brick are cleared before the square is put back there.
    ObstacleDestroyer::destroyNearbyObstacles(safe.x, safe.y, safe.z, 2.0f);
    state_.gameOverState = false;
    state_.gameStarted = false;
    state_.pauseGameState = false;  // a revived run is never frozen
    host_.gameObject().scene().setPaused(false);
    if (InputController* in = findService<InputController>()) in->setInputReceiver(true);
    if (parts_.camera) parts_.camera->setTarget(parts_.squareObject, true);
    // The run's position goes back to the last recorded slot and line, to agree with the brick the
    // square returns to.
    state_.currentX = state_.lastX;
    state_.currentLine = state_.lastLineNumber;
    if (parts_.palette) parts_.palette->restoreSafe();
    sq->reanimate();
    if (FlashBang* flash = parts_.flashBang.get()) flash->flash();
    sq->playShieldShimmer();
    if (SkillsModel::shieldDurability > 0 && parts_.pickups) parts_.pickups->wearShield();
    if (auto* audioManager = findService<AudioManager>()) {
        audioManager->stopAllSounds();
        audioManager->unPauseMusic();
    }
    // Announced last, so listeners find the state, input and square already restored.
    if (parts_.events) parts_.events->revived.emit();
}

}  // namespace zv
