#pragma once
// The customise screen: three tabs (characters, helmet looks, trails), each a strip of tiles over its
// catalogue; a preview of the square in the chosen character, helmet and trail; and the buy button. A
// tap on an unlocked tile equips it; on a locked one it offers the price, and the buy button pays it
// from the wallet. A full screen of the menu: the back key (or its back button) returns to the title.
//
// Only the open tab's strip is shown. The screen journals itself as "customize".

#include "platform/core/Math.h"
#include "platform/scene/Handle.h"
#include "screens/BackViewBehaviour.h"

#include <map>
#include <string>

namespace zv {

class CharacterList;
class CustomizeCharacterButton;
class ShieldList;
class TrailList;
class UiImage;
class UiText;
class VisualCustomizationModelInterface;
class VisualItemList;
class VisualItemSelector;

class CustomizeCharacterController : public BackViewBehaviour {
    ZV_COMPONENT(CustomizeCharacterController)
public:
    static constexpr const char* PREF_STATE = "state";
    static constexpr int STATE_HIDDEN = 0;
    static constexpr int STATE_CHARACTER_SELECTION = 1;
    static constexpr int STATE_SHIELD_SELECTION = 2;
    static constexpr int STATE_TRAIL_SELECTION = 3;

    // Fields: characterList, shieldList, trailList (the strips), characterNameText, button (the buy
    // button), charactersTab, shieldButton, trailsTab (the tab buttons), charactersMark, shieldsMark,
    // trailsMark (the tabs' notice marks), previewCharacter, ufoSpecialReward (the preview and the mystery
    // picture shown instead of it), previewCharacterImage, previewShieldImage, previewTrailImage,
    // backButton, walletText, previewScale (canvas units per unit of a picture's own size), helmetRaise
    // (the helmet's centre above the character's, in character heights), trailOffset (the trail
    // picture's centre left of and below the character's, in character sizes), randomKey (the random
    // tile's name).
    void load(FieldReader& r) override;
    void awake() override;
    void update() override;
    // A screen still open when its scene goes is journaled as gone.
    void onDestroy() override;

    // --- the tabs; the first also opens the screen ---
    void showCharacterSelection();
    void showShieldSelection();
    void showTrailSelection();
    void open() override { showCharacterSelection(); }

    // Highlights the tile, names it, offers its price or equips it, and updates the preview.
    void focusOnItem(VisualItemSelector& selector);
    void focusOnCurrentItem();
    void centerOnCurrentItem();
    // The buy button: pays for the highlighted item and unlocks it, when the wallet can.
    void buttonClick();
    void updateCurrentSelectors();
    void hideCharacterCustomization();
    // Back to the title.
    void onBackButtonHandler() override;

    int state() const { return state_; }
    bool isShown() const { return state_ != STATE_HIDDEN; }
    // The open tab's strip, or nullptr while hidden.
    VisualItemList* currentList();

    Ref<CharacterList> characterList;
    Ref<ShieldList> shieldList;
    Ref<TrailList> trailList;
    Ref<UiText> characterNameText;
    Ref<CustomizeCharacterButton> button;
    ObjectHandle charactersTab;
    ObjectHandle shieldButton;
    ObjectHandle trailsTab;
    ObjectHandle charactersMark;
    ObjectHandle shieldsMark;
    ObjectHandle trailsMark;
    ObjectHandle previewCharacter;
    ObjectHandle ufoSpecialReward;
    Ref<UiImage> previewCharacterImage;
    Ref<UiImage> previewShieldImage;
    Ref<UiImage> previewTrailImage;
    ObjectHandle backButton;
    Ref<UiText> walletText;
    float previewScale = 1.7f;
    float helmetRaise = 0.5f;
    Vec2 trailOffset{0.45f, 0.45f};
    std::string randomKey = "CUSTOMIZE_RANDOM_TEXT";

private:
    void openTab(int state);
    VisualCustomizationModelInterface* currentModel();
    VisualCustomizationModelInterface* modelOf(int state);
    VisualItemList* listOf(int state);
    void showStrip(int state);
    void updatePreview();
    void showMystery(const std::string& lockView);
    // The shield durability the player's helmet skill gives (0: no helmet, so no helmet tab).
    int shieldDurability();
    void setShown(bool shown);
    // A picture's own size in canvas units (an SVG's root size is its size on an output 960 pixels
    // high); none (0 x 0) for a picture without one or unreadable. Read once per picture.
    Vec2 naturalSize(const std::string& picture);

    int state_ = STATE_HIDDEN;
    bool journaled_ = false;
    std::map<std::string, Vec2> sizes_;
    Ref<VisualItemSelector> focusNext_;
};

}  // namespace zv
