#include "shell/ui_manager.h"

#include <string>

#include "progress/prefs_utils.h"

namespace decant {

void UIManager::SetLevelText() {
    if (!level) return;
    int shown = PrefsUtils::checkmode() ? PrefsUtils::CurrentLevel2() : PrefsUtils::CurrentLevel1();
    level->text = "Level " + std::to_string(shown);
}

void UIManager::ShowWin() {}

}  // namespace decant
