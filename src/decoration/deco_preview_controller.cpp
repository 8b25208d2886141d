/*
 * Sets the look and press state of the decoration preview's controls. Each pointer is tested
 * first, so a control that was not set is skipped. Can_Deco and Can_not_Deco change icon, coin and
 * press state together; showing the button or the room-complete mark takes separate calls, so
 * callers must pair those themselves.
 */
#include "decoration/deco_preview_controller.h"

namespace decant {

void DecoPreviewController::EnableButtonUpgrade() {
    if (btn_Upgrade) btn_Upgrade->SetActive(true);
}
void DecoPreviewController::DisableButtonUpgrade() {
    if (btn_Upgrade) btn_Upgrade->SetActive(false);
}
void DecoPreviewController::EnableUiButtonUpgrade() {
    if (ui_button_Upgrade) ui_button_Upgrade->interactable = true;
}
void DecoPreviewController::DisableUiButtonUpgrade() {
    if (ui_button_Upgrade) ui_button_Upgrade->interactable = false;
}
void DecoPreviewController::Can_Deco() {
    if (icon_button_deco) icon_button_deco->sprite = "bt_decorate";
    if (iconmoney) iconmoney->sprite = "Money";
    EnableUiButtonUpgrade();
}
void DecoPreviewController::Can_not_Deco() {
    if (icon_button_deco) icon_button_deco->sprite = "bt_decorate_grey";
    if (iconmoney) iconmoney->sprite = "Money_grey";
    DisableUiButtonUpgrade();
}
void DecoPreviewController::EnableDecoMax() {
    if (deco_max) deco_max->SetActive(true);
}
void DecoPreviewController::DisableDecoMax() {
    if (deco_max) deco_max->SetActive(false);
}

}  // namespace decant
