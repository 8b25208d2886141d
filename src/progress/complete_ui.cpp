/*
 * Shows the result of a win, pays its coins unless the win already did, and leads on to the next
 * screen. Enabling the panel settles the coins and the labels, and the two buttons wired in Awake
 * either multiply the coins or move on. The experience bar is kept in free functions that work on
 * a view of pointers, so another screen can run it too. There the order is fixed: grant, animate,
 * then swap to the bonus screen if the bar is full.
 */
#include "progress/complete_ui.h"

#include <algorithm>
#include <climits>
#include <string>

#include "ads/ads_helper.h"
#include "backend/delayed_start_launcher.h"
#include "backend/fir_helper.h"
#include "platform/random.h"
#include "platform/scene.h"
#include "platform/tween.h"
#include "progress/money_fx.h"
#include "puzzle/game_manager.h"
#include "puzzle/level_manager.h"
#include "save/economy.h"
#include "save/prefs_utils.h"
#include "sound/sound_manager.h"

namespace decant {
namespace {

engine::Image* FillOf(engine::GameObject* o) {
    return o ? o->GetComponent<engine::Image>() : nullptr;
}

std::string Percent(int x) {
    return std::to_string(x) + "%";
}

}  // namespace

int RunExpBar(const ExpBarView& view, float animationDelay, int bonusDelayMs) {
    // Without a panel nothing is granted; the caller gets the experience as it stands.
    if (!view.panel) return PrefsUtils::Exp();
    int g = engine::Random::Range(20, 25);
    int p = PrefsUtils::Exp();
    engine::Image* fill = FillOf(view.ChestFill);
    if (fill) fill->fillAmount = static_cast<float>(p) / 100.f;
    if (view.exp) view.exp->text = Percent(p);

    economy::Apply(economy::ExpGain(economy::SavedValues::Store(), g));
    // Read back from the store instead of adding p and g, so the bar stops at what was really
    // saved.
    int e = PrefsUtils::Exp();

    // fill and label are raw pointers to components that go away with their objects. The tween
    // tests these weak handles before it touches either one.
    engine::Weak<engine::GameObject> fillObj(view.ChestFill);
    engine::Weak<engine::GameObject> labelObj(view.exp ? &view.exp->gameObject() : nullptr);
    engine::Label* label = view.exp;
    // Copied because view may refer to a temporary, as with View(), which is long gone when
    // onComplete runs.
    ExpBarView v = view;
    // Times add up: the chest screen passes 0.35 seconds and 800 ms, so a full bar is reached
    // after 0.35 + 0.75 = 1.1 seconds and the bonus screen opens at about 1.9.
    view.panel->scene().tweens().Int(*view.panel, p, e,
                                     [fillObj, fill, labelObj, label](int x) {
                                         if (fillObj && fill)
                                             fill->fillAmount = static_cast<float>(x) / 100.f;
                                         if (labelObj && label) label->text = Percent(x);
                                     },
                                     {.duration = 0.75f,
                                      .delay = animationDelay,
                                      .onComplete = [v, bonusDelayMs] { ShowExpBonus(v, bonusDelayMs); }});

    // The full bar stays saved until its room opens, so a quit in between keeps the room; its label
    // counts up to "100%" with the fill (said before the fill gets there it would read "100%" over
    // the old fill for the tween's delay).
    return e;
}

void ShowExpBonus(const ExpBarView& view, int bonusDelayMs) {
    engine::Image* fill = FillOf(view.ChestFill);
    // Tests the drawn fill and not the saved experience, so it has to run after the animation: 99
    // percent stops here, 100 goes on.
    if (!fill || fill->fillAmount < 1.f) return;
    engine::Weak<engine::GameObject> panel(view.panel);
    engine::Weak<engine::GameObject> bonus(view.GlassBonus);
    DelayedStartLauncher::Instance().PerformAction(
        [panel, bonus] {
            if (auto* p = panel.Get()) p->SetActive(false);
            if (auto* b = bonus.Get()) b->SetActive(true);
        },
        bonusDelayMs, false);
}

ExpBarView CompleteUI::View() {
    return {.panel = &gameObject(), .ChestFill = ChestFill, .exp = exp, .GlassBonus = GlassBonus};
}

void CompleteUI::Awake() {
    if (nextButton) nextButton->AddListener([this] { NextLevel(); });
    if (x3Button) x3Button->AddListener([this] { GetX3Money(); });
}

void CompleteUI::OnEnable() {
    int shown = PrefsUtils::CurrentShownLevel();
    if (level) level->text = "Level " + std::to_string(shown - 1);
    GameManager* gm = GameManager::Instance;
    // Has to come after the plain level label, which it replaces for replays and daily boards, and
    // before winHeld is cleared below, since it does nothing without a held win.
    ShowWinRecord();
    if (gm && gm->winHeld) {
        // Paid at the win already; the panel only shows them.
        getMoney = gm->winCoins;
        gm->winCoins = 0;
        gm->winHeld = false;
    } else {
        getMoney = engine::Random::Range(50, 90);
        economy::Apply(economy::Payout(economy::SavedValues::Store(), getMoney, "win"));
    }
    if (money) money->text = std::to_string(getMoney);
    if (moneyFx) {
        moneyFx->SetActive(true);
        if (auto* fx = moneyFx->GetComponent<MoneyFx>()) fx->PlayFx();
    }
    xValue = 4;
    // Nothing paid, nothing to multiply.
    if (x3Button) x3Button->gameObject().SetActive(getMoney > 0);
}

void CompleteUI::ShowWinRecord() {
    const GameManager* gm = GameManager::Instance;
    const LevelManager* lm = LevelManager::Instance;
    if (!gm || !gm->winHeld) return;
    const WinRecord& w = gm->lastWin;
    // Two stars light the images 0 and 1 and leave 2 unlit.
    for (int i = 0; i < 3; ++i)
        if (stars[i]) stars[i]->sprite = i < w.stars ? "star" : "star_2";
    if (poursLabel)
        poursLabel->text = std::to_string(w.pours) + " pours \xc2\xb7 par " +
                           (w.par > 0 ? std::to_string(w.par) : std::string("?"));
    if (!lm || !level) return;
    if (lm->Choice().kind == BoardKind::Replay) level->text = "Level " + std::to_string(lm->Choice().level);
    if (lm->Choice().kind == BoardKind::Daily) level->text = "Daily";
}

void CompleteUI::GetX3Money() {
    if (AdsHelper::Instance) {
        engine::Weak<CompleteUI> self(this);
        AdsHelper::Instance->showGift([self](AD_State state) {
            if (state == AD_CLOSE) {
                if (SoundManager::Instance) SoundManager::Instance->PlayMusic();
            } else if (state == AD_REWARD_OK) {
                CompleteUI* ui = self.Get();
                if (!ui) return;
                // Paid on top of the coins already given: 60 coins bring 60 * 4 = 240 more. The
                // product is taken in long long and clamped, so a large amount cannot overflow
                // int.
                const int coins = static_cast<int>(std::clamp<long long>(
                    static_cast<long long>(ui->getMoney) * ui->xValue, INT_MIN, INT_MAX));
                economy::Apply(economy::Payout(economy::SavedValues::Store(), coins, "x4"));
                if (ui->moneyFx) {
                    ui->moneyFx->SetActive(true);
                    if (auto* fx = ui->moneyFx->GetComponent<MoneyFx>()) fx->PlayFx2();
                }
                ui->xValue = 5;
            }
        });
    }
    // Logged on every press, even when no ad could be asked for.
    FIRhelper::logEvent("click_x5_money");
}

void CompleteUI::NextLevel() {
    if (GameManager::Instance) {
        // Board input stays held through the change of screens; the chest screen holds it as well
        // and releases it in its own NextLevel.
        GameManager::Instance->IsWait(true);
        GameManager::Instance->NextLevel();
    }
    gameObject().SetActive(false);
    if (SoundManager::Instance) SoundManager::Instance->StopSound();
    ShowChestInfo();
    int current = PrefsUtils::CurrentModeLevel();
    if (current >= 2 && PrefsUtils::IsShowRate()) {
        ShowRate();
        // Cleared once the rating panel has been asked for, so later wins do not bring it up again
        // while the flag stays off.
        PrefsUtils::IsShowRate(false);
    }
}

void CompleteUI::GetExp() {
    RunExpBar(View(), 0.5f, 500);
}

void CompleteUI::ShowBonus() {
    ShowExpBonus(View(), 500);
}

}  // namespace decant
