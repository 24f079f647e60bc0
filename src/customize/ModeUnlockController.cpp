/*
 * Announces a newly unlocked mode and holds the music while the news is up. show() picks the text,
 * pauses the music and starts the panel growing. The OK button goes through onBackButtonHandler(),
 * which ends in hide(), where the music resumes. The pause and the resume belong together, so both
 * ends return early when they have nothing to do.
 */
#include "customize/ModeUnlockController.h"

#include "audio/AudioManager.h"
#include "platform/core/Localisation.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/FieldReader.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Tween.h"
#include "platform/ui/UiText.h"

namespace zv {

ZV_REGISTER_COMPONENT(ModeUnlockController)

namespace {
// The panel grows from this share of its size as the pop-up shows.
constexpr float GROW_FROM = 0.8f;
}  // namespace

void ModeUnlockController::load(FieldReader& r) {
    Popup::load(r);
    r.readComponent("text", text);
    r.readObject("okButton", okButton);
    r.readObject("panel", panel);
    r.read("raceModeKey", raceModeKey);
    r.read("heroModeKey", heroModeKey);
}

void ModeUnlockController::awake() {
    onButtonClick(okButton, [this] {
        AudioManager::oneShot("click");
        onBackButtonHandler();
    });
    gameObject().setActive(false);
}

void ModeUnlockController::show(GameModel::GameMode gameMode) {
    // Time Attack takes raceModeKey and Hard takes heroModeKey. Any other mode leaves the key null
    // and returns before the music is paused, since no hide() would follow to resume it.
    const std::string* key = gameMode == GameModel::GameMode::TimeAttack ? &raceModeKey
                             : gameMode == GameModel::GameMode::Hard     ? &heroModeKey
                                                                         : nullptr;
    if (!key) return;
    if (auto* audio = findService<AudioManager>()) audio->pauseMusic();
    if (UiText* t = text.get()) t->setKey(*key);
    Popup::show();
    unlockModeShow_ = true;
    // The panel is optional. It is set to 0.8 of its size before the tween starts, so the growth
    // to full size begins there; outBack overshoots a little before settling.
    if (GameObject* p = panel.get()) {
        p->transform().setLocalScale({GROW_FROM, GROW_FROM});
        Tween::scale(panel, {1, 1}, SHOW_SECONDS * 2, Ease::outBack);
    }
    AudioManager::oneShot("woosh");
}

void ModeUnlockController::hide() {
    // A close with nothing shown must not resume music that this pop-up did not pause.
    if (!isShown()) return;
    if (auto* audio = findService<AudioManager>()) audio->unPauseMusic();
    unlockModeShow_ = false;
    Popup::hide();
}

void ModeUnlockController::onBackButtonHandler() {
    if (auto* audio = findService<AudioManager>()) audio->stopSound("magic_dust");
    hide();
}

}  // namespace zv
