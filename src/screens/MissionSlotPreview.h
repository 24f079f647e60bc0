#pragma once
// A small read-only view of one active mission (the pause screen's): its description and how far it
// stands, a bar and "n/target"; an empty slot shows its coming-soon face. Tests and the report know it
// as "mission_preview_<k>" (k from 1) and its count as "mission_preview_<k>_progress".

#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"

namespace zv {

struct MissionModel;
class UiImage;
class UiText;

class MissionSlotPreview : public Component {
    ZV_COMPONENT(MissionSlotPreview)
public:
    // Fields: descriptionText, progressText (UiTexts), progressBar (a UiImage with a horizontal fill),
    // activeContainer, comingSoonContainer (the two faces).
    void load(FieldReader& r) override;

    // Shows mission (nullptr: the coming-soon face) as the k-th slot (from 1).
    void init(const MissionModel* mission, int k);

    // The description, the bar and the count of mission: shared with the missions screen's slots.
    static void showProgress(const MissionModel& mission, UiText* description, UiImage* bar, UiText* count);

    Ref<UiText> descriptionText;
    Ref<UiImage> progressBar;
    Ref<UiText> progressText;
    ObjectHandle activeContainer;
    ObjectHandle comingSoonContainer;
};

}  // namespace zv
