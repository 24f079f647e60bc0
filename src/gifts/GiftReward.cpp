/*
 * Converts a reward to and from its JSON form, with one table of type names serving both
 * directions. fromJson checks each value before taking it and builds the result in a local, so a
 * caller gets a complete reward or none, with the reason in error.
 */
#include "gifts/GiftReward.h"

#include <cmath>

namespace zv {

namespace {
// A new reward type needs a row here, or it would be written as "diamonds" and its name refused on
// reading. The rows are searched, so their order is free.
constexpr struct {
    GiftRewardType type;
    const char* name;
} TYPE_NAMES[] = {
    {GiftRewardType::Diamonds, "diamonds"}, {GiftRewardType::Boosts, "boosts"},
    {GiftRewardType::Character, "character"}, {GiftRewardType::Helmet, "helmet"},
    {GiftRewardType::Trail, "trail"},
};
}  // namespace

const char* GiftReward::typeName(GiftRewardType type) {
    for (const auto& t : TYPE_NAMES)
        if (t.type == type) return t.name;
    return "diamonds";
}

// The match is exact, so "Diamonds" with a capital is unknown.
std::optional<GiftRewardType> GiftReward::typeFromName(const std::string& name) {
    for (const auto& t : TYPE_NAMES)
        if (name == t.name) return t.type;
    return std::nullopt;
}

// Writes the same keys that fromJson reads, including the itemId and caption set on opening.
Json GiftReward::toJson() const {
    Json j = Json::object();
    j["type"] = typeName(type);
    j["amount"] = amount;
    j["probability"] = probability;
    j["sprite"] = sprite;
    j["caption"] = caption;
    j["itemId"] = itemId;
    j["diamondValue"] = diamondValue;
    return j;
}

std::optional<GiftReward> GiftReward::fromJson(const Json& j, std::string& error) {
    if (!j.is_object()) {
        error = "expected an object";
        return std::nullopt;
    }
    GiftReward r;
    // A missing type, one that is not a text and an unknown name all end in the same error; type
    // is the only required key.
    auto type = j.contains("type") && j["type"].is_string() ? typeFromName(j["type"].get<std::string>()) : std::nullopt;
    if (!type) {
        error = "\"type\" must be one of diamonds, boosts, character, helmet, trail";
        return std::nullopt;
    }
    r.type = *type;
    auto readInt = [&](const char* key, int32_t& out, int32_t min) {
        // An absent key is no error and leaves the member's default.
        if (!j.contains(key)) return true;
        // Compared as 64-bit before narrowing, so an oversized number is refused rather than
        // wrapped.
        if (!j[key].is_number_integer() || j[key].get<int64_t>() < min || j[key].get<int64_t>() > 1'000'000) {
            error = std::string("\"") + key + "\" must be a whole number from " + std::to_string(min) + " to 1000000";
            return false;
        }
        out = j[key].get<int32_t>();
        return true;
    };
    // Stops at the first bad key, so error names that one. itemId may be -1, the value for no
    // item.
    if (!readInt("amount", r.amount, 0) || !readInt("diamondValue", r.diamondValue, 0) || !readInt("itemId", r.itemId, -1))
        return std::nullopt;
    if (j.contains("probability")) {
        // NaN would pass the test for below 0, since its comparisons are false, and would then
        // spoil the running sum of the gift draw.
        if (!j["probability"].is_number() || !std::isfinite(j["probability"].get<double>()) ||
            j["probability"].get<double>() < 0) {
            error = "\"probability\" must be a number of 0 or more";
            return std::nullopt;
        }
        r.probability = j["probability"].get<float>();
    }
    for (auto [key, out] : {std::pair{"sprite", &r.sprite}, std::pair{"caption", &r.caption}}) {
        if (!j.contains(key)) continue;
        if (!j[key].is_string()) {
            error = std::string("\"") + key + "\" must be a text";
            return std::nullopt;
        }
        *out = j[key].get<std::string>();
    }
    return r;
}

}  // namespace zv
