/*
 * Writes button and label states by slot, where label 0 follows PrefsUtils::Level and label 1
 * PrefsUtils::Level1; a missing or null slot is skipped, so partly filled lists work.
 */
#include "shell/ui_scene_view_controller.h"

#include <string>

#include "save/prefs_utils.h"

namespace decant {

void uiSceneViewConreoller::SetButton(size_t i, bool on) {
    if (i < button.size() && button[i]) button[i]->interactable = on;
}

void uiSceneViewConreoller::SetLabel(size_t i, int value) {
    if (i < level.size() && level[i]) level[i]->text = std::to_string(value);
}

void uiSceneViewConreoller::UpdateTextLevelClassic() {
    SetLabel(0, PrefsUtils::Level());
}

void uiSceneViewConreoller::UpdateTextLevelNewmod() {
    SetLabel(1, PrefsUtils::Level1());
}

}  // namespace decant
