#include "menu/MainMenuController.h"

#include "accessibility/AccessibilityOptions.h"

#include "achievements/Achievements.h"
#include "analytics/AnalyticsManager.h"
#include "audio/AudioManager.h"
#include "customize/CharacterList.h"
#include "customize/ModeUnlockController.h"
#include "customize/ShieldList.h"
#include "gifts/GiftController.h"
#include "gifts/GiftRewardController.h"
#include "input/InputController.h"
#include "menu/ModeUnlockCelebration.h"
#include "notices/NotificationIconController.h"
#include "platform/core/Assets.h"
#include "platform/core/Localisation.h"
#include "platform/core/ScreenJournal.h"
#include "platform/input/Input.h"
#include "platform/render/Gui.h"
#include "platform/render/SvgPicture.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/FieldReader.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Tween.h"
#include "platform/services/App.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/UiText.h"
#include "progress/DiamondsModel.h"
#include "progress/Prefs.h"
#include "run/AttractMode.h"
#include "run/RunContext.h"
#include "screens/AchievementsPopup.h"
#include "screens/GameMenuController.h"
#include "screens/LocalNotificationsDialog.h"
#include "screens/PopupRegistry.h"
#include "skills/SkillsModel.h"
#include "social/SocialManager.h"
#include "tutorial/TutorialManager.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace zv {

ZV_REGISTER_COMPONENT(MainMenuController)

namespace {
// This order is shared by the children of modes, the number keys and pressMode: 0 normal, 1 hard,
// 2 time attack. Changing one means changing all of them.
constexpr const char* MODE_KEYS[] = {"MODE_NORMAL_TEXT", "MODE_HARD_TEXT", "MODE_TIME_ATTACK_TEXT"};
constexpr int MODE_COUNT = 3;

void setActive(GameObject* o, bool active) {
    if (o) o->setActive(active);
}

// Replaces the button's handler. An object that is unset or has no UiButton is passed over, so a
// scene may leave a button out.
void onClick(const ObjectHandle& h, std::function<void()> fn) {
    if (GameObject* o = h.get())
        if (auto* b = o->getComponent<UiButton>()) b->onClick = std::move(fn);
}

// A picture's own size in canvas units (our pictures are SVGs with a size of their own; 0 for none).
Vec2 naturalSize(const std::string& picture) {
    Vec2 size{};
    SvgPicture::canvasSize(picture, size.x, size.y);
    return size;
}

// Rounds halves to even, as the figures on the buttons are written.
long roundEven(double v) { return std::lrint(v); }
}  // namespace

void MainMenuController::load(FieldReader& r) {
    r.readObject("modes", modes);
    r.readObject("hardModeButtonLocked", hardModeButtonLocked);
    r.readComponent("hardModeButtonProgress", hardModeButtonProgress);
    r.readComponent("hardModeButtonLine1", hardModeButtonLine1);
    r.readComponent("hardModeButtonLine2", hardModeButtonLine2);
    r.readComponent("hardModeButtonProgressBar", hardModeButtonProgressBar);
    r.readObject("timeAttackButtonLocked", timeAttackButtonLocked);
    r.readComponent("timeAttackButtonProgress", timeAttackButtonProgress);
    r.readComponent("timeAttackButtonLine1", timeAttackButtonLine1);
    r.readComponent("timeAttackButtonLine2", timeAttackButtonLine2);
    r.readComponent("timeAttackButtonProgressBar", timeAttackButtonProgressBar);
    r.read("hardModeUnlockProgressFormat", hardModeUnlockProgressFormat);
    r.read("timeAttackUnlockProgressFormat", timeAttackUnlockProgressFormat);
    r.read("colorPositive", colorPositive);
    r.read("colorNegative", colorNegative);
    r.readComponent("modeUnlockController", modeUnlockController);
    r.readComponent("currentCharacterImage", currentCharacterImage);
    r.readComponent("currentShieldImage", currentShieldImage);
    r.readAtLeast("characterScale", characterScale, 0.01f);
    r.read("helmetRaise", helmetRaise);
    r.readObject("controls", controls);
    r.readObject("skills", skills);
    r.readObject("achievements", achievements);
    r.readComponent("achievementsPopup", achievementsPopup);
    r.readObject("customise", customise);
    r.readObject("gift", gift);
    r.readObject("missions", missions);
    r.readComponent("notificationsDialog", notificationsDialog);
    r.readAtLeast("notificationsDialogDelay", notificationsDialogDelay, 0.0f);
    r.readComponent("customizeMark", customizeMark);
    r.readComponent("upgradeMark", upgradeMark);
    r.readComponent("missionMark", missionMark);
}

