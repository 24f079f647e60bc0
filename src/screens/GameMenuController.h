#pragma once
// The screen switcher of the game scene: the menu between runs and the screens it opens. The menu is
// menu/MainMenuController; the customise, skills, missions and settings screens join it as they are built.

#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"
#include "run/GameModel.h"

#include <string>

namespace zv {

class SkillsController;
class MainMenuScreen;

class GameMenuController : public Component {
    ZV_COMPONENT(GameMenuController)
public:
    // Fields: mainMenuController (the main menu's object), skillsController (the skills
    // screen's object), customizeCharacterController (the customise screen's object), missionView (the missions
    // screen's object), androidStoreLink
    // (the game's store page).
    void load(FieldReader& r) override;
    void awake() override;

    // The button click, for every button that has no sound of its own.
    static void playClickSound();
    // Starts a run in gameMode (the scene was reloaded to play again).
    void startGame(GameModel::GameMode gameMode);
    void showMainMenu();
    void hideMainMenu();
    // The title gives way to the skills screen.
    void showSkills();
    // The title gives way to the missions screen.
    void showMissions();
    // The menu gives way to the customise screen, on its character tab.
    void showCharacterCustomization();
    // Opens the game's store page in the system's browser.
    void openStore();

    Ref<MainMenuScreen> mainMenuController;
    Ref<SkillsController> skillsController;
    ObjectHandle customizeCharacterController;
    ObjectHandle missionView;
    std::string androidStoreLink;

private:
    // The title gives way to the screen on that object (a BackViewBehaviour).
    void openBackView(const ObjectHandle& screen);
};

}  // namespace zv
