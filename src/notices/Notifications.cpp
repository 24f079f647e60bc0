/*
 * Answers whether a notice holds by combining live game state with the stored seen flags. The
 * shouldBeMarked() overloads for targets gather the single-notice checks, and the counted one adds
 * affordable upgrades and claimable missions. Models are looked up on each query, and a missing
 * one counts as nothing to show. The seen flags load on first use and silence the shield,
 * character and trail notices; isVisitMessage() sets them when the player visits.
 */
#include "notices/Notifications.h"

#include "looks/CharactersModel.h"
#include "looks/TrailsModel.h"
#include "notices/FreeGiftSource.h"
#include "platform/scene/Services.h"
#include "platform/services/App.h"
#include "progress/DiamondsModel.h"
#include "progress/Prefs.h"
#include "progression/MissionManager.h"
#include "skills/SkillsModel.h"

#include <array>

namespace zv {

namespace {

// Indexed by the value of Target, so the order must match the enum: "trails" sits at index 4, as
// Target::Trails does. A new target needs its name at the same position.
constexpr std::array<const char*, 7> NOTICE_TARGET_NAMES = {"back_to_menu", "customization", "characters", "shields",
                                                             "trails",       "upgrade",       "missions"};

// The skills the badge counts, in the order they are asked.
constexpr SkillsModel::Skills NOTICE_COUNTED_SKILLS[] = {SkillsModel::Skills::Bomb,   SkillsModel::Skills::Boost,
                                                         SkillsModel::Skills::GoldRush, SkillsModel::Skills::Magnet,
                                                         SkillsModel::Skills::Shield, SkillsModel::Skills::Zoom};

// The player still has only the starting looks (the free ones), and the wallet can pay the first one
// sold for diamonds, in catalogue order. By the flags, not by ids: the catalogue's ids start at 1 and the
// free ones need not come first.
template <typename Model>
bool noticeFirstForSaleAffordable(Model* model) {
    // Without the model or the wallet nothing can be judged, so there is no notice.
    DiamondsModel* wallet = findService<DiamondsModel>();
    if (!model || !wallet) return false;
    for (int32_t id : model->getUnlockedItemsId()) {
        const auto* item = model->getItemById(id);
        // One unlocked look that is a reward or has a price means the player is past the starting
        // looks, which ends the notice.
        if (item && (item->rewardItem || item->cost > 0)) return false;
    }
    for (const auto* item : model->getItems())
        if (item->isNormalItem()) return wallet->haveDiamonds(item->cost);
    // Only the first normal item decides: if it costs 50 and the wallet holds 30, the answer is
    // false even when a later one costs 20. A catalogue without normal items gives false too.
    return false;
}

}  // namespace

// The result is kept so that the destructor knows whether this instance holds the registration.
Notifications::Notifications() { registered_ = App::services().add(*this, {}, Services::Lifetime::Session); }

Notifications::~Notifications() {
    // An instance that was refused must not take the registered one out of the services.
    if (registered_) App::services().remove(*this);
}

void Notifications::ensureLoaded() {
    if (loaded_) return;
    // Set before reading, so the store is read once until reload() clears the flag.
    loaded_ = true;
    messagesStatus_ = Prefs::loadNotificationMessages(MESSAGE_COUNT);
    // A shorter list (an older store) reads the missing notices as not seen; a longer one keeps its tail.
    if (messagesStatus_.size() < static_cast<size_t>(MESSAGE_COUNT)) messagesStatus_.resize(MESSAGE_COUNT, false);
}

void Notifications::reload() {
    loaded_ = false;
    ensureLoaded();
}

bool Notifications::isSeen(Message message) {
    ensureLoaded();
    // The index is in range because ensureLoaded() leaves at least MESSAGE_COUNT entries, and the
    // Message values run from 0 to 5.
    return messagesStatus_[static_cast<size_t>(message)];
}

void Notifications::markAsSeen(Message message) {
    ensureLoaded();
    messagesStatus_[static_cast<size_t>(message)] = true;
    // The whole list is written back, including any entries beyond MESSAGE_COUNT that were loaded.
    Prefs::saveNotificationMessages(messagesStatus_);
}

bool Notifications::isFreeGift() {
    FreeGiftSource* gift = findService<FreeGiftSource>();
    return gift && gift->isFreeGiftAvailable();
}

// Rests on two stored flags of its own, not on the seen list, so markAsSeen() does not clear it.
bool Notifications::isModeUnlocked() { return Prefs::loadShowUnlockHardMode() || Prefs::loadShowUnlockTimeAttack(); }

bool Notifications::isShieldsUnlocked() {
    // The seen flag is tested first, so once the notice is seen the skills are not looked up.
    if (isSeen(Message::ShieldsUnlocked)) return false;
    SkillsModel* skills = findService<SkillsModel>();
    return skills && skills->getSkillRealLevel(SkillsModel::Skills::Shield) > 0;
}

bool Notifications::isFirstCharacter() {
    return !isSeen(Message::FirstCharacter) && noticeFirstForSaleAffordable(findService<CharactersModel>());
}

bool Notifications::isFirstTrail() {
    return !isSeen(Message::FirstTrail) && noticeFirstForSaleAffordable(findService<TrailsModel>());
}

bool Notifications::shouldBeMarked(Message message) {
    switch (message) {
        case Message::FreeGift: return isFreeGift();
        case Message::ModeUnlocked: return isModeUnlocked();
        case Message::ShieldsUnlocked: return isShieldsUnlocked();
        case Message::FirstCharacter: return isFirstCharacter();
        case Message::FirstTrail: return isFirstTrail();
        case Message::FirstUpgrade: return false;
    }
    return false;
}

// Each skill is checked against the full wallet, not against what would be left after buying
// another. With 100 diamonds and two upgrades at 80 each, the result is 2, though only one can be
// bought.
int32_t Notifications::getAvailableSkillCount() {
    SkillsModel* skills = findService<SkillsModel>();
    DiamondsModel* wallet = findService<DiamondsModel>();
    if (!skills || !wallet) return 0;
    int32_t n = 0;
    for (SkillsModel::Skills s : NOTICE_COUNTED_SKILLS)
        if (!skills->isMaxed(s) && wallet->haveDiamonds(skills->getUpgradeCost(s))) n++;
    return n;
}

int32_t Notifications::missionsToClaim() {
    MissionManager* missions = App::services().find<MissionManager>();
    return missions ? missions->missionToClaimCount() : 0;
}

// The count has two conventions: some cases assign it and Customization adds to it, so the caller
// must pass 0, as refresh() does. Characters, Shields and Trails carry no count: they return false
// and leave it untouched.
bool Notifications::shouldBeMarked(Target target, int32_t& count) {
    switch (target) {
        case Target::BackToMenu:
            // Upgrades and missions add their full numbers, each notice below adds at most one:
            // two affordable upgrades, one mission to claim and a waiting gift make 4.
            count = getAvailableSkillCount() + missionsToClaim();
            for (Message m : {Message::FreeGift, Message::FirstCharacter, Message::FirstTrail, Message::ModeUnlocked,
                              Message::ShieldsUnlocked})
                count += shouldBeMarked(m) ? 1 : 0;
            return count > 0;
        case Target::Customization:
            for (Message m : {Message::FirstCharacter, Message::FirstTrail, Message::ShieldsUnlocked})
                count += shouldBeMarked(m) ? 1 : 0;
            return count > 0;
        case Target::Upgrade:
            count = getAvailableSkillCount();
            return count > 0;
        case Target::Missions:
            count = missionsToClaim();
            return count > 0;
        default: return false;
    }
}

// For badges without a number. Upgrade and Missions fall to the default and return false, so a
// badge on those targets must be counted to show.
bool Notifications::shouldBeMarked(Target target) {
    switch (target) {
        case Target::BackToMenu:
            return isFreeGift() || isFirstCharacter() || isFirstTrail() || isModeUnlocked();
        case Target::Customization: return isFirstCharacter() || isFirstTrail() || isShieldsUnlocked();
        case Target::Characters: return isFirstCharacter();
        case Target::Shields: return isShieldsUnlocked();
        case Target::Trails: return isFirstTrail();
        default: return false;
    }
}

// Not a plain query: a true answer also stores the notice as seen, so a second call for the same
// message returns false.
bool Notifications::isVisitMessage(Message message) {
    if (message != Message::ShieldsUnlocked && message != Message::FirstTrail && message != Message::FirstCharacter)
        return false;
    // Must come before markAsSeen(), which makes these notices stop holding. A visit before the
    // notice holds returns here and leaves it unseen, so it can still appear later.
    if (!shouldBeMarked(message)) return false;
    markAsSeen(message);
    return true;
}

// The match is exact, including case; an empty or unknown name gives nullopt.
std::optional<Notifications::Target> Notifications::targetByName(std::string_view name) {
    for (size_t i = 0; i < NOTICE_TARGET_NAMES.size(); i++)
        if (name == NOTICE_TARGET_NAMES[i]) return static_cast<Target>(i);
    return std::nullopt;
}

const char* Notifications::targetName(Target target) {
    // A negative value becomes a very large index here, so the one bound check below covers both
    // ends and gives "".
    const auto i = static_cast<size_t>(target);
    return i < NOTICE_TARGET_NAMES.size() ? NOTICE_TARGET_NAMES[i] : "";
}

}  // namespace zv
