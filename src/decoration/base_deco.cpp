/*
 * Swaps the room's chairs for the long chair whenever the decoration is enabled: at once if the
 * swap is already recorded, otherwise after 0.2 s. The record follows half a second after the
 * swap. The tap just turns its water on when enabled.
 */
#include "decoration/base_deco.h"

#include "platform/parts.h"

#include "save/prefs_utils.h"

namespace decant {

void upgradeBaseDeco::OnEnable() {
    if (PrefsUtils::IsLongChair())
        upLongChair();
    else
        engine::StartCoroutine(*this, DelayedSwap());
}

engine::Routine upgradeBaseDeco::DelayedSwap() {
    co_await engine::Wait(0.2f);
    upLongChair();
}

void upgradeBaseDeco::upLongChair() {
    if (longchair) longchair->SetActive(true);
    for (auto* c : chair)
        if (c) c->SetActive(false);
    engine::StartCoroutine(*this, RememberSwap());
}

engine::Routine upgradeBaseDeco::RememberSwap() {
    co_await engine::Wait(0.5f);
    PrefsUtils::IsLongChair(true);
}

void watertap::SetParts(const Parts& p) {
    PartsGiven();
    parts_ = p;
    engine::CheckParts("watertap", {{"water", p.water}});
}

void watertap::OnEnable() {
    if (tap && parts_.water) parts_.water->SetActive(true);
}

}  // namespace decant
