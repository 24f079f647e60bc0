/*
 * Runs the customise screen: three tabs, each with a strip of tiles and a catalogue, and one
 * shared preview, price button and name. state_ says which tab is open, and currentList and
 * currentModel follow it. Opening a tab and buying an item both end in focusOnItem, which wears an
 * unlocked item, sets the buy button for a locked one and redraws the preview. The screen's object
 * is inactive while closed, and showCharacterSelection is the way in, as the other two tabs open
 * only on a shown screen.
 */
#include "customize/CustomizeCharacterController.h"

#include "analytics/AnalyticsManager.h"
#include "audio/AudioManager.h"
#include "customize/CharacterList.h"
#include "customize/CustomizeCharacterButton.h"
#include "customize/ShieldList.h"
#include "customize/TrailList.h"
#include "customize/VisualItemSelector.h"
#include "looks/VisualCustomizationModelInterface.h"
#include "platform/core/Assets.h"
#include "platform/core/Json.h"
#include "platform/core/Localisation.h"
#include "platform/core/ScreenJournal.h"
#include "platform/input/Input.h"
#include "platform/render/Gui.h"
#include "platform/render/SvgPicture.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/FieldReader.h"
#include "platform/scene/GameObject.h"
#include "platform/services/App.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/UiText.h"
#include "progress/DiamondsModel.h"
#include "screens/GameMenuController.h"
#include "skills/SkillsModel.h"
#include "notices/Notifications.h"