GameObject* MainMenuController::modeButton(int index) const {
    return index >= 0 && index < static_cast<int>(modeButtons_.size()) ? modeButtons_[static_cast<size_t>(index)].get()
                                                                        : nullptr;
}

TutorialManager* MainMenuController::tutorial() const { return findService<TutorialManager>(); }

bool MainMenuController::lessonShows() const {
    const TutorialManager* t = tutorial();
    return t && t->isBusy();
}

void MainMenuController::updateNotifications() {
    int32_t count = 0;
    if (NotificationIconController* b = customizeMark.get()) b->refresh(count);
    TutorialManager* t = tutorial();
    if (NotificationIconController* b = missionMark.get())
        if (b->refresh(count) && count > 0 && t && t->isMissionsTutorialConditions())
            t->tryShowTutorialStep(TutorialManager::TUTORIAL_SHOW_MISSION_BUTTON, 0.4f);
    if (NotificationIconController* b = upgradeMark.get())
        if (b->refresh(count) && count > 0 && t && t->isSkillsTutorialConditions())
            t->tryShowTutorialStep(TutorialManager::TUTORIAL_SHOW_BUTTON_SKILL, 0.4f);
}

void MainMenuController::awake() {
    if (GameObject* m = modes.get())
        for (GameObject* face : m->children()) modeButtons_.push_back(face->handle());
    for (int k = 0; k < MODE_COUNT; k++)
        if (GameObject* o = modeButton(k))
            if (auto* b = o->getComponent<UiButton>()) b->onClick = [this, k] { pressMode(k); };
    onClick(hardModeButtonLocked, [this] { onUnlockHardModeClick(); });
    onClick(timeAttackButtonLocked, [this] { onUnlockTimeAttackClick(); });
    onClick(controls, [this] { switchControls(); });
    onClick(skills, [this] { onSkillsClick(); });
    onClick(achievements, [this] { openAchievements(); });
    onClick(customise, [this] { onCharacterCustomizationClick(); });
    onClick(missions, [this] { onMissionsClick(); });
    gameObject().setActive(shown_);
}

void MainMenuController::start() {
    // After every awake: the gift button answers through the menu, so it waits for the menu as the
    // menu's other buttons do.
    onClick(gift, [this] { onGiftOpenClick(); });
    // After a free gift's reward the game asks, once, whether reminders are wanted.
    GameObject* o = gift.get();
    GiftController* giftController = o ? o->getComponent<GiftController>() : nullptr;
    if (GiftRewardController* popup = giftController ? giftController->giftRewardController.get() : nullptr)
        popup->hidden.subscribe(handle(), [this, popup] {
            if (popup->currentGiftType == GiftType::Free) waitAndShowNotificationsDialog();
        });
}

void MainMenuController::waitAndShowNotificationsDialog() {
    invoke(notificationsDialogDelay, [this] {
        if (shown_) showLocalNotificationsDialog();
    });
}

void MainMenuController::showLocalNotificationsDialog() {
    if (LocalNotificationsDialog* dialog = notificationsDialog.get()) dialog->offerIfUnasked();
}

void MainMenuController::onGiftOpenClick() {
    if (!inputReceiver_ || !shown_ || lessonShows()) return;
    GameObject* o = gift.get();
    if (GiftController* giftController = o ? o->getComponent<GiftController>() : nullptr) giftController->openGift();
}

