/*
 * Runs one checkpoint line of a time-attack track. setLine gives it its number and best time;
 * update then shows it faint while the square is before it, and on arrival takes the split once,
 * colours it and hands the time to the TimeModel on the run object. After that the reached flag
 * keeps the result on screen unchanged.
 */
#include "scoring/TimeCheckpoint.h"

#include "scoring/TimeModel.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/FieldReader.h"
#include "platform/scene/GameObject.h"
#include "platform/graphics/ParticleSystem.h"
#include "platform/graphics/SpriteRenderer.h"
#include "platform/graphics/TextRenderer.h"
#include "run/RunContext.h"

#include <cmath>

namespace zv {

ZV_REGISTER_COMPONENT(TimeCheckpoint)

namespace {
constexpr float FAINT = 64.0f / 255.0f;
const Color GREEN{20 / 255.0f, 180 / 255.0f, 40 / 255.0f, 1};
const Color RED{1, 0, 0, 1};
}  // namespace

bool TimeCheckpoint::isMainLine(int32_t n) {
    for (int32_t m : mainCheckpointLines)
        if (m == n) return true;
    return false;
}

void TimeCheckpoint::load(FieldReader& r) {
    r.readObject("textGameObject", textGameObject);
    r.readObject("lineGameObject", lineGameObject);
    r.readComponent("particles", particles);
}

void TimeCheckpoint::awake() {
    if (GameObject* t = textGameObject.get()) textMesh = t->getComponent<TextRenderer>();
    if (GameObject* l = lineGameObject.get()) line = l->getComponent<SpriteRenderer>();
}

void TimeCheckpoint::setLine(int32_t number, float bestTime) {
    lineNumber = number;
    record = bestTime;
    // Formatted once here, so update can show it frame after frame without building it again.
    recordText = GameModel::formatTimer(record);
    isMainCheckpoint = isMainLine(number);
}

void TimeCheckpoint::update() {
    RunContext* game = findService<RunContext>();
    if (!game) return;
    bool ahead = game->getCurrentLine() < lineNumber;
    if (SpriteRenderer* l = line.get()) l->setColor(Color{1, 1, 1, ahead ? FAINT : 1.0f});
    TextRenderer* text = textMesh.get();
    if (ahead) {
        if (text) {
            // A record of 0 stands for no best time yet, so the running timer is shown instead.
            text->text = record != 0 ? recordText : GameModel::formatTimer(game->getRunTimer());
            text->setColor(game->getCurrentPalette().foreground.withAlpha(FAINT));
        }
        return;
    }
    // A fall into this line is no arrival: no split is taken once the run is over.
    if (reached || game->isGameOver()) return;
    if (ParticleSystem* p = particles.get()) p->play();
    // Set before the split is worked out, so later frames return above and neither replay the
    // particles nor store a later time.
    reached = true;
    float t = game->getRunTimer();
    TimeModel* times = game->runObject().getComponent<TimeModel>();
    if (record != 0) {
        // Negative means faster: a record of 12.5 reached at 12.0 gives -0.5. The sign is written
        // by hand below, hence the absolute value.
        float d = t - record;
        if (d < 0) {
            if (text) {
                text->text = "-" + GameModel::formatTimerShort(std::abs(d));
                text->setColor(GREEN);
            }
            // The stored best is replaced only on this faster branch or when there was none; a tie
            // or a slower time leaves it. The record field keeps the old best that the split was
            // measured against.
            if (times) times->setTimeRecord(lineNumber, t);
        } else if (text) {
            // A tie (common with a fixed step) reads as no time lost, not as "+-".
            text->text = "+" + (d == 0 ? std::string("00.00") : GameModel::formatTimerShort(d));
            text->setColor(RED);
        }
    } else {
        if (text) {
            text->text = GameModel::formatTimerShort(t);
            text->setColor(GREEN);
        }
        if (times) times->setTimeRecord(lineNumber, t);
    }
    // Main checkpoints keep this run's time even when it is slower than the best.
    if (isMainCheckpoint && times) times->setTimeForMainCheckpoint(lineNumber, t);
}

}  // namespace zv