namespace zv {

ZV_REGISTER_COMPONENT(CustomizeCharacterController)

namespace {
// The preview shows pictures at their natural size times this.
constexpr float PREVIEW_ENLARGE = 1.4f;

// A handle with no object is passed over, so callers needn't check the scene's optional parts.
void setActive(const ObjectHandle& h, bool active) {
    if (GameObject* o = h.get()) o->setActive(active);
}

UiButton* buttonOf(const ObjectHandle& h) {
    GameObject* o = h.get();
    return o ? o->getComponent<UiButton>() : nullptr;
}
}  // namespace

// Measures each picture once and keeps the result by name, since the preview asks again at every
// change of tile. An empty name gives a zero size and isn't stored.
Vec2 CustomizeCharacterController::naturalSize(const std::string& picture) {
    if (picture.empty()) return {};
    if (auto it = sizes_.find(picture); it != sizes_.end()) return it->second;
    Vec2 size{};
    SvgPicture::canvasSize(picture, size.x, size.y);
    sizes_.emplace(picture, size);
    return size;
}

void CustomizeCharacterController::load(FieldReader& r) {
    r.readComponent("characterList", characterList);
    r.readComponent("shieldList", shieldList);
    r.readComponent("trailList", trailList);
    r.readComponent("characterNameText", characterNameText);
    r.readComponent("button", button);
    r.readObject("charactersTab", charactersTab);
    r.readObject("shieldButton", shieldButton);
    r.readObject("trailsTab", trailsTab);
    r.readObject("charactersMark", charactersMark);
    r.readObject("shieldsMark", shieldsMark);
    r.readObject("trailsMark", trailsMark);
    r.readObject("previewCharacter", previewCharacter);
    r.readObject("ufoSpecialReward", ufoSpecialReward);
    r.readComponent("previewCharacterImage", previewCharacterImage);
    r.readComponent("previewShieldImage", previewShieldImage);
    r.readComponent("previewTrailImage", previewTrailImage);
    r.readObject("backButton", backButton);
    r.readComponent("walletText", walletText);
    r.readAtLeast("previewScale", previewScale, 0.01f);
    r.read("helmetRaise", helmetRaise);
    r.read("trailOffset", trailOffset);
    // The localisation key of the name shown for the random tile (id -1), used in place of the
    // tile's own name.
    r.read("randomKey", randomKey);
}

void CustomizeCharacterController::awake() {
    if (UiButton* b = buttonOf(charactersTab)) b->onClick = [this] { showCharacterSelection(); };
    if (UiButton* b = buttonOf(shieldButton)) b->onClick = [this] { showShieldSelection(); };
    if (UiButton* b = buttonOf(trailsTab)) b->onClick = [this] { showTrailSelection(); };
    if (UiButton* b = buttonOf(backButton)) b->onClick = [this] { onBackButtonHandler(); };
    if (CustomizeCharacterButton* buy = button.get())
        if (UiButton* b = buy->button.get()) b->onClick = [this] { buttonClick(); };
    // Loops like this one need the three tab states to be consecutive numbers, characters first
    // and trails last.
    for (int s = STATE_CHARACTER_SELECTION; s <= STATE_TRAIL_SELECTION; s++)
        if (VisualItemList* list = listOf(s)) list->setController(*this);
    // Switched off last, once the buttons and strips are wired; the screen then waits closed until
    // showCharacterSelection activates it.
    gameObject().setActive(false);
}

// A screen destroyed while open still gets its closing entry in the journal; for a closed one
// setShown does nothing.
void CustomizeCharacterController::onDestroy() { setShown(false); }

void CustomizeCharacterController::update() {
    // A strip built in the frame its tab opened is drawn from the next one: the focus waits for it.
    if (VisualItemSelector* s = focusNext_.get())
        if (auto* b = s->gameObject().getComponent<UiButton>()) UiSystem::setFocus(b, !Input::pointerLastUsed());
    // Dropped whether or not it could be used, so the focus is given once and doesn't pull the
    // player back to the tile on later frames.
    focusNext_.reset();
    // Written at every update, so a purchase or any other change to the wallet shows without a
    // separate signal.
    if (UiText* t = walletText.get())
        if (DiamondsModel* wallet = findService<DiamondsModel>()) t->setText(wallet->getDisplayDiamonds());
}

// nullptr while the screen is hidden, or when the scene has no such strip; callers must check.
VisualItemList* CustomizeCharacterController::listOf(int state) {
    switch (state) {
        case STATE_CHARACTER_SELECTION: return characterList.get();
        case STATE_SHIELD_SELECTION: return shieldList.get();
        case STATE_TRAIL_SELECTION: return trailList.get();
        default: return nullptr;
    }
}

// The catalogue is reached through its strip, so a tab without a strip has no catalogue either.
VisualCustomizationModelInterface* CustomizeCharacterController::modelOf(int state) {
    VisualItemList* list = listOf(state);
    return list ? list->catalogue() : nullptr;
}

VisualItemList* CustomizeCharacterController::currentList() { return listOf(state_); }
VisualCustomizationModelInterface* CustomizeCharacterController::currentModel() { return modelOf(state_); }

// Without a skills model this is 0, which counts as having no helmet: its tab can't be opened and
// the preview leaves it out.
int CustomizeCharacterController::shieldDurability() {
    SkillsModel* skills = findService<SkillsModel>();
    return skills ? skills->getShieldDurability() : 0;
}

void CustomizeCharacterController::setShown(bool shown) {
    // Only a change is journaled, so going back to the character tab on an open screen adds no
    // second entry.
    if (journaled_ == shown) return;
    journaled_ = shown;
    ScreenJournal::record("customize", shown);
}

void CustomizeCharacterController::showCharacterSelection() {
    // Read before the calls below open the screen; afterwards a first opening would look the same
    // as a change of tab.
    const bool opening = !isShown();
    registerView();
    gameObject().setActive(true);
    setShown(true);
    openTab(STATE_CHARACTER_SELECTION);
    // The keyboard and the gamepad start from the tile that is on (from the next frame: see update); a
    // tab opened with them keeps their focus.
    if (opening)
        if (VisualItemList* list = currentList()) focusNext_ = Ref(list->getSelectedItem());
    // No helmet to wear, no helmet look to choose.
    if (UiButton* b = buttonOf(shieldButton)) b->interactable = shieldDurability() > 0;
}

void CustomizeCharacterController::showShieldSelection() {
    // The same rule as the button's interactable flag, kept here too for calls that don't come
    // from the button.
    if (!isShown() || shieldDurability() <= 0) return;
    openTab(STATE_SHIELD_SELECTION);
}

void CustomizeCharacterController::showTrailSelection() {
    if (!isShown()) return;
    openTab(STATE_TRAIL_SELECTION);
}

void CustomizeCharacterController::showStrip(int state) {
    // Only the open tab's strip is active, so the three can share one place on the screen.
    for (int s = STATE_CHARACTER_SELECTION; s <= STATE_TRAIL_SELECTION; s++)
        if (VisualItemList* list = listOf(s)) list->gameObject().setActive(s == state);
    // In the order of the states: s - 1 is the index, so the character state must be 1.
    const ObjectHandle* tabs[] = {&charactersTab, &shieldButton, &trailsTab};
    for (int s = STATE_CHARACTER_SELECTION; s <= STATE_TRAIL_SELECTION; s++)
        if (GameObject* tab = tabs[s - 1]->get())
            if (GameObject* underline = tab->find("Underline")) underline->setActive(s == state);
}

void CustomizeCharacterController::openTab(int state) {
    GameMenuController::playClickSound();
    // Set before anything below, because currentList, the focus and the preview all read it.
    state_ = state;
    showStrip(state);
    VisualItemList* list = currentList();
    if (!list) return;
    // Building comes before sorting and focusing, which need the tiles to exist.
    list->build();
    // Something may have been unlocked elsewhere (a reward) since the strip was last sorted.
    list->updateSelectors();
    list->sortSelectors();
    focusOnCurrentItem();
    centerOnCurrentItem();
    // Opening the tab of a one-time notice sees it; the marks then say what is still new elsewhere.
    if (auto* notices = App::services().find<Notifications>()) {
        using Message = Notifications::Message;
        using Target = Notifications::Target;
        notices->isVisitMessage(state == STATE_CHARACTER_SELECTION ? Message::FirstCharacter
                                : state == STATE_SHIELD_SELECTION  ? Message::ShieldsUnlocked
                                                                   : Message::FirstTrail);
        setActive(charactersMark, notices->shouldBeMarked(Target::Characters));
        setActive(shieldsMark, notices->shouldBeMarked(Target::Shields));
        setActive(trailsMark, notices->shouldBeMarked(Target::Trails));
    } else {
        // With no notices service nothing can be new, so no mark is left showing.
        setActive(charactersMark, false);
        setActive(shieldsMark, false);
        setActive(trailsMark, false);
    }
    // Focusing may have changed the worn item in the catalogue, so the strips' tiles are brought
    // up to date once more.
    updateCurrentSelectors();
}

void CustomizeCharacterController::focusOnCurrentItem() {
    VisualItemList* list = currentList();
    VisualCustomizationModelInterface* model = currentModel();
    if (!list || !model) return;
    VisualItemSelector* s = list->getSelectorById(model->getSelectedItemId());
    // When the catalogue's selected id has no tile in the strip, the random tile (id -1) takes its
    // place; if that is absent too, nothing is focused.
    if (!s) s = list->getSelectorById(-1);
    if (s) focusOnItem(*s);
}

void CustomizeCharacterController::centerOnCurrentItem() {
    if (VisualItemList* list = currentList()) list->centerOnCurrentItem();
}

void CustomizeCharacterController::focusOnItem(VisualItemSelector& selector) {
    VisualItemList* list = currentList();
    VisualCustomizationModelInterface* model = currentModel();
    if (!list || !model) return;
    // Selected before the rest, since updatePreview asks the list for its highlighted tile.
    list->selectItem(selector);
    if (UiText* t = characterNameText.get())
        t->setText(selector.getId() == -1 ? Localisation::get(randomKey) : selector.getName());
    CustomizeCharacterButton* buy = button.get();
    if (model->isItemUnlocked(selector.getId())) {
        if (buy) buy->hide();
        // Highlighting an unlocked item is enough to wear it, and the choice is saved at once. A
        // locked item is only previewed, and the catalogue keeps its earlier choice.
        model->saveAndSelectItem(selector.getId());
    } else if (selector.isRewardItem()) {
        // An item that comes only as a reward has no price to offer.
        if (buy) buy->hide();
    } else if (buy) {
        DiamondsModel* wallet = findService<DiamondsModel>();
        // With 60 diamonds a cost of 100 is shown greyed. A scene without a wallet greys the
        // button too.
        if (wallet && wallet->haveDiamonds(selector.getCost())) buy->enable(selector.getCost());
        else buy->disable(selector.getCost());
    }
    // Last, as it reads both the highlighted tile and the catalogue's current item, which the
    // lines above may have changed.
    updatePreview();
}

// Shows the special reward object in place of the dressed character, with the tile's lock picture
// on it, so a locked reward's look isn't given away.
void CustomizeCharacterController::showMystery(const std::string& lockView) {
    setActive(previewCharacter, false);
    if (GameObject* ufo = ufoSpecialReward.get()) {
        ufo->setActive(true);
        if (GameObject* o = ufo->find("LockView"))
            if (auto* img = o->getComponent<UiImage>()) img->image = lockView;
    }
}

void CustomizeCharacterController::updatePreview() {
    // Back to the plain preview first, or the mystery of a reward looked at earlier would stay; a
    // locked reward found below switches it on again.
    setActive(ufoSpecialReward, false);
    setActive(previewCharacter, true);
    // What each part of the square wears: the highlighted tile on its own tab, the catalogue's current
    // item elsewhere (and for the random tile, the item it drew).
    auto shownOnTab = [this](int tab) -> VisualItemSelector* {
        // Tiles count only on their own tab. Returning nullptr leaves the caller with the
        // catalogue's current picture, which for the random tile is the one drawn.
        if (state_ != tab) return nullptr;
        VisualItemSelector* s = currentList() ? currentList()->getSelectedItem() : nullptr;
        return s && s->getId() != -1 ? s : nullptr;
    };
    auto lockedReward = [](const VisualItemSelector* s) { return s && s->isLocked() && s->isRewardItem(); };

    std::string character = CharacterList::currentSprite();
    if (VisualItemSelector* s = shownOnTab(STATE_CHARACTER_SELECTION)) {
        if (lockedReward(s)) showMystery(s->getLockView());
        // Set even when the mystery hides the character, because its size also places the helmet
        // and the trail below.
        character = s->getSprite();
    }
    // A picture of 100 by 100 with previewScale 1 becomes 140 by 140.
    Vec2 characterSize = naturalSize(character) * (PREVIEW_ENLARGE * previewScale);
    if (UiImage* img = previewCharacterImage.get()) {
        img->image = character;
        if (auto* rect = img->gameObject().getComponent<UiRect>()) rect->sizeDelta = characterSize;
    }

    if (UiImage* img = previewShieldImage.get()) {
        const bool wearsHelmet = shieldDurability() > 0;
        // Without the skill there is no helmet to show, whatever look the catalogue holds.
        img->gameObject().setActive(wearsHelmet);
        std::string helmet = ShieldList::currentSprite();
        if (VisualItemSelector* s = shownOnTab(STATE_SHIELD_SELECTION)) {
            if (lockedReward(s)) showMystery(s->getLockView());
            helmet = s->getSprite();
        }
        img->image = helmet;
        if (auto* rect = img->gameObject().getComponent<UiRect>()) {
            const Vec2 size = naturalSize(helmet) * (PREVIEW_ENLARGE * previewScale);
            // Our pictures are drawn about their middle: the bounds' centre is the picture's, so the
            // pivot the bounds give is the middle too (0.5 - centre / extents * 0.5 with centre 0).
            rect->pivot = {0.5f, 0.5f};
            rect->sizeDelta = size;
            // Measured in character heights, so it suits characters of different sizes: a
            // helmetRaise of 0.1 on a character 140 high gives y -14, which is upwards here.
            rect->anchoredPosition = {0, -helmetRaise * characterSize.y};
        }
    }

    if (UiImage* img = previewTrailImage.get()) {
        std::string trail = TrailList::currentSprite();
        if (VisualItemSelector* s = shownOnTab(STATE_TRAIL_SELECTION)) {
            if (lockedReward(s)) showMystery(s->getLockView());
            trail = s->getSprite();
        }
        img->image = trail;
        if (auto* rect = img->gameObject().getComponent<UiRect>()) {
            // The trail has its own size but is placed by the character's: with trailOffset {0.5,
            // 0.25} and a character of 140 by 140, its anchor is {-70, 35}.
            const Vec2 size = naturalSize(trail) * (PREVIEW_ENLARGE * previewScale);
            rect->sizeDelta = size;
            // Behind the square, down to its left: the trail it leaves as it jumps up and to the right.
            rect->anchoredPosition = {-trailOffset.x * characterSize.x, trailOffset.y * characterSize.y};
        }
    }
}

void CustomizeCharacterController::buttonClick() {
    // Before the checks, so a press that can't buy still clicks.
    GameMenuController::playClickSound();
    VisualItemList* list = currentList();
    VisualCustomizationModelInterface* model = currentModel();
    VisualItemSelector* s = list ? list->getSelectedItem() : nullptr;
    DiamondsModel* wallet = findService<DiamondsModel>();
    // Every check comes before the first change, so a refused press leaves the strip, the
    // catalogue and the wallet as they were. The random tile, an item already unlocked and a
    // reward item can't be bought.
    if (!s || !model || !wallet || s->getId() == -1 || !s->isLocked() || s->isRewardItem()) return;
    const int32_t cost = s->getCost();
    // The greyed button can still be pressed, and its press ends here.
    if (!wallet->haveDiamonds(cost)) return;
    AudioManager::oneShot("cash_register");
    if (CustomizeCharacterButton* buy = button.get()) buy->hide();
    // The strip, the catalogue and the wallet each keep their own part of the purchase, so all
    // three are told.
    list->unlockItem();
    model->unlockItem(s->getId());
    wallet->removeDiamonds(cost);
    if (auto* analytics = App::services().find<AnalyticsManager>()) analytics->handleDiamondSink(cost, list->sink());
    // The tile's lock goes before the refocus; with the catalogue unlocked as well, focusOnItem
    // then wears and saves the new item, so buying also selects it.
    s->removeLock();
    focusOnItem(*s);
    updateCurrentSelectors();
    // The buy button has gone: the keyboard's focus goes back to the tile just bought.
    if (auto* b = s->gameObject().getComponent<UiButton>()) UiSystem::setFocus(b, UiSystem::focusVisible());
}

void CustomizeCharacterController::updateCurrentSelectors() {
    // A strip not built yet is skipped: openTab builds and refreshes it when its tab is first
    // opened.
    for (int s = STATE_CHARACTER_SELECTION; s <= STATE_TRAIL_SELECTION; s++)
        if (VisualItemList* list = listOf(s); list && list->isBuilt()) list->updateSelectors();
}

void CustomizeCharacterController::hideCharacterCustomization() {
    unregisterView();
    // The preview is put back to the dressed character, so a mystery shown at closing isn't left
    // in the scene.
    setActive(ufoSpecialReward, false);
    setActive(previewCharacter, true);
    state_ = STATE_HIDDEN;
    if (CustomizeCharacterButton* buy = button.get()) buy->hide();
    // Journaled before the object goes inactive; onDestroy then finds nothing left to record.
    setShown(false);
    gameObject().setActive(false);
}

void CustomizeCharacterController::onBackButtonHandler() {
    // A back press on a closed screen must not click or bring up the main menu.
    if (!isShown()) return;
    GameMenuController::playClickSound();
    // This screen leaves before the main menu is shown, so the two are never open together here.
    hideCharacterCustomization();
    if (GameMenuController* menu = findService<GameMenuController>()) menu->showMainMenu();
}

}  // namespace zv