// Turns a picture's centre offset into a pivot from 0 to 1 when the offset lies within the
// half-size: centre 10 with extents 50 gives 0.5 - 10 / 50 * 0.5 = 0.4. A size of 0 gives the
// middle, avoiding a division by zero.
Vec2 MainMenuController::getSpritePivot(Vec2 centre, Vec2 extents) {
    auto share = [](float c, float e) { return e > 0 ? 0.5f - c / e * 0.5f : 0.5f; };
    return {share(centre.x, extents.x), share(centre.y, extents.y)};
}

void MainMenuController::show() {
    const bool wasShown = shown_;
    shown_ = true;
    if (!wasShown) ScreenJournal::record("main_menu", true);
    gameObject().setActive(true);
    updateCurrentCharacter();
    updateNotifications();
    if (TutorialManager* t = tutorial(); t && t->isStartGameTutorialConditions())
        t->tryShowTutorialStep(TutorialManager::TUTORIAL_MAIN_MENU_PLAY_BUTTON, 0.4f);
    refreshTexts();
    focusShownBefore_ = focusOnMenu();
    setupHardModeButton();
    setupTimeAttackButton();

    // The menu comes in; its buttons answer once it is in, unless an unlock's news is owed.
    blockInput();
    Tween::value(handle(), 0, 1, SHOW_SECONDS, [](float) {}).onComplete([this] {
        if (unlockQueue_.empty() && celebrating_ == 0 && !(modeUnlockController && modeUnlockController->isShown()))
            unblockInput();
    });

    // A demonstration run's scene celebrates nothing: the unlocks wait for the player's menu.
    if (AttractMode::active) return;
    auto* analytics = App::services().find<AnalyticsManager>();
    if (Prefs::loadShowUnlockHardMode()) {
        Prefs::saveShowUnlockHardMode(false);
        unlockHardMode();
        if (analytics) analytics->handleUnlockHard("achievement");
    }
    if (Prefs::loadShowUnlockTimeAttack()) {
        Prefs::saveShowUnlockTimeAttack(false);
        unlockTimeAttack();
        if (analytics) analytics->handleUnlockTimeAttack("achievement");
    }
}

// Turns shown_ off before anything else can answer: the handlers and the tween's follow-up in
// showNextUnlock() test it.
void MainMenuController::hide() {
    if (shown_) ScreenJournal::record("main_menu", false);
    shown_ = false;
    blockInput();
    gameObject().setActive(false);
}

// Refreshes the preview from the current looks. The helmet is sized with the character's scale and
// appears only while the shield skill has durability left.
void MainMenuController::updateCurrentCharacter() {
    const std::string character = CharacterList::currentSprite();
    const Vec2 characterSize = naturalSize(character) * characterScale;
    if (UiImage* img = currentCharacterImage.get()) {
        img->image = character;
        if (auto* rect = img->gameObject().getComponent<UiRect>()) rect->sizeDelta = characterSize;
    }
    // The character is already updated here, so a scene without a helmet image still shows the
    // right one.
    UiImage* shield = currentShieldImage.get();
    if (!shield) return;
    auto* skillsModel = findService<SkillsModel>();
    if (!skillsModel || skillsModel->getShieldDurability() <= 0) {
        shield->gameObject().setActive(false);
        return;
    }
    const std::string helmet = ShieldList::currentSprite();
    shield->image = helmet;
    if (auto* rect = shield->gameObject().getComponent<UiRect>()) {
        // Our pictures are drawn about their middle: the bounds' centre is the picture's own origin.
        rect->pivot = getSpritePivot({0, 0}, naturalSize(helmet) * 0.5f);
        rect->sizeDelta = naturalSize(helmet) * characterScale;
        // The offset is a share of the character's scaled height: helmetRaise 0.2 on a character
        // 100 units high gives -20, so it follows changes of characterScale.
        rect->anchoredPosition = {0, -helmetRaise * characterSize.y};
    }
    shield->gameObject().setActive(true);
}

