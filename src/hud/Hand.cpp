#include "hud/Hand.h"

#include "scoring/GameStats.h"
#include "skills/SkillsModel.h"
#include "pickups/MagnetModel.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/input/Input.h"
#include "platform/render/Screen.h"
#include "platform/scene/Scene.h"
#include "run/RunContext.h"
#include "pickups/PickupEffects.h"

namespace zv {

ZV_REGISTER_COMPONENT(Hand)



void Hand::awake() {
    gameObject().scene().addService(*this);
}

void Hand::start() {
    RunContext* run = findService<RunContext>();
    if (!run) return;
    run->events().pickupTaken.subscribe(handle(), [this](Pickups taken) {
        if (taken == Pickups::bomb) takeItem(Items::Bomb);
        else if (taken == Pickups::magnet) takeItem(Items::Magnet);
    });
}

void Hand::initBackpack() {
    itemsDictionary.clear();
    SkillsModel* skillsModel = findService<SkillsModel>();
    backpackSize = skillsModel ? skillsModel->getSkillDef(SkillsModel::Skills::Backpack).getLevel() : 0;
    for (int32_t s = 1; s <= *backpackSize; s++) itemsDictionary[s] = Items::Empty;
}

int32_t Hand::findEmptySlot(bool& isEmptySlot) const {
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

Gui::Rect Hand::slotRect(int32_t slot) const {
    constexpr float SIZE = 150, GAP = 30;
    return {40 + (slot - 1) * (SIZE + GAP), Gui::CANVAS_HEIGHT - SIZE - 60, SIZE, SIZE};
}

bool Hand::pointerOnSlot() const {
    if (!Input::pointerDown()) return false;
    Vec2 p = Gui::screenToCanvas(Input::pointerPosition());
    for (auto& [slot, item] : itemsDictionary)
        if (slotRect(slot).contains(p)) return true;
    return false;
}

void Hand::update() {
    RunContext* game = findService<RunContext>();
    if (!game || !game->isGameStarted() || game->isGameOver() || game->isGamePaused()) return;
    const Key keys[] = {Key::Num1, Key::Num2, Key::Num3};
    for (int32_t s = 1; s <= 3; s++)
        if (Input::keyDown(keys[s - 1])) useItem(s);
    if (Input::pointerDown()) {
        Vec2 p = Gui::screenToCanvas(Input::pointerPosition());
        for (auto& [slot, item] : itemsDictionary)
            if (slotRect(slot).contains(p)) {
                useItem(slot);
                break;
            }
    }
}

void Hand::onGUI() {
    RunContext* game = findService<RunContext>();
    if (!game || GameModel::isUndefinedGame() || itemsDictionary.empty()) return;
    Color ink = game->getCurrentPalette().foregroundDetails;
    for (auto& [slot, item] : itemsDictionary) {
        Gui::Rect r = slotRect(slot);
        Gui::fillRect(r, Color{0, 0, 0, 0.35f}, 30);
        if (item == Items::Bomb) {
            Gui::text("B", {r.x + r.w / 2, r.y + r.h / 2}, 90, Color{1, 0.4f, 0.3f, 1}, Gui::Align::Center, true, 31);
        } else if (item == Items::Magnet) {
            Gui::text("M", {r.x + r.w / 2, r.y + r.h / 2}, 90, Color{0.4f, 0.7f, 1, 1}, Gui::Align::Center, true, 31);
        } else {
            Gui::text(std::to_string(slot), {r.x + r.w / 2, r.y + r.h / 2}, 50, ink.withAlpha(0.4f), Gui::Align::Center,
                      false, 31);
        }
    }
}

}  // namespace zv
