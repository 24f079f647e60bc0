/*
 * Keeps a copy of what one item looks like and turns its lock state, cost and the player's wallet
 * into visible layers and tints. Data comes in through setCharacterData, and setLocked then
 * decides which layers show. A tap goes out to the controller, which has to be given through
 * setController first; without one the tap just clicks.
 */
#include "customize/VisualItemSelector.h"

#include "customize/CustomizeCharacterController.h"
#include "looks/VisualCustomizationItemData.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/FieldReader.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Tween.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiImage.h"
#include "progress/DiamondsModel.h"
#include "screens/GameMenuController.h"

namespace zv {

ZV_REGISTER_COMPONENT(VisualItemSelector)

namespace {
// The unlock's pop: the tile grows by this much and settles back.
constexpr float UNLOCK_POP = 1.25f;
constexpr float UNLOCK_SECONDS = 0.35f;
}  // namespace

void VisualItemSelector::load(FieldReader& r) {
    r.readComponent("image", image);
    r.readObject("lockGameObject", lockGameObject);
    r.readComponent("lockViewImage", lockViewImage);
    r.readObject("highlight", highlight);
    r.readComponent("background", background);
    r.read("lockedColor", lockedColor);
    r.read("normalColor", normalColor);
    r.read("selectedColor", selectedColor);
}

void VisualItemSelector::awake() {
    if (auto* b = gameObject().getComponent<UiButton>()) b->onClick = [this] { onClick(); };
}

void VisualItemSelector::onClick() {
    GameMenuController::playClickSound();
    if (CustomizeCharacterController* c = controller_.get()) c->focusOnItem(*this);
}

// Changes this tile alone; whoever selects it must call unselect on the previous one.
void VisualItemSelector::select() {
    selected_ = true;
    if (GameObject* h = highlight.get()) h->setActive(true);
    if (UiImage* bg = background.get()) bg->color = selectedColor;
}

void VisualItemSelector::unselect() {
    selected_ = false;
    if (GameObject* h = highlight.get()) h->setActive(false);
    if (UiImage* bg = background.get()) bg->color = normalColor;
}

// Purely visual: the scale jumps to 1.25 and eases back to 1, while isLocked_ stays as it was. The
// lock itself goes through removeLock or setLocked.
void VisualItemSelector::unlock() {
    gameObject().transform().setLocalScale({UNLOCK_POP, UNLOCK_POP});
    Tween::scale(gameObject().handle(), {1, 1}, UNLOCK_SECONDS, Ease::outBack);
}

// Copies the item's values but leaves the lock layers alone, so setLocked or updateLock must
// follow for a changed rewardItem_ or cost_ to show.
void VisualItemSelector::setCharacterData(const VisualCustomizationItemData& data) {
    setId(data.getId());
    displayName_ = data.getName();
    sprite_ = data.getSprite();
    cost_ = data.getCost();
    rewardItem_ = data.rewardItem;
    lockView_ = data.lockView;
    if (UiImage* img = image.get()) img->image = sprite_;
    if (UiImage* lv = lockViewImage.get()) lv->image = lockView_;
}

void VisualItemSelector::setController(CustomizeCharacterController& controller) { controller_ = Ref(&controller); }

void VisualItemSelector::setLocked(bool locked) {
    isLocked_ = locked;
    updateLock();
}

void VisualItemSelector::removeLock() { setLocked(false); }

void VisualItemSelector::updateMaterial() {
    DiamondsModel* wallet = findService<DiamondsModel>();
    // Without a wallet service a locked tile counts as unaffordable and goes grey; an unlocked one
    // stays white whatever its cost.
    greyed_ = isLocked_ && !(wallet && wallet->haveDiamonds(cost_));
    if (UiImage* img = image.get()) img->color = greyed_ ? lockedColor : Color::white();
}

void VisualItemSelector::updateLock() {
    updateMaterial();
    // A locked reward item shows its lock picture and hides both padlock and item picture; any
    // other locked item shows padlock and picture together.
    const bool behindLockView = isLocked_ && rewardItem_;
    if (GameObject* lock = lockGameObject.get()) lock->setActive(isLocked_ && !rewardItem_);
    if (UiImage* lv = lockViewImage.get()) lv->gameObject().setActive(behindLockView);
    if (UiImage* img = image.get()) img->gameObject().setActive(!behindLockView);
}

}  // namespace zv