void MainMenuController::setupHardModeButton() {
    auto* all = findService<Achievements>();
    if (!all) return;
    const AchievementHardMode& a = all->getHardModeAchievement();
    GameObject* unlocked = modeButton(1);
    if (a.isFinished) {
        // The locked face stays until its celebration turns it over.
        if (faceOwed(GameModel::GameMode::Hard)) return;
        setActive(unlocked, true);
        setActive(hardModeButtonLocked.get(), false);
        return;
    }
    const int32_t price = all->unlockHardModeCost;
    auto* wallet = findService<DiamondsModel>();
    const Color colour = wallet && wallet->haveDiamonds(price) ? colorPositive : colorNegative;
    setActive(unlocked, false);
    setActive(hardModeButtonLocked.get(), true);
    if (UiText* t = hardModeButtonProgress.get())
        t->setKey(hardModeUnlockProgressFormat, {std::to_string(a.progress), std::to_string(a.targetScore)});
    if (UiText* t = hardModeButtonLine1.get())
        t->setKey("HARD_MODE_UNLOCK_DESCRIPTION_TXT", {std::to_string(a.targetScore)});
    if (UiText* t = hardModeButtonLine2.get())
        t->setKey("UNLOCK_FOR_DIAMONDS_DESCRIPTION", {GameModel::colorToHex(colour), std::to_string(price)});
    if (UiImage* bar = hardModeButtonProgressBar.get())
        bar->setFillAmount(a.targetScore > 0 ? static_cast<float>(a.progress) / static_cast<float>(a.targetScore) : 0);
}

void MainMenuController::setupTimeAttackButton() {
    auto* all = findService<Achievements>();
    if (!all) return;
    const AchievementTimeAttack& a = all->getTimeAttackAchievement();
    GameObject* unlocked = modeButton(2);
    if (a.isFinished) {
        if (faceOwed(GameModel::GameMode::TimeAttack)) return;
        setActive(unlocked, true);
        setActive(timeAttackButtonLocked.get(), false);
        return;
    }
    const int32_t price = all->unlockTimeAttackCost;
    auto* wallet = findService<DiamondsModel>();
    const Color colour = wallet && wallet->haveDiamonds(price) ? colorPositive : colorNegative;
    setActive(unlocked, false);
    setActive(timeAttackButtonLocked.get(), true);
    if (UiText* t = timeAttackButtonProgress.get()) {
        if (a.progress > 0)
            t->setKey(timeAttackUnlockProgressFormat, {fmt::format("{:.2f}", a.progress)});
        else
            t->setText("-");
    }
    if (UiText* t = timeAttackButtonLine1.get())
        t->setKey("TIME_ATTACK_UNLOCK_DESCRIPTION",
                  {std::to_string(a.targetLine), std::to_string(roundEven(a.targetTime))});
    if (UiText* t = timeAttackButtonLine2.get())
        t->setKey("UNLOCK_FOR_DIAMONDS_DESCRIPTION", {GameModel::colorToHex(colour), std::to_string(price)});
    if (UiImage* bar = timeAttackButtonProgressBar.get())
        bar->setFillAmount(a.progress <= 0 || a.targetTime <= 0 ? 0 : 1 - (a.progress - a.targetTime) / a.targetTime);
}

void MainMenuController::unlockHardMode() {
    blockInput();
    if (auto* social = findService<SocialManager>())
        social->updateAchievements(AchievementEventType::UNLOCK_HARDCORE, true, 1);
    if (auto* all = findService<Achievements>()) all->getHardModeAchievement().unlock();
    setupTimeAttackButton();  // the other price's colour may have changed
    // The faces switch as its news opens, in the celebration.
    owedFaces_.push_back(GameModel::GameMode::Hard);
    unlockQueue_.push_back(GameModel::GameMode::Hard);
    showNextUnlock();
}

void MainMenuController::unlockTimeAttack() {
    blockInput();
    if (auto* social = findService<SocialManager>())
        social->updateAchievements(AchievementEventType::UNLOCK_TIME_TRIAL, true, 1);
    if (auto* all = findService<Achievements>()) all->getTimeAttackAchievement().unlock();
    setupHardModeButton();
    owedFaces_.push_back(GameModel::GameMode::TimeAttack);
    unlockQueue_.push_back(GameModel::GameMode::TimeAttack);
    showNextUnlock();
}

