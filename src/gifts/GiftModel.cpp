/*
 * Decides when a gift is due, which offer to show and what an opened gift holds. The content table
 * is read at awake over built-in defaults. The timer is read from the store on first need and kept
 * in nextGiftTime, which later questions measure against the clock. A reward takes two steps in
 * order: getRandomGiftReward picks an entry, then resolveReward turns it into a definite item or
 * amount. Offers and table entries are both drawn through drawIndex, so one random source steers
 * them.
 */
#include "gifts/GiftModel.h"

#include "looks/CharactersModel.h"
#include "looks/LooksRandom.h"
#include "looks/ShieldVisualModel.h"
#include "looks/TrailsModel.h"
#include "online/InternetConnectionManager.h"
#include "platform/core/Assets.h"
#include "platform/core/DateTime.h"
#include "platform/core/Log.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/FieldReader.h"
#include "platform/scene/Scene.h"
#include "platform/services/App.h"
#include "platform/services/RewardedVideo.h"
#include "progress/Prefs.h"

#include <algorithm>

namespace zv {

ZV_REGISTER_COMPONENT(GiftModel)

namespace {

// An item reward's catalogue, through the one interface its kind's model answers.
template <typename Fn>
auto withCatalogue(GiftRewardType type, Fn&& fn) {
    // fn gets a different pointer type in each case, so it must return the same type for all of
    // them. It must also accept null: a service may be absent, and kinds that are not items get a
    // null pointer here.
    switch (type) {
    case GiftRewardType::Character: return fn(findService<CharactersModel>());
    case GiftRewardType::Helmet: return fn(findService<ShieldVisualModel>());
    case GiftRewardType::Trail: return fn(findService<TrailsModel>());
    default: return fn(static_cast<CharactersModel*>(nullptr));
    }
}

}  // namespace

void GiftModel::load(FieldReader& r) { r.read("content", contentFile_); }

void GiftModel::awake() {
    gameObject().scene().addService(*this);
    // Registered under the interface too, so that code which only asks whether a gift is due need
    // not know this class.
    gameObject().scene().services().add<FreeGiftSource>(*this, handle());
    loadContentFile(Assets::path(contentFile_));
}

bool GiftModel::loadContentFile(const std::string& path) {
    auto j = loadJsonFile(path);
    if (!j) return false;
    return loadContent(*j, path);
}

// Each field stands by itself: a bad one is logged and makes the result false, but the good ones
// are still applied. A missing field is no error.
bool GiftModel::loadContent(const Json& j, const std::string& file) {
    auto fail = [&](const std::string& where, const std::string& what) {
        Log::error("{}: {}: {}; the gift keeps its defaults there", file, where, what);
        return false;
    };
    if (!j.is_object()) return fail("(top)", "expected an object");
    bool ok = true;
    if (j.contains("freeGiftFrequencyInMinutes")) {
        const Json& f = j["freeGiftFrequencyInMinutes"];
        // The range is checked in 64 bits before narrowing, so an oversized number fails instead
        // of wrapping into range. A value such as 2.5 fails as well, not being an integer.
        if (f.is_number_integer() && f.get<int64_t>() >= 1 && f.get<int64_t>() <= 7 * 24 * 60)
            freeGiftFrequencyInMinutes = f.get<int32_t>();
        else
            ok = fail("freeGiftFrequencyInMinutes", "expected whole minutes from 1 to 10080");
    }
    for (auto [key, out] : {std::pair{"firstReward", &firstReward}, std::pair{"videoGiftReward", &videoGiftReward},
                            std::pair{"facebookGiftReward", &facebookGiftReward},
                            std::pair{"twitterGiftReward", &twitterGiftReward}}) {
        if (!j.contains(key)) continue;
        std::string error;
        if (auto r = GiftReward::fromJson(j[key], error)) *out = *r;
        else ok = fail(key, error);
    }
    if (j.contains("rewards")) {
        if (!j["rewards"].is_array()) {
            ok = fail("rewards", "expected a list");
        } else {
            // A list replaces the old table even if all its entries are left out; with an empty
            // table getRandomGiftReward falls back on firstReward.
            rewards.clear();
            for (size_t k = 0; k < j["rewards"].size(); k++) {
                std::string error;
                if (auto r = GiftReward::fromJson(j["rewards"][k], error)) rewards.push_back(*r);
                else ok = fail("rewards[" + std::to_string(k) + "]", error + " (left out)");
            }
        }
    }
    for (auto [key, out] : {std::pair{"facebookUrl", &facebookUrl}, std::pair{"twitterUrl", &twitterUrl},
                            std::pair{"diamondsSprite", &diamondsSprite}})
        if (j.contains(key) && j[key].is_string()) *out = j[key].get<std::string>();
    return ok;
}

// The cast comes first so that the product is worked out in 64 bits; 10 minutes give the ticks of
// 600 seconds.
int64_t GiftModel::intervalTicks() const {
    return static_cast<int64_t>(freeGiftFrequencyInMinutes) * 60 * DateTime::TICKS_PER_SECOND;
}

int64_t GiftModel::getNextGiftTime() {
    if (nextGiftTime != 0) return nextGiftTime;
    const int64_t now = DateTime::nowUtc();
    if (!Prefs::hasNextGiftTimestamp()) {
        // A player who never opened a gift has one waiting.
        nextGiftTime = now;
        return nextGiftTime;
    }
    int64_t stored = Prefs::loadNextGiftTimestamp();
    bool rewrite = false;
    // In a zone two hours ahead of UTC, a stored 14:00 becomes 12:00. This has to come before the
    // cap below: unconverted, the time would look two hours further off than it is and could be
    // cut to a full interval.
    if (!Prefs::loadNextGiftTimestampIsUtc()) {
        // Written in local time by an older version: the zone's offset now is the best guess of it then.
        stored -= DateTime::now() - now;
        rewrite = true;
    }
    if (stored - now > intervalTicks()) {
        stored = now + intervalTicks();
        rewrite = true;
    }
    nextGiftTime = stored;
    if (rewrite) {
        Prefs::saveNextGiftTimestamp(nextGiftTime);
        Prefs::saveNextGiftTimestampIsUtc(true);
    }
    return nextGiftTime;
}

// Zero counts as due, so a player with no stored timer, whose next gift time is set to now, has a
// gift at once.
bool GiftModel::isFreeGiftAvailable() { return getNextGiftTimeSpan() <= 0; }

// With a 10 minute interval and 4 minutes left, a clock set back an hour would show 64 minutes to
// go; the timer is pulled in to 10 and stored. The result uses nextGiftTime because next still
// holds the old value.
int64_t GiftModel::getNextGiftTimeSpan() {
    const int64_t next = getNextGiftTime();
    const int64_t now = DateTime::nowUtc();
    // The clock went back since the timer was read: never wait longer than one interval.
    if (next - now > intervalTicks()) {
        nextGiftTime = now + intervalTicks();
        Prefs::saveNextGiftTimestamp(nextGiftTime);
        Prefs::saveNextGiftTimestampIsUtc(true);
    }
    return nextGiftTime - now;
}

// 303 seconds read as 5 min 3 sec, and 42 seconds as 42 sec alone. Part seconds are dropped, and a
// time already past counts as 0.
std::string GiftModel::formatCounter(int64_t remainingTicks) {
    const int64_t seconds = std::max<int64_t>(0, remainingTicks) / DateTime::TICKS_PER_SECOND;
    const int64_t minutes = (seconds / 60) % 60;
    std::string text;
    if (minutes > 0) text = std::to_string(minutes) + "<size=20>min</size> ";
    return text + std::to_string(seconds % 60) + "<size=20>sec</size>";
}

std::string GiftModel::getNextGiftTimeCounter() { return formatCounter(getNextGiftTimeSpan()); }

// The mark goes with the timestamp: without it the next start would take the value for local time
// and shift it by the zone's offset.
void GiftModel::setNewNextGiftTime() {
    nextGiftTime = DateTime::nowUtc() + intervalTicks();
    Prefs::saveNextGiftTimestamp(nextGiftTime);
    Prefs::saveNextGiftTimestampIsUtc(true);
}

// A source given to setRandom comes first, then the app's. The last resort is static so that its
// sequence moves on from call to call.
int32_t GiftModel::drawIndex(int32_t count) {
    LooksRandom* random = randomOverride_ ? randomOverride_ : App::services().find<LooksRandom>();
    if (random) return random->index(count);
    static LooksRandom own;  // no app (a tool): a fixed sequence is as good as any
    return own.index(count);
}

// A float holds every whole number up to 2 to the power 24 exactly, so the largest draw stays just
// under 1 and is not rounded up to it.
float GiftModel::drawValue() {
    constexpr int32_t STEPS = 1 << 24;
    return static_cast<float>(drawIndex(STEPS)) / static_cast<float>(STEPS);
}

bool GiftModel::hasLockedItems(GiftRewardType type) {
    if (type == GiftRewardType::Diamonds || type == GiftRewardType::Boosts) return true;
    // A missing catalogue counts as having nothing locked, which takes its kind out of the draw.
    return withCatalogue(type, [](auto* catalogue) { return catalogue && !catalogue->isAllNormalItemsUnlocked(); });
}

// The copy returned is not ready to give: an item has no definite id until resolveReward. The
// first call also writes to the store, so it belongs in the same step as the booking.
GiftReward GiftModel::getRandomGiftReward() {
    if (!Prefs::loadFirstRewardReceived()) {
        Prefs::saveFirstRewardReceived(true);
        return firstReward;
    }
    // The zero stays in the table, and the other weights are not scaled up. With weights 0.5, 0.3
    // and 0.2 and the second zeroed, a draw of 0.6 takes the third entry, where the sum reaches
    // 0.7; a draw of 0.8 matches none and goes to the fallback.
    for (GiftReward& r : rewards)
        if (r.isItem() && !hasLockedItems(r.type)) r.probability = 0;
    const float v = drawValue();
    float sum = 0;
    for (const GiftReward& r : rewards) {
        sum += r.probability;
        if (r.probability > 0 && v < sum) return r;
    }
    // Weights summing to v or less: the first entry that can still be given, else the first one (which
    // resolveReward turns into diamonds).
    for (const GiftReward& r : rewards)
        if (r.probability > 0) return r;
    if (!rewards.empty()) return rewards.front();
    return firstReward;
}

// firstReward and the video and social rewards skip the draw's check for locked items, so the turn
// to diamonds is needed here as well.
GiftReward GiftModel::resolveReward(GiftReward reward) {
    if (reward.isItem()) {
        bool given = withCatalogue(reward.type, [&reward](auto* catalogue) {
            if (!catalogue) return false;
            std::optional<int32_t> id = catalogue->getRandomLockedItemId();
            const auto* item = id ? catalogue->getItemById(*id) : nullptr;
            // Both the id and the item are found before reward is changed, so a failed try leaves
            // no half-filled item.
            if (!item) return false;
            reward.itemId = *id;
            reward.sprite = item->getSprite();
            reward.caption = item->getName();
            return true;
        });
        if (given) return reward;
        // Nothing of that kind left to unlock: its worth in diamonds, never an item that does not exist.
        reward.type = GiftRewardType::Diamonds;
        reward.amount = reward.diamondValue;
        reward.itemId = -1;
        reward.sprite = diamondsSprite;
    }
    reward.caption = reward.amountCaption();
    return reward;
}

// The Facebook and Twitter gifts fall under default: they have their own opening calls and are not
// offered on the button.
bool GiftModel::typeAvailable(GiftType type) {
    switch (type) {
    case GiftType::None: return true;
    case GiftType::Free: return isFreeGiftAvailable();
    case GiftType::Video: return RewardedVideo::isReady() && InternetConnectionManager::isInternetConnectionAvailable();
    default: return false;
    }
}

// A gift that is due wins without a draw. None can come out of the loop, and GiftController then
// shows the waiting free gift. The limit of 64 keeps a source that repeats an unavailable type
// from looping for ever.
GiftType GiftModel::getTypeToShow() {
    if (isFreeGiftAvailable()) return GiftType::Free;
    // Each of the five offers has its draw: 1 is the waiting free gift, others only when available.
    for (int attempt = 0; attempt < 64; attempt++) {
        const auto type = static_cast<GiftType>(drawIndex(5));
        if (type == GiftType::Free || typeAvailable(type)) return type;
    }
    return GiftType::Free;
}

}  // namespace zv
