/*
 * Redraws the slots from Hand's itemsDictionary in lateUpdate() and answers where a slot lies.
 * Slot numbers start at 1 while the children start at 0, so both paths convert between them. Hand
 * uses slotRect() to turn a pointer position into a slot, so the child order here decides which
 * item a tap uses.
 */
#include "hud/BackpackView.h"

#include "hud/Hand.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiText.h"
#include "run/GameModel.h"
#include "run/RunContext.h"

#include <string>

namespace zv {

ZV_REGISTER_COMPONENT(BackpackView)

namespace {
struct ItemLook {
    const char* letter;
    Color color;
};
ItemLook lookOf(Hand::Items item) {
    // Empty never comes here: lateUpdate() handles it first, so anything but a bomb is a magnet.
    if (item == Hand::Items::Bomb) return {"B", Color{1, 0.4f, 0.3f, 1}};
    return {"M", Color{0.4f, 0.7f, 1, 1}};
}
constexpr float ITEM_SIZE = 90, NUMBER_SIZE = 50;
}  // namespace

GameObject* BackpackView::slotObject(int32_t slot) const {
    const auto& children = gameObject().children();
    // Slot 1 is child 0; slot 0, negative slots and those past the last child give null.
    if (slot < 1 || static_cast<size_t>(slot) > children.size()) return nullptr;
    return children[static_cast<size_t>(slot - 1)];
}

Gui::Rect BackpackView::slotRect(int32_t slot) const {
    GameObject* o = slotObject(slot);
    UiRect* r = o ? o->getComponent<UiRect>() : nullptr;
    return r ? r->rect() : Gui::Rect{0, 0, -1, -1};
}

void BackpackView::lateUpdate() {
    Hand* hand = findService<Hand>();
    RunContext* run = findService<RunContext>();
    bool shown = hand && run && !GameModel::isUndefinedGame() && !hand->itemsDictionary.empty();
    const auto& children = gameObject().children();
    for (size_t k = 0; k < children.size(); k++) {
        int32_t slot = static_cast<int32_t>(k) + 1;
        GameObject* o = children[k];
        const Hand::Items* item = nullptr;
        if (shown)
            if (auto it = hand->itemsDictionary.find(slot); it != hand->itemsDictionary.end()) item = &it->second;
        // With two slots in the dictionary and three children, the third child is switched off.
        o->setActive(item != nullptr);
        if (!item) continue;
        UiText* t = o->getComponentInChildren<UiText>(true);
        if (!t) continue;
        if (*item == Hand::Items::Empty) {
            t->setText(std::to_string(slot));
            t->size = NUMBER_SIZE;
            t->shadow = false;
            // run is not null here: item is set only when shown is true, which requires it.
            t->color = run->getCurrentPalette().foregroundDetails.withAlpha(0.4f);
        } else {
            ItemLook look = lookOf(*item);
            t->setText(look.letter);
            t->size = ITEM_SIZE;
            t->shadow = true;
            t->color = look.color;
        }
    }
}

}  // namespace zv
