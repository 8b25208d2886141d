#pragma once
#include <array>
// The win panel: pays the level's coins when shown, multiplies them for a rewarded video, and its
// Next goes on to the next level. Also the experience-bar routine the chest screen runs.
#include "platform/object.h"
#include "platform/signal.h"
#include "platform/ui.h"

namespace decant {

// What the experience-bar routine animates: the panel that runs it, the filled bar sprite (on
// ChestFill), its percentage label and the bonus screen opened when the bar is full.
struct ExpBarView {
    engine::GameObject* panel = nullptr;
    engine::GameObject* ChestFill = nullptr;
    engine::Label* exp = nullptr;
    engine::GameObject* GlassBonus = nullptr;
};

// Grants 20..24 experience and animates the bar after animationDelay seconds; a full bar is
// stored as 0 and, once the animation ended, opens the bonus screen after bonusDelayMs. Returns the
// experience reached (100 for a full bar, which is stored as 0).
int RunExpBar(const ExpBarView& view, float animationDelay, int bonusDelayMs);
// The completion step: when the bar is full, swaps the panel for the bonus screen after the delay.
void ShowExpBonus(const ExpBarView& view, int bonusDelayMs);

class CompleteUI : public engine::Behaviour {
  public:
    // Told by Next: the play screen shows the chest progress (UIManager.ShowChestInfo) and, once
    // from level 2 on, the rating panel (UIManager.ShowRate).
    engine::Signal<> ShowChestInfo;
    engine::Signal<> ShowRate;

    engine::GameObject* moneyFx = nullptr;
    engine::Button* nextButton = nullptr;
    engine::Button* x3Button = nullptr;
    int getMoney = 0;
    engine::Label* money = nullptr;
    engine::Label* level = nullptr;
    int xValue = 4;
    engine::Label* exp = nullptr;
    engine::GameObject* GlassBonus = nullptr;
    engine::GameObject* ChestFill = nullptr;
    // The three stars of the win ("star" lit, "star_2" not) and "<pours> pours · par <n>".
    std::array<engine::Image*, 3> stars{};
    engine::Label* poursLabel = nullptr;

    void Awake() override;
    // Each time the panel is shown: label, coins paid, flying coins, multiplier back to 4.
    void OnEnable() override;

    void NextLevel();
    void GetX3Money();
    void GetExp();
    void ShowBonus();

  private:
    ExpBarView View();
    void ShowWinRecord();
};

}  // namespace decant
