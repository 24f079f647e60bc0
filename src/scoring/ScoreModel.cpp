/*
 * Holds the run's score beside a check value and raises the best score of Normal and Hard as
 * points come in. Changes to the score go through setScore, which keeps the pair in step, and
 * reads through getScore, which repairs a mismatch. Best scores are loaded from Prefs when first
 * asked for and written back as soon as they are beaten.
 */
#include "scoring/ScoreModel.h"

#include "platform/scene/ComponentRegistry.h"
#include "platform/core/Log.h"
#include "platform/scene/Scene.h"
#include "progress/Prefs.h"

namespace zv {

ZV_REGISTER_COMPONENT(ScoreModel)



void ScoreModel::awake() {
    gameObject().scene().addService(*this);
    setScore(0);
}

void ScoreModel::setScore(int32_t s) {
    score_ = s;
    // XOR with the same key undoes itself, so guard_ alone can give the score back: if score_ is 5
    // and turns into 900 by another route, getScore restores 5.
    guard_ = static_cast<uint32_t>(s) ^ GUARD_KEY;
}

int32_t ScoreModel::getScore() const {
    // A score that disagrees with its check value was changed behind the game's back.
    if ((static_cast<uint32_t>(score_) ^ GUARD_KEY) != guard_) {
        Log::warn("score: the score was changed outside the game; keeping the checked value");
        const_cast<ScoreModel*>(this)->score_ = static_cast<int32_t>(guard_ ^ GUARD_KEY);
    }
    return score_;
}

void ScoreModel::addScore(int32_t amount) {
    // Adding to getScore() rather than score_ repairs a mismatch first; otherwise setScore would
    // make a new check value for the wrong score.
    setScore(getScore() + amount);
    GameModel::GameMode mode = GameModel::gameMode;
    // Only a higher score is saved: with a best of 40, reaching 40 writes nothing and 41 does.
    if ((mode == GameModel::GameMode::Hard || mode == GameModel::GameMode::Normal) && getHighscore(mode) < score_)
        setHighscore(score_, mode);
}

int32_t ScoreModel::getHighscore(GameModel::GameMode mode) {
    if (mode == GameModel::GameMode::Hard) return getHardHighscore();
    if (mode == GameModel::GameMode::Normal) return getNormalHighscore();
    return 0;
}

void ScoreModel::setHighscore(int32_t score, GameModel::GameMode mode) {
    if (mode == GameModel::GameMode::Hard) highscoreHard_ = score;
    if (mode == GameModel::GameMode::Normal) highscoreNormal_ = score;
    saveHighscore(score, mode);
}

int32_t ScoreModel::getNormalHighscore() {
    // An empty optional means not loaded yet, which a stored best of 0 could not express.
    if (!highscoreNormal_) highscoreNormal_ = loadHighscore(GameModel::GameMode::Normal);
    return *highscoreNormal_;
}

int32_t ScoreModel::getHardHighscore() {
    if (!highscoreHard_) highscoreHard_ = loadHighscore(GameModel::GameMode::Hard);
    return *highscoreHard_;
}

void ScoreModel::saveHighscore(int32_t score, GameModel::GameMode mode) {
    Prefs::saveHighscore(static_cast<int>(mode), score);
}

int32_t ScoreModel::loadHighscore(GameModel::GameMode mode) { return Prefs::loadHighscore(static_cast<int>(mode)); }

}  // namespace zv
