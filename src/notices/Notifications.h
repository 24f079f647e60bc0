#pragma once
// The notices: for each place that carries a badge (Target), whether it is marked and with what count,
// and which one-time notices (Message) the player has already seen ("notification_messages").
//
// One instance serves the program: an app session service (the first constructed wins; a later one
// stays unregistered and unused). The seen flags are read from the store on first use, since the app
// makes its services before the engine opens the store; reload() reads them again (a cloud restore).
// Every query reads the game's state now (the wallet, the skills, the gift, the missions, the looks'
// catalogues of the active scene): nothing is cached but the seen flags. Main thread only.
//
// A look is "for sale" by the catalogue's own flags (bought with diamonds: priced and not a reward
// item), and the starting looks are the free ones, whatever their ids.

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace zv {

class Notifications {
public:
    // FirstUpgrade keeps its slot in the stored list ("notification_messages" holds 6 entries) but marks
    // nothing: the skills badge counts the affordable upgrades instead.
    enum class Message : int32_t { FreeGift = 0, ModeUnlocked = 1, ShieldsUnlocked = 2, FirstCharacter = 3, FirstTrail = 4, FirstUpgrade = 5 };
    static constexpr int32_t MESSAGE_COUNT = 6;
    enum class Target : int32_t { BackToMenu = 0, Customization = 1, Characters = 2, Shields = 3, Trails = 4, Upgrade = 5, Missions = 6 };

    Notifications();
    ~Notifications();
    Notifications(const Notifications&) = delete;
    Notifications& operator=(const Notifications&) = delete;

    // The badges of the main menu and the results: count (set to 0 by the caller) gets the number to show.
    bool shouldBeMarked(Target target, int32_t& count);
    // Whether the notice holds now.
    bool shouldBeMarked(Message message);
    // The customise screen's badges, which carry no count.
    bool shouldBeMarked(Target target);
    // The player opened the tab of a one-time notice (ShieldsUnlocked, FirstCharacter, FirstTrail): when
    // it holds it is seen for good and true comes back; otherwise nothing changes.
    bool isVisitMessage(Message message);
    // Stores the notice as seen (the store is flushed at once).
    void markAsSeen(Message message);
    bool isSeen(Message message);
    // Skills not at their top level whose next level the wallet can pay (the backpack is not counted).
    int32_t getAvailableSkillCount();

    bool isFreeGift();
    bool isModeUnlocked();
    bool isShieldsUnlocked();
    bool isFirstCharacter();
    bool isFirstTrail();

    // Reads the seen flags from the store again.
    void reload();

    // The names badges and the scene data use: "back_to_menu", "customization", "characters", "shields",
    // "trails", "upgrade", "missions".
    static std::optional<Target> targetByName(std::string_view name);
    static const char* targetName(Target target);

private:
    void ensureLoaded();
    int32_t missionsToClaim();

    std::vector<bool> messagesStatus_;
    bool loaded_ = false;
    bool registered_ = false;
};

}  // namespace zv
