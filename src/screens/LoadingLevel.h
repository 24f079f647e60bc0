#pragma once
// The loading screen: the intro plays, calls loadGame at a frame of its choosing, and from then on the
// bar shows how much of the game scene has loaded in the background until the engine switches to it.
// Any key or touch going down hurries the intro (it plays hurriedSpeed times as fast from then on); it
// never skips the load. Records the screen "loading" (ScreenJournal) while it is up.
//
// The intro's events call this object's operations, so this sits on the object that plays it.

#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"

#include <memory>
#include <string>

namespace zv {

class Animation;
class SceneLoad;
class UiImage;

class LoadingLevel : public Component {
    ZV_COMPONENT(LoadingLevel)
public:
    // Fields: progressBar (an object with the UiImage whose fill amount shows the load), animator (the
    // object with the intro's Animation), sceneName (what loadGame loads), hurriedSpeed.
    void load(FieldReader& r) override;
    void awake() override;
    void start() override;
    void update() override;
    void onDestroy() override;

    // Plays the AudioSource of this object (an intro event), at the player's effects volume.
    void playSound();
    // Starts loading the game scene in the background (an intro event); later calls change nothing.
    void loadGame();

    // The load loadGame started, or nullptr before it.
    const std::shared_ptr<const SceneLoad>& sceneLoad() const { return load_; }
    bool isHurried() const { return hurried_; }

    Ref<UiImage> progressBar;
    Ref<Animation> animator;
    std::string sceneName = "game";
    float hurriedSpeed = 3.0f;

private:
    std::shared_ptr<const SceneLoad> load_;
    bool hurried_ = false;
    bool shown_ = false;
};

}  // namespace zv
