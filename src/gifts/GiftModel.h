#pragma once
// The gift's authored tables (assets/content/gifts.json: freeGiftFrequencyInMinutes, firstReward, the
// weighted rewards, the video and social rewards) and the free gift's timer, a scene service.
//
// The timer is "next_gift_timestamp" in UTC ticks (DateTime::nowUtc), so that neither a change of time
// zone nor summer time moves it. A store written before kept local ticks there: it is read once as local
// time, converted and stored again as UTC. A next-gift time further away than one interval (the clock was
// set back, or an old value was off) is brought back to one interval from now, so that the gift is never
// locked for longer than the interval.

#include "gifts/GiftReward.h"
#include "notices/FreeGiftSource.h"
#include "platform/scene/Component.h"

#include <cstdint>
#include <string>
#include <vector>

namespace zv {

class LooksRandom;

class GiftModel : public Component, public FreeGiftSource {
    ZV_COMPONENT(GiftModel)
public:
    // Fields: content (the table's asset path; default content/gifts.json).
    void load(FieldReader& r) override;
    // Reads the table and registers with the scene.
    void awake() override;

    // Replaces the authored content with the file at path (a full path); false, with a log line naming
    // the file and the field, when it is missing or malformed (the defaults below stay).
    bool loadContentFile(const std::string& path);
    bool loadContent(const Json& j, const std::string& file);

    bool isFreeGiftAvailable() override;
    // Next-gift time minus now, in ticks (negative once available).
    int64_t getNextGiftTimeSpan();
    // The countdown: minutes (left out at 0) and seconds with small unit names, "5<size=20>min</size> 3<size=20>sec</size>".
    std::string getNextGiftTimeCounter();
    static std::string formatCounter(int64_t remainingTicks);
    // Next-gift time = now + the interval, cached and stored (with its UTC mark).
    void setNewNextGiftTime();
    // The cached next-gift time in UTC ticks, read (and converted from local time) on first use.
    int64_t getNextGiftTime();

    // The first gift's fixed reward, then draws from the table; item kinds with nothing left to unlock
    // never come out as items (see resolveReward).
    GiftReward getRandomGiftReward();
    // Fills in what an opened reward gives: an item reward gets a locked item of its kind (itemId, its
    // picture and name), or, when none is left, becomes its diamondValue in diamonds. Others get "+amount".
    GiftReward resolveReward(GiftReward reward);
    // Whether the kind of an item reward still has a locked normal item (always true for the others).
    bool hasLockedItems(GiftRewardType type);

    bool typeAvailable(GiftType type);
    GiftType getTypeToShow();
    bool isVideoGiftAvailable() { return typeAvailable(GiftType::Video); }
    void setActiveGiftType(GiftType type) { activeGiftType = type; }
    GiftType getActiveGiftType() const { return activeGiftType; }

    // Draws from random instead of the app's LooksRandom (tests); nullptr goes back to it.
    void setRandom(LooksRandom* random) { randomOverride_ = random; }

    // Authored.
    std::string facebookUrl;
    std::string twitterUrl;
    int32_t freeGiftFrequencyInMinutes = 10;
    GiftReward videoGiftReward{0, 50, GiftRewardType::Diamonds, {}, {}, -1, 0};
    GiftReward facebookGiftReward{0, 50, GiftRewardType::Diamonds, {}, {}, -1, 0};
    GiftReward twitterGiftReward{0, 50, GiftRewardType::Diamonds, {}, {}, -1, 0};
    std::vector<GiftReward> rewards;
    GiftReward firstReward{1, 100, GiftRewardType::Diamonds, {}, {}, -1, 0};
    // The picture of an item reward given as diamonds.
    std::string diamondsSprite;

    GiftType activeGiftType = GiftType::None;
    // UTC ticks; 0 until first needed.
    int64_t nextGiftTime = 0;

private:
    // [0, count) from the gift's random source.
    int32_t drawIndex(int32_t count);
    float drawValue();
    int64_t intervalTicks() const;

    std::string contentFile_ = "content/gifts.json";
    LooksRandom* randomOverride_ = nullptr;
};

}  // namespace zv
