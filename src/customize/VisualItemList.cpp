/*
 * Builds a strip of tiles from a catalogue and keeps their order, lock state and highlight.
 * start() or sortSelectors(), whichever runs first, triggers the single build; later calls work on
 * the tiles in selectorList, whose order is the display order. Lock state is copied from the
 * catalogue into the tiles, so updateSelectors() has to run before sortSelectors() for a changed
 * lock to affect the order. The id -1 marks the random tile, which has no catalogue entry.
 */
#include "customize/VisualItemList.h"

#include "customize/CustomizeCharacterController.h"
#include "customize/VisualItemSelector.h"
#include "looks/VisualCustomizationModelInterface.h"
#include "platform/core/Localisation.h"
#include "platform/core/Log.h"
#include "platform/scene/FieldReader.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiScrollView.h"

#include <algorithm>

namespace zv {

void VisualItemList::load(FieldReader& r) {
    r.readComponent("randomItemSelector", randomItemSelector);
    r.readTemplate("selectorPrefab", selectorPrefab);
    r.readObject("container", container);
    r.read("uiPrefix", uiPrefix);
    r.read("tileOrigin", tileOrigin);
    r.read("tileSpacing", tileSpacing);
    r.readAtLeast("layoutScale", layoutScale, 0.01f);
}

void VisualItemList::start() { build(); }

int32_t VisualItemList::getSelectedItemId() {
    VisualCustomizationModelInterface* m = catalogue();
    // Without a catalogue the answer is -1, the same id the random tile carries.
    return m ? m->getSelectedItemId() : -1;
}

std::vector<const VisualCustomizationItemData*> VisualItemList::getAllItems() {
    std::vector<const VisualCustomizationItemData*> out;
    if (VisualCustomizationModelInterface* m = catalogue())
        for (int32_t i = 0; i < m->countItems(); i++) out.push_back(&m->getItemDataAt(i));
    return out;
}

const VisualCustomizationItemData* VisualItemList::getItem(int32_t id) {
    for (const VisualCustomizationItemData* item : getAllItems())
        if (item->getId() == id) return item;
    return nullptr;
}

bool VisualItemList::isItemLocked(int32_t id) {
    VisualCustomizationModelInterface* m = catalogue();
    // With no catalogue nothing counts as locked.
    return m && !m->isItemUnlocked(id);
}

GameObject* VisualItemList::content() {
    GameObject* c = container.get();
    return c ? c : &gameObject();
}

// Works before or after the build: existing tiles are told here, and build() passes the stored
// controller to those made later.
void VisualItemList::setController(CustomizeCharacterController& controller) {
    controller_ = Ref(&controller);
    for (VisualItemSelector* tile : selectors()) tile->setController(controller);
}

void VisualItemList::build() {
    if (built_) return;
    // Set before the work starts, so a build that finds no catalogue is not tried again.
    built_ = true;
    if (VisualItemSelector* random = randomItemSelector.get()) {
        random->setId(-1);
        if (auto* rect = random->gameObject().getComponent<UiRect>()) rect->uiName = uiPrefix + "_random";
        if (UiImage* img = random->image.get())
            if (VisualCustomizationModelInterface* m = catalogue()) img->image = m->getRandomPicture();
        if (CustomizeCharacterController* c = controller_.get()) random->setController(*c);
        random->setLocked(false);
        selectorList.push_back(Ref(random));
        place(*random, 0);
    }
    // Position 0 is left for the random tile, even when there is none. The index rises only when a
    // tile was made, so a failed one leaves no gap.
    int index = 1;
    // The ids are copied out first because createSelector() asks the catalogue again, and item
    // pointers are not to be kept across such calls.
    std::vector<int32_t> ids;
    for (const VisualCustomizationItemData* item : getAllItems())
        if (item && !item->galaxyAppsExclusive) ids.push_back(item->getId());
    for (int32_t id : ids)
        if (VisualItemSelector* tile = createSelector(id, index)) {
            selectorList.push_back(Ref(tile));
            index++;
        }
}

VisualItemSelector* VisualItemList::createSelector(int32_t itemId, int index) {
    const VisualCustomizationItemData* item = getItem(itemId);
    if (!item || !selectorPrefab) {
        Log::error("customise: no tile for item {} of '{}' ({})", itemId, gameObject().name(),
                   item ? "no tile template" : "not in the catalogue");
        return nullptr;
    }
    GameObject* o = gameObject().scene().instantiate(*selectorPrefab, Vec3{}, content());
    auto* tile = o ? o->getComponent<VisualItemSelector>() : nullptr;
    if (!tile) {
        Log::error("customise: the tile template '{}' has no VisualItemSelector", gameObject().name());
        return nullptr;
    }
    o->setName(uiPrefix + "_" + std::to_string(itemId));
    if (auto* rect = o->getComponent<UiRect>()) rect->uiName = uiPrefix + "_" + std::to_string(itemId);
    if (CustomizeCharacterController* c = controller_.get()) tile->setController(*c);
    tile->setCharacterData(*item);
    tile->setLocked(isItemLocked(itemId));
    place(*tile, index);
    return tile;
}

// Even positions fill the first row and odd ones the second. With the default layout, index 3 is
// column 1, row 1: x = (110 + 130) * 1.5 = 360 and y = (50 + 140) * 1.5 = 285.
void VisualItemList::place(VisualItemSelector& tile, int index) const {
    auto* rect = tile.gameObject().getComponent<UiRect>();
    if (!rect) return;
    rect->anchorMin = rect->anchorMax = {0, 0};
    rect->pivot = {0.5f, 0.5f};
    rect->anchoredPosition = {(tileOrigin.x + tileSpacing.x * static_cast<float>(index / 2)) * layoutScale,
                              (tileOrigin.y + tileSpacing.y * static_cast<float>(index % 2)) * layoutScale};
}

std::vector<VisualItemSelector*> VisualItemList::selectors() {
    std::vector<VisualItemSelector*> out;
    for (const Ref<VisualItemSelector>& r : selectorList)
        if (VisualItemSelector* s = r.get()) out.push_back(s);
    return out;
}

void VisualItemList::sortSelectors() {
    build();
    std::vector<Ref<VisualItemSelector>> unlocked, locked;
    for (const Ref<VisualItemSelector>& r : selectorList) {
        VisualItemSelector* s = r.get();
        // Tiles that no longer exist are dropped here, which lets the last loop dereference each
        // handle without a check.
        if (!s) continue;
        (s->getId() == -1 || !s->isLocked() ? unlocked : locked).push_back(r);
    }
    // The id -1 sorts ahead of catalogue ids from 0 up. For example, tiles -1, 5, 2 (locked), 3
    // end up as -1, 3, 5, 2.
    std::stable_sort(unlocked.begin(), unlocked.end(),
                     [](const Ref<VisualItemSelector>& a, const Ref<VisualItemSelector>& b) {
                         return a->getId() < b->getId();
                     });
    selectorList = unlocked;
    selectorList.insert(selectorList.end(), locked.begin(), locked.end());
    int index = 0;
    for (const Ref<VisualItemSelector>& r : selectorList) place(*r.get(), index++);
}

void VisualItemList::selectItem(VisualItemSelector& selector) {
    // Choosing the highlighted tile again skips the unselect but still calls select() on it.
    if (VisualItemSelector* previous = selectedItem.get(); previous && previous != &selector) previous->unselect();
    selectedItem = Ref(&selector);
    selector.select();
}

// Changes the highlighted tile and reports the event; the catalogue itself is not touched here.
// The event goes out even when no tile is highlighted.
void VisualItemList::unlockItem() {
    if (VisualItemSelector* s = selectedItem.get()) s->unlock();
    sendUnlockEvent();
}

VisualItemSelector* VisualItemList::getSelectorById(int id) {
    for (VisualItemSelector* s : selectors())
        if (s->getId() == id) return s;
    return nullptr;
}

// Refreshes the locks without moving any tile. The random tile is skipped because its id is not a
// catalogue item, so it keeps the unlocked state build() gave it.
void VisualItemList::updateSelectors() {
    for (VisualItemSelector* s : selectors())
        if (s->getId() != -1) s->setLocked(isItemLocked(s->getId()));
}

void VisualItemList::centerOnCurrentItem() {
    VisualItemSelector* s = selectedItem.get();
    auto* scroll = content()->getComponent<UiScrollView>();
    // Needs a highlighted tile and a scroll view on the content object, otherwise the strip stays
    // where it is. Only the tile's x is used, as the rows scroll sideways together.
    if (!s || !scroll) return;
    auto* rect = s->gameObject().getComponent<UiRect>();
    if (!rect) return;
    scroll->measure();
    scroll->centerOn(rect->anchoredPosition.x);
}

}  // namespace zv
