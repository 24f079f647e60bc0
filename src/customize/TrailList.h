#pragma once
// The customise screen's strip of the trail catalogue (TrailsModel, the scene's).

#include "customize/VisualItemList.h"

#include <string>

namespace zv {

class TrailsModel;

class TrailList : public VisualItemList {
    ZV_COMPONENT(TrailList)
public:
    VisualCustomizationModelInterface* catalogue() override;
    void sendUnlockEvent() override;
    DiamondsModel::Sink sink() const override { return DiamondsModel::Sink::UnlockTrail; }

    // The scene's catalogue, or nullptr.
    static TrailsModel* model();
    // The picture of the item worn now (for the random choice, the one drawn); empty when there is none.
    static std::string currentSprite();
};

}  // namespace zv
