/*
 * Recolours the best-score line and its label from the current palette in update, with an opacity
 * that tells whether the run has reached the best score. The score comes from the ScoreModel
 * service; without a RunContext the colours are left alone.
 */
#include "scoring/HighscoreMark.h"

#include "scoring/ScoreModel.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/FieldReader.h"
#include "platform/scene/GameObject.h"
#include "platform/graphics/SpriteRenderer.h"
#include "platform/graphics/TextRenderer.h"
#include "run/RunContext.h"

namespace zv {

ZV_REGISTER_COMPONENT(HighscoreMark)

void HighscoreMark::load(FieldReader& r) {
    r.readObject("textGameObject", textGameObject);
    r.readObject("lineGameObject", lineGameObject);
    r.readComponent("textMesh", textMesh);
}

void HighscoreMark::awake() {
    if (GameObject* t = textGameObject.get()) text = t->getComponent<TextRenderer>();
    if (GameObject* l = lineGameObject.get()) line = l->getComponent<SpriteRenderer>();
    // A textMesh set in the scene data wins; otherwise setTest writes to the label found above.
    if (!textMesh) textMesh = text;
}

void HighscoreMark::setTest(const std::string& newText) {
    if (TextRenderer* t = textMesh.get()) t->text = newText;
}

void HighscoreMark::update() {
    RunContext* game = findService<RunContext>();
    if (!game) return;
    ScoreModel* scoreModel = findService<ScoreModel>();
    // A tie counts: with a best of 40, the mark is faint at 39 and bright at 40. Without a
    // ScoreModel it stays faint.
    bool h = scoreModel && scoreModel->isHighscore();
    Color fg = game->getCurrentPalette().foreground;
    if (TextRenderer* t = text.get()) t->setColor(fg.withAlpha(h ? 1.0f : 64.0f / 255.0f));
    if (SpriteRenderer* l = line.get()) l->setColor(fg.withAlpha(h ? 128.0f / 255.0f : 64.0f / 255.0f));
}

}  // namespace zv