void MainMenuController::showNextUnlock() {
    ModeUnlockController* popup = modeUnlockController.get();
    if (!popup) {
        for (GameModel::GameMode mode : unlockQueue_) switchFace(mode);
        unlockQueue_.clear();
        return;
    }
    // One news at a time: the next waits until this one is closed.
    if (popup->isShown()) return;
    if (!subscribed_) {
        subscribed_ = true;
        popup->hidden.subscribe(handle(), [this] { showNextUnlock(); });
    }
    if (unlockQueue_.empty()) {
        if (shown_ && celebrating_ == 0) unblockInput();
        return;
    }
    const GameModel::GameMode mode = unlockQueue_.front();
    unlockQueue_.pop_front();
    popup->show(mode);
    playMagicDustSound();
    celebrate(mode);
}

bool MainMenuController::faceOwed(GameModel::GameMode mode) const {
    return std::find(owedFaces_.begin(), owedFaces_.end(), mode) != owedFaces_.end();
}

void MainMenuController::switchFace(GameModel::GameMode mode) {
    owedFaces_.erase(std::remove(owedFaces_.begin(), owedFaces_.end(), mode), owedFaces_.end());
    if (mode == GameModel::GameMode::Hard) hardModeButtonSwitch();
    else timeAttackButtonSwitch();
}

void MainMenuController::celebrate(GameModel::GameMode mode) {
    const bool hard = mode == GameModel::GameMode::Hard;
    ModeUnlockCelebration* celebration = findService<ModeUnlockCelebration>();
    GameObject* unlocked = modeButton(hard ? 1 : 2);
    if (!celebration || !unlocked) {
        switchFace(mode);
        return;
    }
    celebrating_++;
    celebration->play(hard ? hardModeButtonLocked : timeAttackButtonLocked, unlocked->handle(),
                      [this, mode] { switchFace(mode); },
                      [this] {
                          // The end of the celebration is the menu's cue, once no news is up.
                          celebrating_--;
                          if (celebrating_ == 0 && unlockQueue_.empty() && shown_ &&
                              !(modeUnlockController && modeUnlockController->isShown()))
                              unblockInput();
                      });
}

void MainMenuController::hardModeButtonSwitch() {
    setActive(modeButton(1), true);
    setActive(hardModeButtonLocked.get(), false);
}

void MainMenuController::timeAttackButtonSwitch() {
    setActive(modeButton(2), true);
    setActive(timeAttackButtonLocked.get(), false);
}

void MainMenuController::playMagicDustSound() {
    if (auto* a = findService<AudioManager>()) a->playSound("magic_dust", true);
}
// The sound starts with each unlock's news and is stopped when the player skips that news.
void MainMenuController::stopMagicDustSound() {
    if (auto* a = findService<AudioManager>()) a->stopSound("magic_dust");
}
void MainMenuController::playWooshSound() { AudioManager::oneShot("woosh"); }
void MainMenuController::playUnlockSound() { AudioManager::oneShot("unlock"); }
void MainMenuController::playHooraySound() { AudioManager::oneShot("hooray"); }
void MainMenuController::playOpenGiftSound() { AudioManager::oneShot("open_gift"); }
void MainMenuController::playFanfareSound() { AudioManager::oneShot("fanfare"); }

void MainMenuController::onUnlockHardModeClick() {
    if (!inputReceiver_ || lessonShows()) return;
    auto* all = findService<Achievements>();
    auto* wallet = findService<DiamondsModel>();
    if (!all || !wallet || !wallet->haveDiamonds(all->unlockHardModeCost)) {
        playWooshSound();
        return;
    }
    const int32_t cost = all->unlockHardModeCost;
    wallet->removeDiamonds(cost);
    if (auto* analytics = App::services().find<AnalyticsManager>()) {
        analytics->handleUnlockHard("diamonds");
        analytics->handleDiamondSink(cost, DiamondsModel::Sink::UnlockHardMode);
    }
    unlockHardMode();
}

