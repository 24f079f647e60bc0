#pragma once
// The customise screen's strip of the character catalogue (CharactersModel, the scene's).

#include "customize/VisualItemList.h"

#include <string>

namespace zv {

class CharactersModel;

class CharacterList : public VisualItemList {
    ZV_COMPONENT(CharacterList)
public:
    VisualCustomizationModelInterface* catalogue() override;
    void sendUnlockEvent() override;
    DiamondsModel::Sink sink() const override { return DiamondsModel::Sink::UnlockCharacter; }

    // The scene's catalogue, or nullptr.
    static CharactersModel* model();
    // The picture of the item worn now (for the random choice, the one drawn); empty when there is none.
    static std::string currentSprite();
};

}  // namespace zv
