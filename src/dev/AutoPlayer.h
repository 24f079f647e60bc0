#pragma once
// A built-in player for demos, soak runs and benchmarks: it reads the track model and plays through the
// same moves a player makes, as soon as the square can move, never into a gap and never onto spikes it
// can avoid. Below skill 1 a move is, now and then, a random one, so runs end by mistakes.

#include "platform/scene/Component.h"

namespace zv {

class AutoPlayer : public Component {
    ZV_COMPONENT(AutoPlayer)
public:
    void update() override;

    float skill = 1.0f;
    // Pays diamonds for a continue whenever the wallet can (otherwise the offer runs out).
    bool payForContinues = false;

    // The safe move from (line, slot) on the current track: -1 left, +1 right, 0 none.
    static int chooseMove(const class GameController& game);

private:
    // One-switch play: the only thing it may touch is the switch. A short press jumps the way the square
    // shows; where the track needs the other way it holds the switch until the long press turns it.
    void playOneSwitch(class InputController& input, int dir);
    bool tapping_ = false;   // pressed last frame: let go now (the jump)
    bool turning_ = false;   // holding for the long press
};

}  // namespace zv
