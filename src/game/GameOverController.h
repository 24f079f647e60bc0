#pragma once
// What follows a death: during a new player's first runs the mode restarts at once (the fourth goes
// back to the menu); otherwise the continue offer comes once from line 10, and then the results, with
// the run reported to the systems around it. Owned by the GameController, whose object runs its waits.

#include "platform/scene/Coroutine.h"
#include "platform/scene/Handle.h"
#include "run/GameModel.h"

#include <cstdint>
#include <functional>

namespace zv {

class Component;
class ContinueFlow;
class NormalStatsController;
class Popup;
struct RunState;

class GameOverController {
public:
    struct Parts {
        Ref<NormalStatsController> normalStats;  // Normal and Hard
        ObjectHandle timeStats;                  // TimeAttack: an object with a Popup
    };
    GameOverController(Component& host, RunState& state, ContinueFlow& continueFlow)
        : host_(host), state_(state), continue_(continueFlow) {}
    void setParts(Parts parts) { parts_ = std::move(parts); }
    // Whether there are results to show (a scene without them ends runs the old way).
    bool hasResults() const;

    // The run is over for good (its record, the quiet moment, runEnded), without the results.
    std::function<void()> closeRun;
    // The run is reported (achievements, boards, analytics); called once per run, when it is final.
    std::function<void()> reportRun;
    // A new run of mode after the scene reloads (Undefined: the menu).
    std::function<void(GameModel::GameMode)> restartGame;
    // How many first runs restart without the results.
    int32_t gameWithoutGameOverPopup = 3;

    // The square died (and is not coming back on its own).
    void show();
    // The run is over for good: report it and show the results of its mode.
    void showGameOverStats();
    // The first-runs rule applies: the menu was never reached through it, and the count is within the setting.
    bool firstRunsRuleApplies() const;

private:
    Task sequence();

    Component& host_;
    RunState& state_;
    ContinueFlow& continue_;
    Parts parts_;
};

}  // namespace zv
