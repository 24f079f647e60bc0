/*
 * Fills the struct's handles from the run object's scene fields, so that the run's code reaches
 * the objects it commands through one struct.
 */
#include "game/RunParts.h"

#include "effects/FlashBang.h"
#include "hud/ScoreCounterView.h"
#include "platform/graphics/ParticleSystem.h"
#include "platform/scene/FieldReader.h"
#include "progress/DiamondsModel.h"
#include "scoring/ScoreModel.h"
#include "scoring/TimeModel.h"
#include "game/ContinueGameController.h"
#include "screens/NormalStatsController.h"
#include "screens/PauseGamePopup.h"
#include "screens/QuestionPopup.h"
#include "menu/MainMenuController.h"
#include "skills/SkillsModel.h"
#include "square/SquareController.h"

namespace zv {

// The strings are the field names in the scene's data: renaming a member must leave its string
// alone unless the scene changes with it.
void RunParts::load(FieldReader& r) {
    r.readComponent("square", square);
    r.readComponent("menuController", menuController);
    r.readComponent("scoreModel", scoreModel);
    r.readComponent("timeModel", timeModel);
    r.readComponent("scoreCounter", scoreCounter);
    r.readComponent("flashBang", flashBang);
    r.readComponent("diamondsModel", diamondsModel);
    r.readComponent("skillsModel", skillsModel);
    r.readComponent("continueGameController", continueGameController);
    r.readComponent("speedParticles", speedParticles);
    r.readComponent("pausePopup", pausePopup);
    r.readComponent("exitQuestion", exitQuestion);
    r.readComponent("normalStatsController", normalStatsController);
    // Kept as a whole object, whose Popup is looked up when it is needed, as GameOverController
    // does with its timeStats. The square and the camera below are also read as objects.
    r.readObject("timeStatsController", timeStatsController);
    r.readObject("squareGameObject", squareGameObject);
    r.readObject("cameraGameObject", cameraGameObject);
}

}  // namespace zv
