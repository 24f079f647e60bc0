/*
 * Connects the pause screen's three buttons to the run and refreshes its mission previews on each
 * opening. Resuming goes through RunContext, which hides the pop-up in turn, while restart and
 * home leave through leaveTo().
 */
#include "screens/PauseGamePopup.h"

#include "audio/AudioManager.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/FieldReader.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/UiButton.h"
#include "platform/services/App.h"
#include "progression/MissionManager.h"
#include "run/RunContext.h"
#include "screens/MissionSlotPreview.h"

#include <vector>

namespace zv {

ZV_REGISTER_COMPONENT(PauseGamePopup)

void PauseGamePopup::load(FieldReader& r) {
    Popup::load(r);
    r.readObject("resumeButton", resumeButton);
    r.readObject("restartButton", restartButton);
    r.readObject("homeButton", homeButton);
    r.readObject("missions", missions);
}

void PauseGamePopup::awake() {
    onButtonClick(resumeButton, [this] { resume(); });
    onButtonClick(restartButton, [this] { restart(); });
    onButtonClick(homeButton, [this] { home(); });
    gameObject().setActive(false);
}

void PauseGamePopup::show() {
    // Filled before the pop-up appears, so it never shows the missions of an earlier pause.
    initSlots();
    Popup::show();
}

void PauseGamePopup::initSlots() {
    GameObject* box = missions.get();
    if (!box) return;
    auto* manager = App::services().find<MissionManager>();
    int k = 0;
    for (GameObject* o : box->children())
        if (auto* preview = o->getComponent<MissionSlotPreview>()) {
            preview->init(manager ? manager->activeMission(static_cast<size_t>(k)) : nullptr, k + 1);
            // Advances just for children that carry a preview, so a heading among them takes no
            // slot: the first preview gets mission 0 and number 1.
            k++;
        }
}

void PauseGamePopup::onBackButtonHandler() {
    // Leaves the back-key stack at once, without waiting for the run to hide the pop-up.
    unregisterPopup();
    resume();
}

void PauseGamePopup::resume() {
    AudioManager::oneShot("click");
    // The run hides this screen as it resumes.
    if (RunContext* run = findService<RunContext>()) run->unpauseGame();
    else hide();
}

void PauseGamePopup::restart() { leaveTo(GameModel::gameMode); }

void PauseGamePopup::home() { leaveTo(GameModel::GameMode::Undefined); }

}  // namespace zv
