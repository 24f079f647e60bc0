#pragma once
// One reward of a gift, as the gift table authors it (assets/content/gifts.json) and as a won gift is
// booked in the store until it is granted:
//   {"type": "diamonds"|"boosts"|"character"|"helmet"|"trail", "amount": 150, "probability": 0.3,
//    "sprite": "pictures/gifts/diamonds.svg", "diamondValue": 250}
// An item reward's diamondValue is what it gives instead once no item of its kind is left to unlock.
// caption and itemId are set when the gift is opened.

#include "platform/core/Json.h"

#include <cstdint>
#include <optional>
#include <string>

namespace zv {

// What the gift button offers.
enum class GiftType : int32_t { None = 0, Free = 1, Facebook = 2, Twitter = 3, Video = 4, GalaxyBonus = 5 };

enum class GiftRewardType : int32_t { Diamonds = 0, Boosts = 1, Character = 2, Helmet = 3, Trail = 4 };

struct GiftReward {
    float probability = 0;
    int32_t amount = 0;
    GiftRewardType type = GiftRewardType::Diamonds;
    std::string sprite;
    std::string caption;
    int32_t itemId = -1;
    int32_t diamondValue = 0;

    bool isItem() const { return type != GiftRewardType::Diamonds && type != GiftRewardType::Boosts; }
    // "+" and the amount: the caption of a diamond or boost reward.
    std::string amountCaption() const { return "+" + std::to_string(amount); }

    // The stored and authored form. fromJson gives nullopt (and says why in error) for a malformed entry.
    Json toJson() const;
    static std::optional<GiftReward> fromJson(const Json& j, std::string& error);

    static const char* typeName(GiftRewardType type);
    static std::optional<GiftRewardType> typeFromName(const std::string& name);
};

}  // namespace zv
