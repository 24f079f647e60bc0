#pragma once
// The continue after a death: from line 10 on, once a run, the offer (the screen ContinueGameController)
// comes a moment after the death; paying in diamonds or watching a video revives the square on its
// last safe brick, and a withdrawn offer ends the run. The offer's screen is only its view: the price,
// the payment and the revival are decided here. Owned by the GameController and registered as the
// scene's service ContinueFlow.

#include "platform/scene/Coroutine.h"
#include "platform/scene/Handle.h"

#include <utility>

#include <cstdint>
#include <functional>

namespace zv {

class CameraController;
class Component;
class ContinueGameController;
class FlashBang;
class DiamondsModel;
class PaletteDirector;
class PickupEffects;
class ScoreModel;
class SquareController;
struct RunEvents;
struct RunState;

class ContinueFlow {
public:
    struct Parts {
        Ref<ScoreModel> scoreModel;
        Ref<DiamondsModel> diamondsModel;
        Ref<ContinueGameController> offer;
        // What a revival puts back: the square on its safe brick, the camera on it, the colours'
        // count, the helmet; it is announced as revived.
        Ref<SquareController> square;
        ObjectHandle squareObject;
        CameraController* camera = nullptr;
        PaletteDirector* palette = nullptr;
        PickupEffects* pickups = nullptr;
        RunEvents* events = nullptr;
        // The revival is seen: a flash as the square comes back (and a shimmer round it, the square's).
        Ref<FlashBang> flashBang;
    };
    // host: the component whose object runs the flow's timed steps (its removal stops them).
    ContinueFlow(Component& host, RunState& state) : host_(host), state_(state) {}
    void setParts(Parts parts) { parts_ = std::move(parts); }

    // Ends the run for good.
    std::function<void()> endRun;

    // A new run: the offer may come again.
    void startRun();
    // The square died: the offer comes first when it may, else the run ends.
    void afterDeath();

    int32_t getContinueCost() const;
    bool canContinueForDiamonds() const;
    // Pays the cost and revives; false (and nothing paid) when the diamonds do not reach.
    bool continueGameForDiamonds();
    // Shows the rewarded video; a watched one revives, any other end of it ends the run.
    void continueGameForVideo();
    void handleContinueGameVideoResult();
    // The offer was withdrawn (or never made): the run ends for good.
    void withdraw();
    // A continue was taken in this run (and the square not yet dead again).
    bool continueUsed() const { return continueUsed_; }

private:
    void waitAndContinueGame(float waitTime);
    // Brings the square back on its last safe brick, a moment after the payment.
    void revive();
    Task offerSequence();
    Task continueSequence(float waitTime);

    Component& host_;
    RunState& state_;
    Parts parts_;
    bool continueUsed_ = false;
    bool continueOffered_ = false;
};

}  // namespace zv
