#pragma once
// The scene's objects a run commands, set in the scene on the run's object: the square, the title, the
// score and time models and the score counter, the flash, the wallet, the skills, the continue offer,
// the boost's speed lines, and the pop-ups the run opens (pause, exit question, results).

#include "platform/scene/Handle.h"

namespace zv {

class ContinueGameController;
class DiamondsModel;
class FieldReader;
class FlashBang;
class ParticleSystem;
class NormalStatsController;
class PauseGamePopup;
class QuestionPopup;
class ScoreCounterView;
class ScoreModel;
class SkillsModel;
class SquareController;
class TimeModel;
class MainMenuController;

struct RunParts {
    Ref<SquareController> square;
    Ref<MainMenuController> menuController;
    Ref<ScoreModel> scoreModel;
    Ref<TimeModel> timeModel;
    Ref<ScoreCounterView> scoreCounter;
    Ref<FlashBang> flashBang;
    Ref<DiamondsModel> diamondsModel;
    Ref<SkillsModel> skillsModel;
    Ref<ContinueGameController> continueGameController;
    Ref<ParticleSystem> speedParticles;
    Ref<PauseGamePopup> pausePopup;
    Ref<QuestionPopup> exitQuestion;
    // The results: Normal and Hard, and TimeAttack's.
    Ref<NormalStatsController> normalStatsController;
    ObjectHandle timeStatsController;  // an object with a Popup
    ObjectHandle squareGameObject;
    ObjectHandle cameraGameObject;

    // Reads the parts from the run's fields of the same names.
    void load(FieldReader& r);
};

}  // namespace zv
