/*
 * Offers the intro two operations by name, one for its sound and one that starts the background
 * load, and copies the load's progress into the bar at each update. load_ is empty until loadGame
 * runs; it tells update whether there is progress to show and keeps a second call from starting
 * another load.
 */
#include "screens/LoadingLevel.h"

#include "platform/animation/Animation.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/ScreenJournal.h"
#include "platform/input/Input.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/FieldReader.h"
#include "platform/scene/GameObject.h"
#include "platform/services/App.h"
#include "platform/ui/UiImage.h"
#include "progress/Prefs.h"

namespace zv {

ZV_REGISTER_COMPONENT(LoadingLevel)

namespace {
const char* SCREEN = "loading";
}

void LoadingLevel::load(FieldReader& r) {
    r.readComponent("progressBar", progressBar);
    r.readComponent("animator", animator);
    r.read("sceneName", sceneName);
    r.readAtLeast("hurriedSpeed", hurriedSpeed, 1.0f);
}

void LoadingLevel::awake() {
    // These names are what the intro's events call, so a rename here needs the same rename there.
    bindOperation("playSound", [this] { playSound(); });
    bindOperation("loadGame", [this] { loadGame(); });
}

void LoadingLevel::start() {
    // Emptied here because update leaves the bar alone until a load exists.
    if (UiImage* bar = progressBar.get()) bar->setFillAmount(0);
    shown_ = true;
    ScreenJournal::record(SCREEN, true);
}

void LoadingLevel::update() {
    // hurried_ latches on the first press, so the speed is set once and later presses do nothing.
    if (!hurried_ && (Input::anyKeyDown() || Input::pointerDown())) {
        hurried_ = true;
        if (Animation* a = animator.get()) a->speed = hurriedSpeed;
    }
    if (load_)
        if (UiImage* bar = progressBar.get()) bar->setFillAmount(load_->progress());
}

void LoadingLevel::onDestroy() {
    // Pairs with the record made in start: an object destroyed before it started has nothing to
    // close.
    if (shown_) ScreenJournal::record(SCREEN, false);
    shown_ = false;
}

void LoadingLevel::playSound() {
    AudioSource* source = gameObject().getComponent<AudioSource>();
    // The game scene's audio manager is not here yet: the player's sound switch and volume are read
    // where it keeps them.
    if (!source || Prefs::loadSoundState() == 0) return;
    // The stored volume is a percentage: 50 plays at 0.5.
    source->playOneShot(source->clip(), static_cast<float>(Prefs::loadSoundVolume()) / 100.0f);
}

void LoadingLevel::loadGame() {
    if (!load_) load_ = App::loadSceneAsync(sceneName);
}

}  // namespace zv
