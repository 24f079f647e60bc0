#pragma once
// The customise screen's strip of the shield catalogue (ShieldVisualModel, the scene's).

#include "customize/VisualItemList.h"

#include <string>

namespace zv {

class ShieldVisualModel;

class ShieldList : public VisualItemList {
    ZV_COMPONENT(ShieldList)
public:
    VisualCustomizationModelInterface* catalogue() override;
    void sendUnlockEvent() override;
    DiamondsModel::Sink sink() const override { return DiamondsModel::Sink::UnlockShield; }

    // The scene's catalogue, or nullptr.
    static ShieldVisualModel* model();
    // The picture of the item worn now (for the random choice, the one drawn); empty when there is none.
    static std::string currentSprite();
};

}  // namespace zv
