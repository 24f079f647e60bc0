#pragma once
// A player past the tutorial: every lesson stored as done, so that tests of the screens the lessons guide
// (the title, the skills screen) see them as a returning player does.

#include "progress/Prefs.h"
#include "tutorial/TutorialManager.h"

namespace zv::test {

inline void markTutorialDone() {
    for (const char* id : {TutorialManager::TUTORIAL_SHOW_MISSION_BUTTON, TutorialManager::TUTORIAL_SHOW_CLAIM_BUTTON,
                           TutorialManager::TUTORIAL_SHOW_BUTTON_SKILL, TutorialManager::TUTORIAL_SHOW_UPGRADE_SKILL_BUTTON,
                           TutorialManager::TUTORIAL_MAIN_MENU_PLAY_BUTTON})
        Prefs::saveTutorialStepState(id, false);
}

}  // namespace zv::test
