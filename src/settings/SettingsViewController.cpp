/*
 * Runs the settings pop-up: awake maps interface names to scene objects and binds a handler to
 * each button by name. Most handlers store a new value, apply it to the system concerned and end
 * in tell, which redraws the rows and then emits the changed key. The rows hold no settings of
 * their own; refresh reads them afresh from Prefs, the models and the window. Leaving for the
 * achievements goes through hideWithAction, whose action runs in onHideHandler in place of the
 * normal return.
 */
#include "settings/SettingsViewController.h"

#include "accessibility/AccessibilityOptions.h"

#include "analytics/AnalyticsManager.h"
#include "audio/AudioManager.h"
#include "audio/SoundModel.h"
#include "input/InputController.h"
#include "platform/core/Localisation.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/FieldReader.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/services/App.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiScrollView.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/UiText.h"
#include "progress/Prefs.h"
#include "screens/AchievementsPopup.h"
#include "settings/NotificationsButton.h"
#include "settings/SelectControlMethod.h"
#include "social/SocialManager.h"

#include <algorithm>
#include <array>
#include <vector>

namespace zv {

namespace {
// The options in force follow the store at once: the text size re-lays the screens, the rest is read
// where it is used.
void reloadAccessibility() {
    // With no options registered the stored value still changes; there is just nothing to reload.
    if (AccessibilityOptions* options = AccessibilityOptions::registered()) options->reload();
}
}  // namespace

ZV_REGISTER_COMPONENT(SettingsViewController)

namespace {

SoundModel* soundModelOf() {
    auto* audio = findService<AudioManager>();
    // Null means either no AudioManager or one without a model, and callers treat both alike.
    return audio ? audio->soundModel.get() : nullptr;
}
}  // namespace

void SettingsViewController::load(FieldReader& r) {
    Popup::load(r);
    r.readObject("closeButton", closeButton);
    r.readComponent("list", list);
    r.readComponent("noticeText", noticeText);
    r.readComponent("selectControlMethod", selectControlMethod);
    r.readComponent("achievementsPopup", achievementsPopup);
    r.read("privacyPolicyUrl", privacyPolicyUrl);
    r.read("volumeStep", volumeStep);
    // A step of 0 would leave the volume buttons without effect and a negative one would swap up
    // and down. Above 100 adds nothing, since 100 already spans the whole range.
    volumeStep = std::clamp(volumeStep, 1, 100);
    r.read("onColor", onColor);
    r.read("offColor", offColor);
    r.read("loginButtonColor", loginButtonColor);
    r.read("logoutButtonColor", logoutButtonColor);
}

void SettingsViewController::awake() {
    gameObject().scene().addService(*this);
    // The rows are known by their interface names, wherever the scene puts them.
    std::vector<UiRect*> rects;
    gameObject().getComponentsInChildren(rects, true);
    // Names have to be unique below this object: of two rects with the same name, the later one in
    // the list takes the entry. Unnamed rects cannot be reached through row.
    for (UiRect* rect : rects)
        if (!rect->uiName.empty()) rows_[rect->uiName] = rect->gameObject().handle();
    onButtonClick(closeButton, [this] {
        if (isShown()) hide();
    });
    // The binds look their buttons up in rows_, so they have to follow the loop that fills it.
    bind("settings_sign_in", [this] { onGameCenterClick(); });
    bind("settings_leaderboards", [this] { onLeaderboardsButtonClick(); });
    bind("settings_achievements", [this] { onAchievementsButtonClick(); });
    bind("settings_control_method", [this] { onSelectControlMethodClick(); });
    bind("settings_notifications", [this] { onNotificationsClick(); });
    bind("settings_privacy", [this] { showPrivacyPolicy(); });
    bind("settings_sound", [this] { toggleSound(); });
    bind("settings_sound_volume_down", [this] { changeSoundVolume(-1); });
    bind("settings_sound_volume_up", [this] { changeSoundVolume(+1); });
    bind("settings_music", [this] { toggleMusic(); });
    bind("settings_music_volume_down", [this] { changeMusicVolume(-1); });
    bind("settings_music_volume_up", [this] { changeMusicVolume(+1); });
    bind("settings_mute_unfocused", [this] { toggleMuteWhenUnfocused(); });
    bind("settings_full_screen", [this] { toggleFullScreen(); });
    bind("settings_window_scale_down", [this] { changeWindowScale(-1); });
    bind("settings_window_scale_up", [this] { changeWindowScale(+1); });
    bind("settings_language", [this] { nextLanguage(); });
    bind("settings_reduced_motion", [this] { toggleReducedMotion(); });
    bind("settings_one_switch", [this] { toggleOneSwitch(); });
    bind("settings_high_contrast", [this] { toggleHighContrast(); });
    bind("settings_text_size", [this] { toggleTextSize(); });
    gameObject().setActive(false);
}

GameObject* SettingsViewController::row(const std::string& uiName) const {
    auto it = rows_.find(uiName);
    // Callers have to expect null, for an unknown name as well as for a handle that no longer
    // yields an object.
    return it == rows_.end() ? nullptr : it->second.get();
}

void SettingsViewController::bind(const std::string& uiName, std::function<void()> fn) {
    GameObject* o = row(uiName);
    UiButton* button = o ? o->getComponent<UiButton>() : nullptr;
    // A missing button costs one row: the warning names it and the other binds go on.
    if (!button) {
        Log::warn("settings: no button '{}' in the scene; that row does nothing", uiName);
        return;
    }
    // A press while the pop-up is going (its fade) or covered is no press.
    button->onClick = [this, fn = std::move(fn)] {
        if (isShown()) fn();
    };
}

void SettingsViewController::setLabel(const std::string& uiName, const std::string& key, std::vector<std::string> args) {
    // The text is searched below the row's object, so a button and a plain value line are labelled
    // the same way. A row that is not in the scene is skipped.
    if (GameObject* o = row(uiName))
        if (auto* text = o->getComponentInChildren<UiText>(true)) text->setKey(key, std::move(args));
}

void SettingsViewController::setSwitch(const std::string& uiName, bool on) {
    setLabel(uiName, on ? "SETTINGS_ON" : "SETTINGS_OFF");
    // Unlike the text, the image has to sit on the row's own object.
    if (GameObject* o = row(uiName))
        if (auto* image = o->getComponent<UiImage>()) image->color = on ? onColor : offColor;
}

void SettingsViewController::tell(const std::string& key) {
    // Comes before the signal, so that whoever hears it finds the rows already showing the new
    // value.
    refresh();
    changed.emit(key);
}

void SettingsViewController::refresh() {
    auto* social = findService<SocialManager>();
    const bool signedIn = social && social->isSignedIn();
    // Remembered for update, which compares against what the row shows and not against the last
    // click.
    signedInShown_ = signedIn;
    setLabel("settings_sign_in", signedIn ? "SETTINGS_SIGNED_IN" : "SETTINGS_SIGN_IN");
    if (GameObject* o = row("settings_sign_in"))
        if (auto* image = o->getComponent<UiImage>()) image->color = signedIn ? loginButtonColor : logoutButtonColor;
    InputController* input = findService<InputController>();
    setLabel("settings_control_method", input && input->isTapMode() ? "SETTINGS_TAP" : "SETTINGS_SWIPE");
    if (GameObject* o = row("settings_notifications"))
        if (auto* toggle = o->getComponent<NotificationsButton>()) toggle->updateSprite();
    SoundModel* sound = soundModelOf();
    // Without a sound model both switches read ON, and toggleSound and toggleMusic then change
    // nothing.
    setSwitch("settings_sound", !sound || sound->getSoundState() == SoundModel::SoundState::On);
    setSwitch("settings_music", !sound || sound->getMusicState() == SoundModel::SoundState::On);
    // The number goes in as text for the label's pattern: a stored 80 is passed as "80".
    setLabel("settings_sound_volume", "SETTINGS_PERCENT", {std::to_string(Prefs::loadSoundVolume())});
    setLabel("settings_music_volume", "SETTINGS_PERCENT", {std::to_string(Prefs::loadMusicVolume())});
    setSwitch("settings_mute_unfocused", Prefs::loadMuteWhenUnfocused());
    // A window shows its own state (F11 changes it too); a headless run what is stored.
    setSwitch("settings_full_screen", App::isHeadless() ? Prefs::loadFullScreen() : App::isFullScreen());
    setLabel("settings_window_scale", "SETTINGS_PERCENT", {std::to_string(Prefs::loadWindowScale())});
    // The key is the same for every language; the text behind it changes once nextLanguage has
    // loaded another one.
    setLabel("settings_language", "LANGUAGE_NAME");
    setSwitch("settings_reduced_motion", Prefs::loadReducedMotion());
    setSwitch("settings_one_switch", Prefs::loadOneSwitch());
    setSwitch("settings_high_contrast", Prefs::loadHighContrast());
    setLabel("settings_text_size", "SETTINGS_PERCENT", {std::to_string(Prefs::loadTextSize())});
}

void SettingsViewController::update() {
    if (!isShown()) return;
    auto* social = findService<SocialManager>();
    const bool signedIn = social && social->isSignedIn();
    // Catches a sign-in or sign-out that takes effect after the click's own refresh. refresh
    // stores the new state, so one change leads to one redraw.
    if (signedIn != signedInShown_) refresh();
}

void SettingsViewController::show() {
    if (isShown()) return;
    // hideWithAction on a closed pop-up stores its action though hide then returns early. Cleared
    // here, such a leftover cannot run at the end of a later, ordinary hide.
    actionAfterHide_ = nullptr;
    // A notice from the last visit, such as the one about leaderboards, does not carry over.
    if (UiText* notice = noticeText.get()) notice->setText("");
    refresh();
    AudioManager::oneShot("woosh");
    Popup::show();
}

void SettingsViewController::hide() {
    // Keeps a repeated call from sounding the click and starting the hide a second time.
    if (!isShown()) return;
    AudioManager::oneShot("click");
    Popup::hide();
}

void SettingsViewController::hideWithAction(std::function<void()> fn) {
    // Has to be in place before the hide starts, because onHideHandler decides by it where to go.
    actionAfterHide_ = std::move(fn);
    hide();
}

void SettingsViewController::onHideHandler() {
    // A hide that leads elsewhere (the achievements) is no return to what lies below.
    if (auto action = std::move(actionAfterHide_)) {
        // A moved-from std::function may still hold something, so it is emptied by hand. This
        // comes before the call, so an action that sets a new one would not have it wiped.
        actionAfterHide_ = nullptr;
        action();
        return;
    }
    Popup::onHideHandler();
}

void SettingsViewController::showSettingsViewHandler() { show(); }

void SettingsViewController::onGameCenterClick() {
    AudioManager::oneShot("click");
    auto* social = findService<SocialManager>();
    if (!social) return;
    if (social->isSignedIn()) social->logout();
    else social->login();
    // Shows the result if the state has changed by now; a later change is picked up by update.
    refresh();
}

void SettingsViewController::onLeaderboardsButtonClick() {
    AudioManager::oneShot("click");
    if (auto* analytics = App::services().find<AnalyticsManager>()) analytics->handleOpenLeaderboardsEvent();
    // The local profile keeps no boards: the button says so rather than opening an empty screen.
    if (UiText* notice = noticeText.get()) notice->setKey("SETTINGS_LEADERBOARDS_LATER");
    Log::info("settings: leaderboards asked for; the local game services have none");
}

void SettingsViewController::onAchievementsButtonClick() {
    // Looked up before anything is hidden: without the achievements screen the settings stay open.
    AchievementsPopup* popup = achievementsPopup.get();
    if (!popup) {
        Log::warn("settings: no achievements screen in the scene");
        return;
    }
    // The achievements screen lies below this pop-up's canvas: this one goes, and comes back after it.
    hideWithAction([this, popup] {
        // Subscribed when this pop-up has gone and before the other one opens, so its closing
        // cannot be missed.
        popup->hidden.subscribe(gameObject().handle(), [this, popup] {
            // Good for one return: left in place, the subscription would bring up the settings
            // after any later closing of the achievements screen.
            popup->hidden.unsubscribe(gameObject().handle());
            showSettingsViewHandler();
        });
        // The round trip is settings hidden, achievements shown, achievements hidden, settings
        // shown again by showSettingsViewHandler, which refreshes all the rows on the way.
        popup->show();
    });
}

void SettingsViewController::onSelectControlMethodClick() {
    AudioManager::oneShot("click");
    showSelectControlMethod();
}

void SettingsViewController::showSelectControlMethod() {
    SelectControlMethod* chooser = selectControlMethod.get();
    if (!chooser) {
        Log::warn("settings: no control-method chooser in the scene");
        return;
    }
    // The chooser stacks over this pop-up; when it goes, this one answers again and shows the choice.
    chooser->hidden.subscribe(gameObject().handle(), [this, chooser] {
        // The run opens the same chooser before a run. A subscription left over from here would
        // then refresh this pop-up and pull the focus to its row.
        chooser->hidden.unsubscribe(gameObject().handle());
        refresh();
        // Back on the row that opened the chooser.
        if (GameObject* o = row("settings_control_method"))
            if (auto* b = o->getComponent<UiButton>()) UiSystem::setFocus(b, !Input::pointerLastUsed());
    });
    // False means no caption and no hold on the run, which stays as the menu or the pause screen
    // left it.
    chooser->showCaption(false);
}

void SettingsViewController::showPrivacyPolicy() {
    AudioManager::oneShot("click");
    // The address comes from the scene; with none set, the press is heard and logged but no page
    // opens.
    if (privacyPolicyUrl.empty()) {
        Log::warn("settings: no privacy-policy address in the scene");
        return;
    }
    App::openUrl(privacyPolicyUrl);
}

void SettingsViewController::onNotificationsClick() {
    GameObject* o = row("settings_notifications");
    // The flip and the click sound both belong to NotificationsButton, so this handler plays none
    // itself.
    if (auto* toggle = o ? o->getComponent<NotificationsButton>() : nullptr) toggle->onClick();
    tell(Prefs::LOCAL_NOTIFICATIONS_STATE);
}

void SettingsViewController::toggleSound() {
    SoundModel* sound = soundModelOf();
    if (!sound) return;
    // Two states take part: On goes to Mute, and anything else goes to On.
    const bool on = sound->getSoundState() == SoundModel::SoundState::On;
    sound->setSoundState(on ? SoundModel::SoundState::Mute : SoundModel::SoundState::On);
    // Turning the effects on answers with a click; turning them off is silent, as it should be.
    AudioManager::oneShot("click");
    tell(Prefs::SOUND_STATE);
}

void SettingsViewController::toggleMusic() {
    AudioManager::oneShot("click");
    SoundModel* sound = soundModelOf();
    // The click was already heard, but without a model nothing is stored and no change is
    // announced.
    if (!sound) return;
    const bool on = sound->getMusicState() == SoundModel::SoundState::On;
    sound->setMusicState(on ? SoundModel::SoundState::Mute : SoundModel::SoundState::On);
    tell(Prefs::MUSIC_STATE);
}

void SettingsViewController::changeSoundVolume(int steps) {
    // The clamp also shortens the last step. With a step of 30, up from 80 gives 110, held at 100,
    // and the next step down leads to 70, not back to 80. Down from 20 gives -10, held at 0.
    const int32_t percent = std::clamp(Prefs::loadSoundVolume() + steps * volumeStep, 0, 100);
    Prefs::saveSoundVolume(percent);
    // The store and the audio manager get the same percentage; without a manager the value is
    // still kept.
    if (auto* audio = findService<AudioManager>()) audio->setEffectsVolume(percent);
    // Heard at the new volume: the click is the sample.
    AudioManager::oneShot("click");
    tell(Prefs::SOUND_VOLUME);
}

void SettingsViewController::changeMusicVolume(int steps) {
    AudioManager::oneShot("click");
    // The same arithmetic as for the effects, on the music's own stored value and with the same
    // volumeStep.
    const int32_t percent = std::clamp(Prefs::loadMusicVolume() + steps * volumeStep, 0, 100);
    Prefs::saveMusicVolume(percent);
    if (auto* audio = findService<AudioManager>()) audio->setMusicVolume(percent);
    tell(Prefs::MUSIC_VOLUME);
}

void SettingsViewController::toggleMuteWhenUnfocused() {
    AudioManager::oneShot("click");
    // The audio manager reads it each time the window loses the focus.
    Prefs::saveMuteWhenUnfocused(!Prefs::loadMuteWhenUnfocused());
    tell(Prefs::MUTE_WHEN_UNFOCUSED);
}

void SettingsViewController::toggleFullScreen() {
    AudioManager::oneShot("click");
    // Starts from the same source that refresh shows. A window can change by other means than this
    // row, and flipping an outdated stored value would ask for the state it is already in.
    const bool full = !(App::isHeadless() ? Prefs::loadFullScreen() : App::isFullScreen());
    // Stored as well as applied: a headless run reads its state back from the store.
    Prefs::saveFullScreen(full);
    App::setFullScreen(full);
    tell(Prefs::FULL_SCREEN);
}

void SettingsViewController::changeWindowScale(int steps) {
    AudioManager::oneShot("click");
    const int32_t now = Prefs::loadWindowScale();
    // The stored scale is always one of the list (Prefs reads any other as 100).
    const auto& scales = Prefs::WINDOW_SCALES;
    // Steps move through positions in the list, not through percentages. With three scales, +1
    // from position 2 gives 3, held at 2, so the largest scale is saved and set again. The same
    // holds for -1 at position 0.
    const int at = static_cast<int>(std::find(scales.begin(), scales.end(), now) - scales.begin());
    const int32_t next = scales[static_cast<size_t>(std::clamp(at + steps, 0, static_cast<int>(scales.size()) - 1))];
    Prefs::saveWindowScale(next);
    App::setWindowScale(next);
    tell(Prefs::WINDOW_SCALE);
}

void SettingsViewController::nextLanguage() {
    AudioManager::oneShot("click");
    const std::vector<std::string> codes = Localisation::available();
    // Without any language there is no front to take, so nothing is stored or announced.
    if (codes.empty()) return;
    auto it = std::find(codes.begin(), codes.end(), Localisation::language());
    // Goes round: with "en" and "fr", en leads to fr and fr back to en. A current language that is
    // not in the list leads to the first. The end test has to come first, since it + 1 may not be
    // formed from end.
    const std::string next = it == codes.end() || it + 1 == codes.end() ? codes.front() : *(it + 1);
    // With a single language the next one is the current one, and the load is spared. A real
    // change has to be loaded before tell, whose refresh sets the labels again.
    if (next != Localisation::language()) Localisation::load(next);
    Prefs::saveLanguage(next);
    tell(Prefs::LANGUAGE);
}

void SettingsViewController::toggleReducedMotion() {
    AudioManager::oneShot("click");
    Prefs::saveReducedMotion(!Prefs::loadReducedMotion());
    // Follows the save, because the reload takes its values from the store; the other way round
    // the options would lag one press behind.
    reloadAccessibility();
    tell(Prefs::REDUCED_MOTION);
}

void SettingsViewController::toggleOneSwitch() {
    AudioManager::oneShot("click");
    // Flips the stored value, not the option in force, so it also works when no
    // AccessibilityOptions are registered.
    Prefs::saveOneSwitch(!Prefs::loadOneSwitch());
    reloadAccessibility();
    tell(Prefs::ONE_SWITCH);
}

void SettingsViewController::toggleHighContrast() {
    AudioManager::oneShot("click");
    Prefs::saveHighContrast(!Prefs::loadHighContrast());
    reloadAccessibility();
    tell(Prefs::HIGH_CONTRAST);
}

void SettingsViewController::toggleTextSize() {
    AudioManager::oneShot("click");
    // A switch between two sizes: 100 goes to LARGE_TEXT, and any other stored size goes back to
    // 100.
    Prefs::saveTextSize(Prefs::loadTextSize() == 100 ? AccessibilityOptions::LARGE_TEXT : 100);
    reloadAccessibility();
    tell(Prefs::TEXT_SIZE);
}

}  // namespace zv
