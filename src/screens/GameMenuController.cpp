/*
 * Passes requests from the game scene's menus on to the run, the title and the other screens, and
 * registers itself as a scene service so that they can reach it. It keeps no record of which
 * screen is open: opening one hides the title, and showMainMenu() has to be called to bring the
 * title back. A target that is not there makes the request do nothing.
 */
#include "screens/GameMenuController.h"

#include "audio/AudioManager.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/FieldReader.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/services/App.h"
#include "run/RunContext.h"
#include "screens/SkillsController.h"
#include "screens/BackViewBehaviour.h"
#include "screens/MainMenuScreen.h"

namespace zv {

ZV_REGISTER_COMPONENT(GameMenuController)

void GameMenuController::load(FieldReader& r) {
    r.readComponent("mainMenuController", mainMenuController);
    r.readComponent("skillsController", skillsController);
    r.readObject("customizeCharacterController", customizeCharacterController);
    r.readObject("missionView", missionView);
    r.read("androidStoreLink", androidStoreLink);
}

void GameMenuController::awake() { gameObject().scene().addService(*this); }

void GameMenuController::playClickSound() { AudioManager::oneShot("click"); }

void GameMenuController::startGame(GameModel::GameMode gameMode) {
    if (RunContext* run = findService<RunContext>()) run->startGame(gameMode);
}

void GameMenuController::showMainMenu() {
    if (MainMenuScreen* title = mainMenuController.get()) title->show();
}

void GameMenuController::hideMainMenu() {
    if (MainMenuScreen* title = mainMenuController.get()) title->hide();
}

void GameMenuController::showSkills() {
    SkillsController* skills = skillsController.get();
    if (!skills) return;
    hideMainMenu();
    skills->showSkills();
}

void GameMenuController::openBackView(const ObjectHandle& screen) {
    GameObject* o = screen.get();
    auto* view = o ? o->getComponent<BackViewBehaviour>() : nullptr;
    // Checked before the title is hidden: with no screen to open, the title stays up instead of
    // leaving the player with neither.
    if (!view) return;
    hideMainMenu();
    view->open();
}

void GameMenuController::showCharacterCustomization() { openBackView(customizeCharacterController); }

void GameMenuController::showMissions() { openBackView(missionView); }

void GameMenuController::openStore() {
    playClickSound();
    // An empty link still gives the click sound, but no browser opens.
    if (androidStoreLink.empty()) return;
    App::openUrl(androidStoreLink);
}

}  // namespace zv
