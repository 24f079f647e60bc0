#pragma once
// The achievements screen: every authored achievement in a scrolling list (the wheel, a drag, the
// arrow keys or the d-pad; the focused row is scrolled into view), with its name, description and
// standing, and how many are done. Opened from the title; back (the back key, the back button)
// closes it and the title answers again. Its rows are made from rowTemplate, one per achievement of the
// game services (SocialManager), the first time it shows, and refreshed at every showing.

#include "platform/scene/Handle.h"
#include "screens/Popup.h"

#include <string>
#include <vector>

namespace zv {

class AchievementRow;
class UiButton;
class UiScrollView;
class UiText;

class AchievementsPopup : public Popup {
    ZV_COMPONENT(AchievementsPopup)
public:
    // Fields: defaultButton, backButton (an object with a UiButton), list (the UiScrollView the rows go
    // in), countText (a UiText), rowTemplate (a template's name), rowHeight, rowSpacing, padding (around
    // the rows, inside the list; canvas units).
    void load(FieldReader& r) override;
    void awake() override;
    // A row the keys move the focus to is shown with its focus outline, which reaches past the row.
    void update() override;

    // Fills the list from the store and shows it from the top; the keyboard's focus on the first row.
    void show() override;

    ObjectHandle backButton;
    Ref<UiScrollView> list;
    Ref<UiText> countText;
    std::string rowTemplate = "AchievementRow";
    float rowHeight = 196;
    float rowSpacing = 16;
    float padding = 16;

    const std::vector<Ref<AchievementRow>>& rows() const { return rows_; }

private:
    void buildRows();
    void refresh();

    std::vector<Ref<AchievementRow>> rows_;
    Ref<UiButton> revealed_;
    bool built_ = false;
};

}  // namespace zv
