#pragma once
// One tile of a customise strip: an item's picture, and how it stands for the player: unlocked, locked
// with a padlock (greyed while the wallet cannot pay for it), or a reward-only item locked behind its
// own lock picture. A tap (or Enter on the focused tile) plays the click and focuses it on the screen.
//
// A tile keeps what it shows of its item (id, name, picture, cost, lock picture), not the item itself.

#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"

#include <cstdint>
#include <string>

namespace zv {

class CustomizeCharacterController;
class UiImage;
struct VisualCustomizationItemData;

class VisualItemSelector : public Component {
    ZV_COMPONENT(VisualItemSelector)
public:
    // Fields: image (the item's picture), lockGameObject (the padlock), lockViewImage (a reward-only
    // item's lock picture), highlight (shown while selected), background (the tile's own image),
    // lockedColor (the picture's tint while the wallet cannot pay), normalColor, selectedColor (the
    // background's).
    void load(FieldReader& r) override;
    void awake() override;

    void onClick();
    void select();
    void unselect();
    bool isSelected() const { return selected_; }
    // The unlock's little show: the tile pops.
    void unlock();
    // Takes what the tile shows from an item of a catalogue.
    void setCharacterData(const VisualCustomizationItemData& data);
    void setController(CustomizeCharacterController& controller);
    // Marks the tile unlocked and updates its look.
    void removeLock();
    // The picture's tint alone: grey while locked and more than the wallet holds.
    void updateMaterial();
    // The whole lock look: padlock, lock picture, tint.
    void updateLock();

    int32_t getId() const { return id_; }
    void setId(int32_t characterId) { id_ = characterId; }
    const std::string& getName() const { return displayName_; }
    int32_t getCost() const { return cost_; }
    bool isRewardItem() const { return rewardItem_; }
    const std::string& getSprite() const { return sprite_; }
    const std::string& getLockView() const { return lockView_; }
    bool isLocked() const { return isLocked_; }
    void setLocked(bool locked);
    // True while the tile shows the grey of an item the wallet cannot pay for.
    bool isGreyed() const { return greyed_; }

    Ref<UiImage> image;
    ObjectHandle lockGameObject;
    Ref<UiImage> lockViewImage;
    ObjectHandle highlight;
    Ref<UiImage> background;
    Color lockedColor{0.55f, 0.56f, 0.6f, 0.55f};
    Color normalColor{0.18f, 0.23f, 0.35f, 1};
    Color selectedColor{0.27f, 0.33f, 0.49f, 1};

private:
    Ref<CustomizeCharacterController> controller_;
    int32_t id_ = 0;
    std::string displayName_;
    std::string sprite_;
    std::string lockView_;
    int32_t cost_ = 0;
    bool rewardItem_ = false;
    bool isLocked_ = false;
    bool selected_ = false;
    bool greyed_ = false;
};

}  // namespace zv