void MainMenuController::onUnlockTimeAttackClick() {
    if (!inputReceiver_ || lessonShows()) return;
    auto* all = findService<Achievements>();
    auto* wallet = findService<DiamondsModel>();
    if (!all || !wallet || !wallet->haveDiamonds(all->unlockTimeAttackCost)) {
        playWooshSound();
        return;
    }
    const int32_t cost = all->unlockTimeAttackCost;
    wallet->removeDiamonds(cost);
    if (auto* analytics = App::services().find<AnalyticsManager>()) {
        analytics->handleUnlockTimeAttack("diamonds");
        analytics->handleDiamondSink(cost, DiamondsModel::Sink::UnlockTimeAttackMode);
    }
    unlockTimeAttack();
}

void MainMenuController::onUnlockModeSkipClick() {
    // The input is normally blocked while the news is up, so an open pop-up is enough to let the
    // skip through.
    if (!inputReceiver_ && !(modeUnlockController && modeUnlockController->isShown())) return;
    stopMagicDustSound();
    // Hiding the pop-up is what moves the queue on, through the subscription made in
    // showNextUnlock().
    if (ModeUnlockController* popup = modeUnlockController.get()) popup->hide();
}

void MainMenuController::startGame(GameModel::GameMode mode) {
    if (!inputReceiver_ || !shown_ || lessonShows() || !findService<RunContext>()) return;
    hide();
    findService<RunContext>()->startGame(mode);
}

bool MainMenuController::throughLesson(const char* lessonId, std::function<void()> act) {
    TutorialManager* t = tutorial();
    if (!t || !t->isShow()) {
        act();
        return true;
    }
    t->hideTutorial(lessonId, [h = handle(), act = std::move(act)] {
        if (h.get()) act();
    });
    // Another lesson on screen leaves the button without effect: its own went the moment it was pressed.
    return !t->isShow();
}

void MainMenuController::onStartNormalGameClick() {
    AudioManager::oneShot("click");
    throughLesson(TutorialManager::TUTORIAL_MAIN_MENU_PLAY_BUTTON, [this] { startGame(GameModel::GameMode::Normal); });
}

void MainMenuController::onStartHardcoreGameClick() {
    AudioManager::oneShot("click");
    startGame(GameModel::GameMode::Hard);
}

void MainMenuController::onStartTimeAttackGameClick() {
    AudioManager::oneShot("click");
    startGame(GameModel::GameMode::TimeAttack);
}

// One entry for the mode buttons and the keys 1 to 3. A locked mode tries the purchase instead of
// starting; without the Achievements service every mode counts as unlocked.
void MainMenuController::pressMode(int index) {
    auto* all = findService<Achievements>();
    switch (index) {
        case 0:
            onStartNormalGameClick();
            break;
        case 1:
            if (!all || all->getHardModeAchievement().isFinished)
                onStartHardcoreGameClick();
            else
                onUnlockHardModeClick();
            break;
        default:
            if (!all || all->getTimeAttackAchievement().isFinished)
                onStartTimeAttackGameClick();
            else
                onUnlockTimeAttackClick();
            break;
    }
}

void MainMenuController::onSkillsClick() {
    if (!inputReceiver_ || !shown_) return;
    AudioManager::oneShot("click");
    // Still pressable while another step shows, so the menu only waits once its own step went.
    if (throughLesson(TutorialManager::TUTORIAL_SHOW_BUTTON_SKILL, [] {
            if (auto* menu = findService<GameMenuController>()) menu->showSkills();
        }))
        blockInput();
}

void MainMenuController::onCharacterCustomizationClick() {
    if (!inputReceiver_ || !shown_ || lessonShows()) return;
    blockInput();
    if (GameMenuController* menu = findService<GameMenuController>()) menu->showCharacterCustomization();
}

