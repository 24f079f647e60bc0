/*
 * Moves picked-up items from the pickupTaken event into the first empty slot, or straight into
 * their effect when none is empty. A key or tap in update() then empties the slot and starts the
 * same effect. itemsDictionary is the shared state: initBackpack() must fill it before items can
 * be stored, and BackpackView draws from it.
 */
#include "hud/Hand.h"

#include "hud/BackpackView.h"
#include "scoring/GameStats.h"
#include "skills/SkillsModel.h"
#include "pickups/MagnetModel.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/input/Input.h"
#include "platform/render/Gui.h"
#include "platform/scene/FieldReader.h"
#include "platform/scene/Scene.h"
#include "run/RunContext.h"
#include "pickups/PickupEffects.h"

namespace zv {

ZV_REGISTER_COMPONENT(Hand)



void Hand::load(FieldReader& r) { r.readComponent("view", view); }

void Hand::awake() {
    gameObject().scene().addService(*this);
}

void Hand::start() {
    RunContext* run = findService<RunContext>();
    if (!run) return;
    run->events().pickupTaken.subscribe(handle(), [this](Pickups taken) {
        // Pickups other than bombs and magnets are ignored here.
        if (taken == Pickups::bomb) takeItem(Items::Bomb);
        else if (taken == Pickups::magnet) takeItem(Items::Magnet);
    });
}

void Hand::initBackpack() {
    itemsDictionary.clear();
    SkillsModel* skillsModel = findService<SkillsModel>();
    // Level 2 gives slots 1 and 2; level 0 or no skills leaves no slot, so each item works at
    // once.
    backpackSize = skillsModel ? skillsModel->getSkillDef(SkillsModel::Skills::Backpack).getLevel() : 0;
    for (int32_t s = 1; s <= *backpackSize; s++) itemsDictionary[s] = Items::Empty;
}

int32_t Hand::findEmptySlot(bool& isEmptySlot) const {
    // std::map runs in key order, so the lowest empty slot is found first.
    for (auto& [slot, item] : itemsDictionary)
        if (item == Items::Empty) {
            isEmptySlot = true;
            return slot;
        }
    isEmptySlot = false;
    return 0;
}

void Hand::takeItem(Items item) {
    bool free = false;
    int32_t slot = findEmptySlot(free);
    if (!free) {
        useItem(item);
        return;
    }
    itemsDictionary[slot] = item;
    showItem(slot);
}

void Hand::useItem(int32_t slotIndex) {
    auto it = itemsDictionary.find(slotIndex);
    if (it == itemsDictionary.end() || it->second == Items::Empty) return;
    Items item = it->second;
    // Emptied before the effect starts, so the item is already spent if the effect leads back
    // here.
    it->second = Items::Empty;
    showItem(-slotIndex);
    useItem(item);
}

void Hand::useItem(Items item) {
    if (item == Items::Bomb) useBomb();
    else if (item == Items::Magnet) useMagnet();
}

void Hand::useMagnet() {
    if (auto* gameStats = findService<GameStats>()) gameStats->runUseMagnet += 1;
    if (auto* magnetModel = findService<MagnetModel>()) magnetModel->startMagnet();
}

void Hand::useBomb() {
    if (auto* pickups = findService<PickupEffects>()) pickups->useBomb();
}

int32_t Hand::slotUnderPointer() const {
    const BackpackView* v = view.get();
    if (!v) return 0;
    Vec2 p = Gui::screenToCanvas(Input::pointerPosition());
    // Empty slots match too, so pointerOnSlot() is true for a tap on a slot with no item.
    for (auto& [slot, item] : itemsDictionary)
        if (v->slotRect(slot).contains(p)) return slot;
    return 0;
}

bool Hand::pointerOnSlot() const { return Input::pointerDown() && slotUnderPointer() != 0; }

void Hand::update() {
    RunContext* game = findService<RunContext>();
    if (!game || !game->isGameStarted() || game->isGameOver()) return;
    const Key keys[] = {Key::Num1, Key::Num2, Key::Num3};
    // A key for a slot the backpack lacks does nothing, as useItem() does not find it.
    for (int32_t s = 1; s <= 3; s++)
        if (Input::keyDown(keys[s - 1])) useItem(s);
    if (Input::pointerDown())
        if (int32_t slot = slotUnderPointer()) useItem(slot);
}

}  // namespace zv
