#include "progress/info_chest_ui.h"

#include <string>

#include "platform/log.h"
#include "progress/complete_ui.h"
#include "save/economy.h"
#include "save/prefs_utils.h"
#include "puzzle/character.h"
#include "puzzle/game_manager.h"
#include "puzzle/level_manager.h"
#include "sound/sound_manager.h"

namespace decant {
namespace {

constexpr float kAnimationDelay = 0.35f;
constexpr int kBonusDelayMs = 800;

void SetActive(engine::GameObject* o, bool on) {
    if (o) o->SetActive(on);
}

}  // namespace

ExpBarView InfoChestUI::View() {
    return {.panel = &gameObject(), .ChestFill = ChestFill, .exp = exp, .GlassBonus = GlassBonus};
}

void InfoChestUI::Awake() {
    if (nextButton) nextButton->AddListener([this] { NextLevel(); });
}

void InfoChestUI::OnEnable() {
    if (GameManager::Instance) GameManager::Instance->IsWait(true);
    GetExp();
}

void InfoChestUI::GetExp() {
    const int reached = RunExpBar(View(), kAnimationDelay, kBonusDelayMs);
    if (nextButton) nextButton->gameObject().SetActive(true);
    // A full bar leaves no way on but the bonus screen, which opens by itself.
    if (reached >= 100 && nextButton) nextButton->gameObject().SetActive(false);
}

void InfoChestUI::ShowBonus() {
    ShowExpBonus(View(), kBonusDelayMs);
}

void InfoChestUI::NextLevel() {
    if (character) character->OnHello();
    if (GameManager::Instance) {
        GameManager::Instance->NextLevel();
        GameManager::Instance->IsWait(false);
    }
    gameObject().SetActive(false);
    if (SoundManager::Instance) SoundManager::Instance->StopSound();
    SetActive(ingameUI, true);
    FreeDeco();
    CheckTut();
}

void InfoChestUI::FreeDeco() {
    if (LevelManager::Instance) SetActive(LevelManager::Instance->tutTap, false);
    // A gift missed on an earlier screen is offered now, in order (save/economy.h).
    int k = -1;
    economy::Apply(economy::GiftOffer(economy::SavedValues::Store(), &k));
    if (k < 0) return;

    // Without the room's decoration panel the player keeps the board; the item stays selected.
    if (!upgradeBGPanel) {
        engine::Log::Info("chests: gift decoration item " + std::to_string(k) + " waits for the room");
        return;
    }
    upgradeBGPanel->SetActive(true);
    SetActive(uiIngame, false);
    if (onFreeDeco) onFreeDeco(k);
}

void InfoChestUI::CheckTut() {
    if (PrefsUtils::Level1() != 2 || !PrefsUtils::checkmode() || !isPlay || !isPlay()) return;
    if (LevelManager::Instance) SetActive(LevelManager::Instance->tutTap, true);
}

}  // namespace decant
