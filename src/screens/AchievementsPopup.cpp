/*
 * Lists the achievements of the social service in a scrolling view, with a row and a standing for
 * each. show() drives it: buildRows() runs once, at the first showing, and refresh() rewrites the
 * standings at every showing, before the popup appears. Both rely on place k of rows_ standing for
 * place k of the factory's achievements, so that order must not change between showings. While the
 * popup is shown, update() follows the keyboard focus.
 */
#include "screens/AchievementsPopup.h"

#include "analytics/AnalyticsManager.h"
#include "audio/AudioManager.h"
#include "platform/core/Log.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/FieldReader.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/services/App.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiScrollView.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/UiText.h"
#include "screens/AchievementRow.h"
#include "screens/ListRows.h"
#include "social/SocialManager.h"

#include <string>

namespace zv {

ZV_REGISTER_COMPONENT(AchievementsPopup)

void AchievementsPopup::load(FieldReader& r) {
    Popup::load(r);
    r.readObject("backButton", backButton);
    r.readComponent("list", list);
    r.readComponent("countText", countText);
    r.read("rowTemplate", rowTemplate);
    r.readAtLeast("rowHeight", rowHeight, 1);
    r.readAtLeast("rowSpacing", rowSpacing, 0);
    r.readAtLeast("padding", padding, 0);
}

void AchievementsPopup::awake() {
    onButtonClick(backButton, [this] {
        if (!isShown()) return;
        AudioManager::oneShot("click");
        hide();
    });
    gameObject().setActive(false);
}

void AchievementsPopup::buildRows() {
    // Set before the checks below, so a build that finds no service or no list, or cannot make a
    // row, is not tried again at the next showing.
    built_ = true;
    auto* social = findService<SocialManager>();
    UiScrollView* view = list.get();
    if (!social || !view) {
        Log::warn("achievements screen: {} to list; the list stays empty", social ? "no list" : "no game services");
        return;
    }
    // The top of the next row. With the defaults the first two rows start at 16 and 228, which
    // leaves y at 440; the end object then sits at 440 - 16 = 424, the second row's bottom edge.
    float y = padding;
    for (const AchievementModel& m : social->achievementsFactory().achievements()) {
        auto* row = ListRows::make<AchievementRow>(gameObject().scene(), rowTemplate, &view->gameObject(),
                                                   "achievements screen", "AchievementRow");
        if (!row) return;
        // A row across the list's width (inside the padding), each below the one before.
        ListRows::place(row->gameObject(), y, padding, rowHeight);
        y += rowHeight + rowSpacing;
        row->setAchievement(m.id, m.nameKey, m.descriptionKey);
        rows_.emplace_back(row);
    }
    // The list reaches padding below the last row, so that it can scroll that far.
    GameObject* end = gameObject().scene().createObject("End", &view->gameObject());
    auto* endRect = end->addComponent<UiRect>();
    endRect->anchorMin = {0, 0};
    endRect->anchorMax = {1, 0};
    endRect->pivot = {0.5f, 0};
    endRect->anchoredPosition = {0, y - rowSpacing};
    endRect->sizeDelta = {0, padding};
    if (!rows_.empty())
        if (AchievementRow* first = rows_.front().get()) defaultButton = first->gameObject().handle();
}

void AchievementsPopup::update() {
    UiScrollView* view = list.get();
    UiButton* focused = UiSystem::focused();
    // Acts once per change of focus, so a list scrolled by hand is not pulled back to its focused
    // row. Focus outside the list is remembered too, so a return to the same row reveals it again.
    if (!isShown() || !view || !focused || !UiSystem::focusVisible() || focused == revealed_.get()) return;
    revealed_ = focused;
    if (focused->gameObject().parent() != &view->gameObject()) return;
    // The toolkit brings the row itself into view; the outline around it needs its own width more.
    const float reach = focused->focusWidth * 1.5f + 2;
    Gui::Rect r = focused->gameObject().getComponent<UiRect>()->rect();
    // With a focusWidth of 4 the reach is 8, so a row 196 high is revealed as an area 212 high.
    view->reveal({r.x, r.y - reach, r.w, r.h + 2 * reach});
}

void AchievementsPopup::refresh() {
    auto* social = findService<SocialManager>();
    if (!social) return;
    const auto& models = social->achievementsFactory().achievements();
    int done = 0;
    // Stops at the shorter list, since an interrupted build leaves fewer rows than achievements;
    // the total shown still counts the achievements.
    for (size_t k = 0; k < rows_.size() && k < models.size(); k++) {
        const SocialManager::Standing s = social->standingOf(models[k]);
        if (s.done) done++;
        if (AchievementRow* row = rows_[k].get()) row->setStanding(s.current, s.target, models[k].incremental, s.done);
    }
    if (UiText* t = countText.get())
        t->setKey("ACHIEVEMENTS_COUNT_TEXT", {std::to_string(done), std::to_string(models.size())});
}

void AchievementsPopup::show() {
    if (!built_) buildRows();
    refresh();
    if (UiScrollView* view = list.get()) view->setScrollOffset(0);
    if (auto* analytics = App::services().find<AnalyticsManager>()) analytics->handleOpenAchievementsEvent();
    Popup::show();
}

}  // namespace zv
