#pragma once
// The score of a Normal or Hard run (one point per line) and the best score of each of those modes.
// The score is kept with a check value, so that editing it in memory is noticed and undone.

#include "platform/scene/Component.h"
#include "run/GameModel.h"

#include <cstdint>
#include <optional>

namespace zv {

class ScoreModel : public Component {
    ZV_COMPONENT(ScoreModel)
public:

    void awake() override;

    int32_t getScore() const;
    void addScore(int32_t amount);
    int32_t getHighscore(GameModel::GameMode mode);
    int32_t getHighscore() { return getHighscore(GameModel::gameMode); }
    bool isHighscore() { return getScore() >= getHighscore(); }
    void setHighscore(int32_t score, GameModel::GameMode mode);
    int32_t getNormalHighscore();
    int32_t getHardHighscore();
    static void saveHighscore(int32_t score, GameModel::GameMode mode);
    static int32_t loadHighscore(GameModel::GameMode mode);

private:
    static constexpr uint32_t GUARD_KEY = 0x5A17C3E9u;
    void setScore(int32_t s);

    int32_t score_ = 0;
    uint32_t guard_ = GUARD_KEY;
    std::optional<int32_t> highscoreNormal_;
    std::optional<int32_t> highscoreHard_;
};

}  // namespace zv
