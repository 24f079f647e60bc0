#pragma once
// One slot of the missions screen: the mission's description, a bar and "n/target", its reward as one
// to three stars, and the claim button (enabled once the mission is complete); with no mission, the
// coming-soon face. Claiming runs the ceremony: the XP is added and the mission collected at once, then
// the stars fly to the level bar one after the other (each counts one XP there), the slot fades, and the
// next mission slides in when the last star has landed, or, when the claim raised the level, once the
// level-up pop-up has closed.
//
// Tests and the report know the slot as "mission_<k>" (k from 1; its text: the description), its count
// as "mission_<k>_progress" and its button as "claim_<k>" (its text "CLAIM", or "REWARD" while the
// mission is under way).

#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"

#include <cstdint>
#include <string>

namespace zv {

struct MissionModel;
class MissionView;
class UiImage;
class UiText;

class MissionSlot : public Component {
    ZV_COMPONENT(MissionSlot)
public:
    // Fields: descriptionText, progressText, rewardText (UiTexts), progressBar (a UiImage with a
    // horizontal fill), rewardButton, activeContainer, comingSoonContainer, starsContainer (objects),
    // starAnimationDelay (seconds between stars), starSize, starSpread (canvas units per unit of the
    // stars' arrangement), starColor, starImage (the star's picture; none: a dot of starColor),
    // slideDistance (how far the next mission slides in from).
    void load(FieldReader& r) override;
    void awake() override;

    // The slot belongs to view, as its k-th (from 1).
    void setView(MissionView& view, int k);
    // Shows mission (nullptr: the coming-soon face).
    void init(MissionModel* mission);
    // The claim button: through the claim lesson when one shows, else at once.
    void onClaimClick();

    // The mission shown, looked up again by its id (nullptr: none, or the catalogue no longer has it).
    MissionModel* missionModel() const;
    // A claim of this slot is under way (from the press until the next mission shows).

    Ref<UiText> descriptionText;
    Ref<UiImage> progressBar;
    Ref<UiText> progressText;
    ObjectHandle rewardButton;
    Ref<UiText> rewardText;
    ObjectHandle activeContainer;
    ObjectHandle comingSoonContainer;
    ObjectHandle starsContainer;
    float starAnimationDelay = 0.25f;
    float starSize = 56;
    float starSpread = 2.4f;
    Color starColor{1.0f, 0.82f, 0.4f, 1};
    std::string starImage;
    float slideDistance = 240;

private:
    // Adds the reward to the level bar, collects the mission and starts its stars.
    void claim();
    void paintStar(UiImage& img) const;
    void makeStars(int32_t count);
    void onStarCentered();
    void onStarFinished();
    void reShow();

    Ref<MissionView> view_;
    int index_ = 1;
    // By id, not by pointer: the catalogue may be loaded again (a cloud restore) while the screen lives.
    std::string missionId_;
    std::string nextMissionId_;
    int32_t starCount_ = 0;
    int32_t centeredStarCount_ = 0;
    int32_t finishedStarCount_ = 0;
    bool waitingForLevelUpFinish_ = false;
    bool claiming_ = false;
};

}  // namespace zv
