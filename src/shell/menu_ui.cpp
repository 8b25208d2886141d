/*
 * Ties the settings buttons to the saved preferences and hands control back to the scene on
 * closing. SetSound and SetVibrate take the wanted state, show it on the button and save it; the
 * button handlers pass them the opposite of the saved value.
 */
#include "shell/menu_ui.h"

#include "backend/game_helper.h"
#include "platform/touch_camera.h"
#include "puzzle/game_manager.h"
#include "save/prefs_utils.h"
#include "sound/sound_manager.h"

namespace decant {
namespace {
const char* SwitchSprite(bool on) {
    return on ? "Bg_on" : "Bg_off";
}
}  // namespace

void MenuUI::Awake() {
    if (resumeButton) resumeButton->AddListener([this] { ClickClose(); });
    if (closeButton) closeButton->AddListener([this] { ClickClose(); });
    if (btnRate) btnRate->AddListener([this] { ClickRate(); });
    if (soundButton) soundButton->AddListener([this] { SetSound(!PrefsUtils::SoundOn()); });
    if (vibrateButton) vibrateButton->AddListener([this] { SetVibrate(!PrefsUtils::VibrateOn()); });
    // Passing the saved values back in leaves the settings as they are but brings the sprites in
    // line with them; SetSound also calls PlayMusic here.
    SetSound(PrefsUtils::SoundOn());
    SetVibrate(PrefsUtils::VibrateOn());
}

void MenuUI::SetSound(bool enable) {
    if (soundButton) {
        soundButton->normalSprite = SwitchSprite(enable);
        soundButton->sprite = soundButton->normalSprite;
    }
    // Saved before PlayMusic, which is called for on and off alike and is not told the new state.
    PrefsUtils::SoundOn(enable);
    if (SoundManager::Instance) SoundManager::Instance->PlayMusic();
}

void MenuUI::SetVibrate(bool enable) {
    if (vibrateButton) {
        vibrateButton->normalSprite = SwitchSprite(enable);
        vibrateButton->sprite = vibrateButton->normalSprite;
    }
    PrefsUtils::VibrateOn(enable);
}

void MenuUI::ClickRate() {
    GameHelper::appReview();
}

void MenuUI::ClickClose() {
    gameObject().SetActive(false);
    // The hand-steered camera belongs to the room: at the board it stays off.
    if (cam && GameManager::Instance && !GameManager::Instance->isInGame())
        if (auto* touch = cam->GetComponent<engine::TouchCamera>()) touch->enabled(true);
    if (GameManager::Instance) GameManager::Instance->IsWait(false);
    // Null entries and objects without a Button are passed over.
    for (auto* o : button)
        if (auto* b = o ? o->GetComponent<engine::Button>() : nullptr) b->interactable = true;
}

}  // namespace decant
