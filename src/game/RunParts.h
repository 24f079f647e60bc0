#pragma once
// The scene's objects a run commands, set in the scene on the run's object: the square, the title, the
// score and time models and the score counter, the flash, the wallet, the skills, the continue offer,
// the boost's speed lines, and the pop-ups the run opens (pause, exit question, rating prompt).

#include "platform/scene/Handle.h"

namespace zv {

class ContinueGameController;
class DiamondsModel;
class FieldReader;
class FlashBang;
class ParticleSystem;
class PauseGamePopup;
class QuestionPopup;
class RateUsPopup;
class ScoreCounterView;
class ScoreModel;
class SkillsModel;
class SquareController;
class TimeModel;
class TitleController;

struct RunParts {
    Ref<SquareController> square;
    Ref<TitleController> menuController;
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
    Ref<RateUsPopup> rateUsPopup;
    ObjectHandle squareGameObject;
    ObjectHandle cameraGameObject;

    // Reads the parts from the run's fields of the same names.
    void load(FieldReader& r);
};

}  // namespace zv
