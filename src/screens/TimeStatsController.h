#pragma once
// The results of a time-attack run: how far it went, its total time, and for each main checkpoint line
// this run's time beside the best ever reached there, highlighted where this run set or matched the
// best. Retry starts a new time-attack run, menu (and the back key) goes back to the title; both reload
// the scene. Filled from the run and its TimeModel each time it shows.
//
// Its rows are the TimeStatsCheckpoint components below it, in hierarchy order, one per main checkpoint
// line (TimeCheckpoint::mainCheckpointLines) in that order; rows beyond those lines stay hidden.

#include "platform/core/Math.h"
#include "platform/scene/Handle.h"
#include "run/GameModel.h"
#include "screens/Popup.h"

#include <string>
#include <vector>

namespace zv {

class TimeModel;
class TimeStatsCheckpoint;
class UiText;

class TimeStatsController : public Popup {
    ZV_COMPONENT(TimeStatsController)
public:
    // Fields: defaultButton, retryButton, menuButton (objects with a UiButton), distanceText, timeText
    // (UiTexts), timeModel (the run's TimeModel), distanceKey (its text: {0} colorNormal as "#RRGGBB",
    // {1} the line reached), bestKey (a best time's text, {0} the time), colorPositive, colorNormal.
    void load(FieldReader& r) override;
    void awake() override;

    // Fills the results from the run that just ended and shows them. Call once the run is over.
    void show() override;
    // The back key: back to the title.
    void onBackButtonHandler() override { backToMenu(); }
    // A new run in the same mode.
    void restartGame();
    void backToMenu();

    ObjectHandle retryButton;
    ObjectHandle menuButton;
    Ref<UiText> distanceText;
    Ref<UiText> timeText;
    Ref<TimeModel> timeModel;
    std::string distanceKey = "TIME_STATS_DISTANCE";
    std::string bestKey = "TIME_STATS_BEST_TIME";
    // A time that set or matched the best; the other reached times and the distance's figure.
    Color colorPositive{1.0f, 0.82f, 0.4f, 1};
    Color colorNormal = Color::white();

    // The rows, in the order of the main checkpoint lines.
    const std::vector<Ref<TimeStatsCheckpoint>>& checkpoints() const { return checkpoints_; }

private:
    std::vector<Ref<TimeStatsCheckpoint>> checkpoints_;
};

}  // namespace zv
