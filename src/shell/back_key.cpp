#include "shell/back_key.h"

#include "platform/input.h"
#include "platform/scene.h"
#include "progress/shop_ui.h"
#include "shell/menu_ui.h"
#include "shell/rate_ui.h"
#include "shell/level_map_ui.h"

namespace decant {

void BackKey::Update() {
    if (!scene().input().GetKeyDown(engine::Key::Escape)) return;
    if (rate && rate->gameObject().activeInHierarchy()) {
        rate->ClickClose();
    } else if (menu && menu->gameObject().activeInHierarchy()) {
        menu->ClickClose();
    } else if (shop && shop->gameObject().activeInHierarchy()) {
        shop->Hide();  // ignored while an unlock runs, as the close button is
    } else if (LevelMapUI::Instance && LevelMapUI::Instance->gameObject().activeInHierarchy()) {
        LevelMapUI::Instance->Close();
    } else if (backButton && backButton->interactable && backButton->isActiveAndEnabled()) {
        backButton->Click();
    }
}

}  // namespace decant
