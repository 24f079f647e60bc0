#pragma once
// The backpack: slots (as many as the Backpack skill's level) that hold bombs and magnets picked up
// during a run, used by a tap on their slot (or keys 1 and 2). With no free slot an item works at once.
// BackpackView shows the slots and says where they lie.

#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"

#include <cstdint>
#include <map>
#include <optional>

namespace zv {

class BackpackView;

class Hand : public Component {
    ZV_COMPONENT(Hand)
public:
    enum class Items : int32_t { Empty = 0, Magnet = 1, Bomb = 2 };

    // Fields: view (the BackpackView that shows the slots).
    void load(FieldReader& r) override;
    void awake() override;
    // Listens for the bombs and magnets the run's pickups hand over.
    void start() override;
    void update() override;

    void initBackpack();
    void takeItem(Items item);
    void useItem(int32_t slotIndex);
    void useItem(Items item);
    void useMagnet();
    void useBomb();
    void showItem(int32_t index) { lastItemSignal = index; }
    // The first empty slot number; isEmptySlot says whether there is one.
    int32_t findEmptySlot(bool& isEmptySlot) const;
    // The pointer went down on a slot this frame (so it is not also a move).
    bool pointerOnSlot() const;
    // The backpack's slot under the pointer, 0 for none.
    int32_t slotUnderPointer() const;

    std::map<int32_t, Items> itemsDictionary;
    std::optional<int32_t> backpackSize;
    int32_t lastItemSignal = 0;  // +slot when an item goes in, -slot when one is used
    Ref<BackpackView> view;
};

}  // namespace zv
