/*
 * Plays the game by itself: an update waits until the square can move and no input is queued,
 * picks the neighbouring brick with the longest path ahead, and hands the move to the
 * InputController. In one-switch play the same choice becomes presses and releases of the virtual
 * switch, spread over several updates and remembered in two flags.
 */
#include "dev/AutoPlayer.h"

#include "game/ContinueGameController.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/core/Random.h"
#include "game/GameController.h"
#include "input/InputController.h"
#include "square/SquareController.h"
#include "menu/MainMenuController.h"
#include "accessibility/AccessibilityOptions.h"

namespace zv {

ZV_REGISTER_COMPONENT(AutoPlayer)

namespace {
// The slot a move reaches on the line above.
int32_t target(int32_t line, int32_t slot, bool right) {
    // Odd and even lines are offset by half a slot: from slot 2, an odd line leads to 1 or 2, an
    // even line to 2 or 3.
    bool odd = line % 2 != 0;
    if (right) return odd ? slot : slot + 1;
    return odd ? slot - 1 : slot;
}

// How many lines ahead a path of walkable bricks goes from (line, slot), up to depth.
int depthOfPath(const GameController& g, int32_t line, int32_t slot, int depth) {
    if (depth == 0) return 0;
    int best = 0;
    for (bool right : {false, true}) {
        int32_t s = target(line, slot, right);
        if (g.track().isHarmlessBrick(line + 1, s)) best = std::max(best, 1 + depthOfPath(g, line + 1, s, depth - 1));
    }
    return best;
}
}  // namespace

int AutoPlayer::chooseMove(const GameController& g) {
    int32_t line = g.state().currentLine, slot = g.state().currentX;
    int bestDir = 0, bestDepth = -1;
    for (bool right : {false, true}) {
        int32_t s = target(line, slot, right);
        if (!g.track().isHarmlessBrick(line + 1, s)) continue;
        // With the first step, this looks up to five lines ahead. A dead end scores 0, still above
        // the initial -1, so it is taken when nothing better exists; on a tie left stays, being
        // tried first.
        int d = depthOfPath(g, line + 1, s, 4);
        if (d > bestDepth) {
            bestDepth = d;
            bestDir = right ? 1 : -1;
        }
    }
    return bestDir;
}

void AutoPlayer::update() {
    GameController* g = findService<GameController>();
    InputController* input = findService<InputController>();
    if (!g) return;
    if (GameModel::isUndefinedGame() || !g->parts.square.isValid()) return;
    // Must come before the game-over return below, which would skip the offer.
    if (payForContinues)
        if (ContinueGameController* offer = findService<ContinueGameController>(); offer && offer->isShown() && g->continueFlow().canContinueForDiamonds())
            offer->continueGameForDiamonds();
    const bool oneSwitch = AccessibilityOptions::current().oneSwitch();
    if (g->isGameOver() || !input || !input->isInputReceiver()) {
        // Lets go of the switch so that no press outlasts the run or the loss of input.
        if (input && oneSwitch) input->holdVirtualSwitch(false);
        tapping_ = turning_ = false;
        return;
    }
    // A press under way is finished before any new move is chosen.
    if (oneSwitch && (tapping_ || turning_)) {
        playOneSwitch(*input, 0);
        return;
    }
    SquareController* sq = g->parts.square.get();
    if (!sq->canMove() || !input->inputBuffer.empty()) return;
    int dir = chooseMove(*g);
    // At 0.9 about one move in ten is replaced, and the random side may still be the right one.
    if (skill < 1.0f && Random::value() > skill) dir = Random::value() < 0.5f ? -1 : 1;
    if (oneSwitch) playOneSwitch(*input, dir);
    else if (dir < 0) input->moveLeft();
    else if (dir > 0) input->moveRight();
}

void AutoPlayer::playOneSwitch(InputController& input, int dir) {
    if (tapping_) {
        input.holdVirtualSwitch(false);
        tapping_ = false;
        return;
    }
    if (turning_) {
        // Keeps holding, update after update, until the press has turned the direction.
        if (!input.switchPressTurned()) return;
        input.holdVirtualSwitch(false);
        turning_ = false;
        return;
    }
    if (dir == 0) return;
    input.holdVirtualSwitch(true);
    if ((dir > 0) == input.oneSwitchJumpsRight()) tapping_ = true;
    else turning_ = true;
}

}  // namespace zv
