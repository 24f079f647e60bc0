#pragma once
// One row of the achievements list: the name, the description, and how far it stands: a bar and
// "n / target" for an incremental achievement, the done mark (and the row in the highlight) once done.
// Tests and the report know the row as "achievement_<id>" (its text: the name) and its standing as
// "achievement_<id>_progress".

#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"

#include <cstdint>
#include <string>

namespace zv {

class UiImage;
class UiText;

class AchievementRow : public Component {
    ZV_COMPONENT(AchievementRow)
public:
    // Fields: nameText, descriptionText, statusText (objects with a UiText), bar (the bar's object),
    // barFill (a UiImage filled horizontally), doneMark (an object shown once done), colorDone, colorNormal
    // (the name's and the status's colours).
    void load(FieldReader& r) override;

    // The row stands for this achievement: its id (for the names) and the keys of its texts.
    void setAchievement(const std::string& id, const std::string& nameKey, const std::string& descriptionKey);
    // How far it stands: current of target; incremental rows show the bar and the count.
    void setStanding(int32_t current, int32_t target, bool incremental, bool done);

    Ref<UiText> nameText;
    Ref<UiText> descriptionText;
    Ref<UiText> statusText;
    ObjectHandle bar;
    Ref<UiImage> barFill;
    ObjectHandle doneMark;
    Color colorDone{1.0f, 0.82f, 0.4f, 1};
    Color colorNormal = Color::white();
};

}  // namespace zv