void MainMenuController::onMissionsClick() {
    if (!inputReceiver_ || !shown_) return;
    AudioManager::oneShot("click");
    throughLesson(TutorialManager::TUTORIAL_SHOW_MISSION_BUTTON, [this] {
        blockInput();
        if (GameMenuController* menu = findService<GameMenuController>()) menu->showMissions();
    });
}

void MainMenuController::switchControls() {
    if (lessonShows()) return;
    if (InputController* in = findService<InputController>())
        in->setInputMode(in->isTapMode() ? InputController::InputMode::Swipe : InputController::InputMode::Tap);
    refreshTexts();
}

void MainMenuController::openAchievements() {
    AchievementsPopup* popup = achievementsPopup.get();
    if (!inputReceiver_ || !shown_ || lessonShows() || !popup || popup->isShown()) return;
    AudioManager::oneShot("click");
    popup->show();
}

void MainMenuController::refreshTexts() {
    for (int k = 0; k < MODE_COUNT; k++)
        if (GameObject* o = modeButton(k))
            if (auto* t = o->getComponentInChildren<UiText>(true))
                t->setText(std::to_string(k + 1) + "  " + Localisation::get(MODE_KEYS[k]));
    InputController* inputController = findService<InputController>();
    bool tap = inputController && inputController->isTapMode();
    if (GameObject* o = controls.get())
        if (auto* t = o->getComponentInChildren<UiText>(true))
            t->setText(Localisation::get(AccessibilityOptions::current().oneSwitch() ? "CONTROLS_ONE_SWITCH_TEXT"
                                         : tap                                        ? "CONTROLS_TAP_TEXT"
                                                                                      : "CONTROLS_SWIPE_TEXT"));
}

// Climbs from the focused button through its parents, so a button at any depth under the menu
// counts. Focus that is invisible or on an inactive button does not.
bool MainMenuController::focusOnMenu() const {
    UiButton* b = UiSystem::focused();
    if (!b || !UiSystem::focusVisible() || !b->gameObject().activeInHierarchy()) return false;
    for (const GameObject* o = &b->gameObject(); o; o = o->parent())
        if (o == &gameObject()) return true;
    return false;
}

void MainMenuController::update() {
    // During the demonstration run behind the menu every input only ends it.
    if (!shown_ || AttractMode::active) return;
    // Enter, Space and Tab keep their meaning here unless the player moved the focus onto a button
    // first; the focus those keys would show on their own is taken back.
    const bool focused = focusShownBefore_;
    focusShownBefore_ = focusOnMenu();
    // The keys belong to a pop-up over the menu (the quit question, the achievements, an unlock's news).
    if (auto* popups = findService<PopupRegistry>(); popups && popups->currentPopup()) return;
    if (AchievementsPopup* popup = achievementsPopup.get(); popup && popup->isShown()) return;
    if (ModeUnlockController* popup = modeUnlockController.get(); popup && popup->isShown()) return;
    updateNotifications();
    // A lesson on screen: its button answers (the pointer, or Enter on the focus it was given); the
    // menu's own keys wait, the texts too (a mode button may be lifted away from its row).
    if (TutorialManager* t = tutorial(); t && t->isBusy()) return;
    const bool enter = Input::keyDown(Key::Enter) || Input::keyDown(Key::Space);
    if (!focused && focusShownBefore_ && (enter || Input::keyDown(Key::Tab))) {
        UiSystem::setFocus(nullptr, false);
        focusShownBefore_ = false;
    }
    if (Input::keyDown(Key::Num4)) {
        openAchievements();
        return;
    }
    const Key keys[] = {Key::Num1, Key::Num2, Key::Num3};
    for (int k = 0; k < MODE_COUNT; k++)
        if (Input::keyDown(keys[k])) {
            pressMode(k);
            return;
        }
    if (enter && !focused) {
        pressMode(0);
        return;
    }
    if (Input::keyDown(Key::C)) {
        onCharacterCustomizationClick();
        return;
    }
    if (Input::keyDown(Key::M)) {
        onMissionsClick();
        return;
    }
    if (Input::keyDown(Key::Tab)) switchControls();
    refreshTexts();
}

}  // namespace zv
