#pragma once
// The buttons of the decoration preview panel: the upgrade button (shown, enabled, its look) and
// the mark shown instead once every item is placed.
#include "platform/object.h"
#include "platform/single_instance.h"
#include "platform/ui.h"

namespace decant {

class DecoPreviewController : public engine::SingleInstance<DecoPreviewController> {
  public:
    DecoPreviewController() : SingleInstance(this) {}

    engine::GameObject* btn_Upgrade = nullptr;
    engine::Button* ui_button_Upgrade = nullptr;
    engine::Image* icon_button_deco = nullptr;
    engine::Image* iconmoney = nullptr;
    engine::GameObject* deco_max = nullptr;

    void EnableButtonUpgrade();
    void DisableButtonUpgrade();
    void EnableUiButtonUpgrade();
    void DisableUiButtonUpgrade();
    void Can_Deco();
    void Can_not_Deco();
    void EnableDecoMax();
    void DisableDecoMax();
};

}  // namespace decant
