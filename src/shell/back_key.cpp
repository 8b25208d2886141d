/*
 * Gives one Escape press to the first open screen in a fixed order: rate dialog, menu, shop, level
 * map, then the room. The back button is pressed only when none of them took the key, so one press
 * does not act on two screens.
 */
#include "shell/back_key.h"

#include "decoration/bg_controller.h"
#include "decoration/room_view.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/scene.h"
#include "progress/shop_ui.h"
#include "shell/camera_transition.h"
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
    } else if (!RoomBack() && backButton && backButton->interactable && backButton->isActiveAndEnabled()) {
        backButton->Click();
    }
}

// Without a room or a transition the key passes on to the back button.
bool BackKey::RoomBack() {
    if (!room || !transition) return false;
    switch (room->state()) {
        case RoomState::Preview:
            transition->back_deco_view();
            return true;
        case RoomState::Decorate:
            transition->DecoBack();
            return true;
        case RoomState::BuyPanel:
            // The key counts as used even when the panel stays open; otherwise the same press
            // would go on to the back button.
            if (decoration && decoration->NothingOwed())
                decoration->CloseBuyPanel();
            else
                engine::Log::Info("BackKey: the buy panel stays: its claim places what is owed");
            return true;
        default:
            return false;
    }
}

}  // namespace decant
