#pragma once
// The game session: the flags that gate input (IsWin, IsWait, isInGame), first-run ownership keys,
// the start-up ads, the win sequence and the step to the next level.
#include "platform/object.h"
#include "platform/signal.h"
#include "platform/single_instance.h"

namespace decant {

class GameManager : public engine::SingleInstance<GameManager> {
  public:
    GameManager() : SingleInstance(this) {}

    engine::GameObject* adsLoading = nullptr;  // overlay while the start-up interstitial opens
    engine::GameObject* fxWin = nullptr;       // win effect
    bool IsWin = false;
    bool IsWait = true;
    bool isInGame = false;
    // Coins of the last win: paid at the win itself, saved together with the level advance, so no
    // moment of stopping loses them; the win panel shows them when it opens. Until then the coin
    // counter leaves them out, so it still counts up when the panel opens. 0 once shown.
    int winCoins = 0;

    // A start-up interstitial is pending; clearing it also hides the overlay. The flag belongs to
    // the session, so a new scene starts without one.
    static bool showStartAds() { return Instance && Instance->adStart; }
    static void showStartAds(bool value);

    // Told 1.5 s into the win sequence: the play screen opens the win panel (UIManager.ShowWin).
    engine::Signal<> ShowWin;

    void OnWin();
    void NextLevel();
    void HideWinFx();
    void ShowBanner();

    void Awake() override;
    void Start() override;
    void Update() override;

  private:
    bool adStart = false;
};

}  // namespace decant
