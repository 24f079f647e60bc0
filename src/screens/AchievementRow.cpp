/*
 * Fills one row of an achievements list. setAchievement gives the row its texts and the names of
 * its UI rectangles, while setStanding shows how far the player has come through colour, status
 * text, bar and done mark. The two write to different properties, so the standing can be refreshed
 * alone. Widgets that are absent are skipped.
 */
#include "screens/AchievementRow.h"

#include "platform/core/Localisation.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/FieldReader.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiText.h"

namespace zv {

ZV_REGISTER_COMPONENT(AchievementRow)

void AchievementRow::load(FieldReader& r) {
    r.readComponent("nameText", nameText);
    r.readComponent("descriptionText", descriptionText);
    r.readComponent("statusText", statusText);
    r.readObject("bar", bar);
    r.readComponent("barFill", barFill);
    r.readObject("doneMark", doneMark);
    r.read("colorDone", colorDone);
    r.read("colorNormal", colorNormal);
}

void AchievementRow::setAchievement(const std::string& id, const std::string& nameKey, const std::string& descriptionKey) {
    // The id goes into the name to tell rows apart: an id of "x" gives "achievement_x" here and
    // "achievement_x_progress" for the status text.
    if (auto* rect = gameObject().getComponent<UiRect>()) rect->uiName = "achievement_" + id;
    if (UiText* t = nameText.get()) t->setKey(nameKey);
    if (UiText* t = descriptionText.get()) t->setKey(descriptionKey);
    if (UiText* t = statusText.get())
        if (auto* rect = t->gameObject().getComponent<UiRect>()) rect->uiName = "achievement_" + id + "_progress";
}

void AchievementRow::setStanding(int32_t current, int32_t target, bool incremental, bool done) {
    const Color color = done ? colorDone : colorNormal;
    if (UiText* t = nameText.get()) t->color = color;
    if (UiText* t = statusText.get()) {
        t->color = color;
        // Done is tested first, so a finished achievement that counts steps shows the done text
        // instead of its numbers.
        if (done) t->setKey("ACHIEVEMENTS_DONE_TEXT");
        else if (incremental) t->setKey("ACHIEVEMENTS_PROGRESS_TEXT", {std::to_string(current), std::to_string(target)});
        else t->setText("");
    }
    // A bar for what is counted in steps; a single feat is done or not.
    if (GameObject* b = bar.get()) b->setActive(incremental);
    if (UiImage* fill = barFill.get()) {
        // 3 of 10 fills 0.3 of the bar. The cast keeps the fraction that integer division would
        // drop, and a target of 0 or less gives an empty bar instead of a division by zero.
        fill->setFillAmount(target > 0 ? static_cast<float>(current) / static_cast<float>(target) : 0.0f);
        fill->color = done ? colorDone : colorNormal;
    }
    if (GameObject* mark = doneMark.get()) mark->setActive(done);
}

}  // namespace zv
