/*
 * Picks the ad adapter for each load or show and keeps the counts that limit how often ads appear.
 * Awake has to run before Start: it maps slot ids to adapters and reads the configuration from
 * which Start builds the rotation and fallback lists. A show request is put to the policy, and
 * then ShowWalk looks for an adapter with a loaded ad; a load request goes to StartLoadWalk, which
 * asks adapters one after another through callbacks. Generation numbers separate late answers to
 * an older request from those to the current one. Daily and lifetime counts are stored in Prefs,
 * while the chance count and last show times are members.
 */
#include "ads/ads_helper.h"

#include <algorithm>
#include <ctime>

#include "backend/analytic_common_param.h"
#include "backend/fir_helper.h"
#include "backend/game_helper.h"
#include "backend/player_prefs_util.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/scene.h"
#include "platform/time.h"
#include "save/ad_keys.h"

namespace decant {
namespace {

// The desktop build stands for a current phone when the lowest OS build for banners is compared.
constexpr int kOsBuildVersion = 34;

const char* FormatName(bool full) {
    return full ? "full" : "gift";
}

}  // namespace

// Meant to run before Awake, which copies the slots into idMap; a later call changes neither idMap
// nor lists already built. An id outside kSlotIds fills no slot.
void AdsHelper::SetSlot(int id, AdsBase* adapter) {
    for (size_t i = 0; i < kSlotIds.size(); ++i)
        if (kSlotIds[i] == id) adsSlots[i] = adapter;
    if (adapter) adapter->advhelper = this;
}

// ---- creation --------------------------------------------------------------------------------

void AdsHelper::Awake() {
    for (size_t i = 0; i < kSlotIds.size(); ++i)
        if (adsSlots[i]) {
            idMap[kSlotIds[i]] = adsSlots[i];
            adsSlots[i]->advhelper = this;
        }
    policy.settings = ObjectAdsCf::Read();
    cfByCountry[policy.settings.countrycode] = policy.settings;
    // Needs the settings read above, because on a new day it writes their totals as the day's
    // allowances.
    DailyReset();
}

void AdsHelper::Start() {
    full.index = gift.index = banner.index = 0;
    // Relies on idMap and the settings from Awake; without them the lists would come out empty.
    BuildLists();
    engine::StartCoroutine(*this, StartRoutine());
}

engine::Routine AdsHelper::StartRoutine() {
    co_await engine::Wait(1.0f);
    GameHelper::loadAppOpenAdFull();
    if (preloadFullAtStart) loadFull4ThisTurn(false, PlayerPrefsUtil::Level() + 2, false, nullptr);
    if (preloadGiftAtStart) loadGift4ThisTurn(nullptr);
}

// Drops ids without an adapter and keeps the order of the rest, so the resulting lists hold no
// null and can be used without a check. Ids {3, 7, 0} with no adapter for 7 give two entries.
std::vector<AdsBase*> AdsHelper::Lookup(const std::vector<int>& ids) const {
    std::vector<AdsBase*> out;
    for (int id : ids)
        if (auto it = idMap.find(id); it != idMap.end() && it->second) out.push_back(it->second);
    return out;
}

void AdsHelper::BuildLists() {
    const ObjectAdsCf& cf = policy.settings;
    full.circle = Lookup(cf.fullStepShowCircle);
    full.re = Lookup(cf.fullStepShowRe);
    gift.circle = Lookup(cf.giftStepShowCircle);
    gift.re = Lookup(cf.giftStepShowRe);
    banner.circle = Lookup(cf.bnStepShowCircle);
    banner.re = Lookup(cf.bnStepShowRe);
}

AdsHelper::Lists& AdsHelper::ListsOf(AdKind kind) {
    return kind == AdKind::Full ? full : kind == AdKind::Gift ? gift : banner;
}

// The walk gets a copy of the index, so load walks leave the rotation where it is; ShowWalk moves
// it explicitly.
NetworkWalk AdsHelper::WalkOver(const Lists& l) {
    return NetworkWalk::Over(l.circle.size(), l.re.size(), l.index);
}

AdsBase* AdsHelper::At(const Lists& l, NetworkWalk::Pick pick) {
    const std::vector<AdsBase*>& list = pick.fallback ? l.re : l.circle;
    // A load walk can still be waiting for an answer when the lists are rebuilt, so an index past
    // the end gives null here.
    return pick.index < list.size() ? list[pick.index] : nullptr;
}

// ---- counters --------------------------------------------------------------------------------

void AdsHelper::DailyReset() {
    using engine::Prefs;
    const std::time_t now = static_cast<std::time_t>(engine::Time::WallSeconds());
    std::tm local{};
    localtime_r(&now, &local);
    // tm_year counts from 1900 and tm_mon from 0, so a tm_mon of 0 is stored as month 1.
    const AdDate today{.year = local.tm_year + 1900, .month = local.tm_mon + 1, .day = local.tm_mday};
    const AdDate last{.year = Prefs::GetInt(adkeys::kResetYear, 0),
                      .month = Prefs::GetInt(adkeys::kResetMonth, 0),
                      .day = Prefs::GetInt(adkeys::kResetDay, 0)};
    // The stored date is compared by DailyResetDue; before the first reset it is all zeros.
    // Returning here keeps what is left of today's allowances across restarts.
    if (!DailyResetDue(last, today)) return;
    engine::Trace("reset TotalShowGift");
    Prefs::SetInt(adkeys::kFullLeftToday, policy.settings.fullTotalOfday);
    Prefs::SetInt(adkeys::kGiftLeftToday, policy.settings.giftTotalOfday);
    Prefs::SetInt(adkeys::kResetDay, today.day);
    Prefs::SetInt(adkeys::kResetMonth, today.month);
    Prefs::SetInt(adkeys::kResetYear, today.year);
    // With the default of -1 the first reset stores 0 and the next one 1, so the value counts the
    // resets after the first.
    Prefs::SetInt(adkeys::kDayReturn, Prefs::GetInt(adkeys::kDayReturn, -1) + 1);
}

int AdsHelper::fullLeftToday() const {
    // Until a count has been stored, the full configured total is taken as left.
    return engine::Prefs::GetInt(adkeys::kFullLeftToday, policy.settings.fullTotalOfday);
}

int AdsHelper::giftLeftToday() const {
    return engine::Prefs::GetInt(adkeys::kGiftLeftToday, policy.settings.giftTotalOfday);
}

AdCounters AdsHelper::Counters() const {
    return AdCounters{.fullLeftToday = fullLeftToday(),
                      .giftLeftToday = giftLeftToday(),
                      .chancesSinceFull = deltaloverCountFull,
                      .lastFullMs = tFullShow,
                      .lastGiftMs = tGiftShow,
                      .giftOpen = giftOpen};
}

void AdsHelper::CountShow(AdKind kind) {
    const bool isFull = kind == AdKind::Full;
    const int left = isFull ? fullLeftToday() : giftLeftToday();
    // Stops at 0, so a show counted with nothing left does not store a negative allowance.
    engine::Prefs::SetInt(isFull ? adkeys::kFullLeftToday : adkeys::kGiftLeftToday, std::max(0, left - 1));
}

// Show times and the policy's current time both come from this clock, which keeps them comparable;
// DailyReset uses wall time because it needs a calendar date.
double AdsHelper::NowMs() const {
    return engine::Time::clock().Now() * 1000.0;
}

void AdsHelper::AdValueCheck() {
    using engine::Prefs;
    // The lifetime counts have to be raised before this runs, as showFull and showGift do, or the
    // show just started would be missing.
    const std::optional<int> step =
        AdValueStep(Prefs::GetInt(adkeys::kGiftShownEver, 0), Prefs::GetInt(adkeys::kFullShownEver, 0),
                    LowPoint4LogVipAds, StepPoint4LogVipAds, Prefs::GetInt(adkeys::kLastVipAdsStep, 0));
    if (!step) return;
    // Remembered so that the next check can tell this step has already been logged.
    Prefs::SetInt(adkeys::kLastVipAdsStep, *step);
    FIRhelper::logEvent(AdValueEventName(*step));
}

// ---- shows -----------------------------------------------------------------------------------

AdCallBack AdsHelper::Forwarder(AdKind kind) {
    const bool isFull = kind == AdKind::Full;
    // Fixed when the forwarder is made, so a request has to raise its generation before calling
    // ShowWalk.
    const uint64_t gen = isFull ? fullShowGen : giftShowGen;
    engine::Weak<AdsHelper> self(this);
    return [self, isFull, gen](AD_State state) {
        AdsHelper* h = self.Get();
        if (!h) return;
        h->onAdState.emit(FormatName(isFull), ToString(state));
        // Done before the generation check: if a second showGift raises the number from 5 to 6,
        // the close of show 5 no longer reaches a caller but must still clear giftOpen, or the
        // policy would go on seeing a rewarded video on screen.
        if (!isFull && (state == AD_CLOSE || state == AD_SHOW_FAIL)) h->giftOpen = false;
        // A later request dropped this show's caller: it hears nothing more.
        if (gen != (isFull ? h->fullShowGen : h->giftShowGen)) return;
        // Copied, not moved, because a rewarded show reports several states through it. The copy
        // also stays valid if the callback starts a new request that replaces the member.
        AdCallBack cb = isFull ? h->cbFullShow : h->cbGiftShow;
        if (cb) cb(state);
    };
}

AdsBase* AdsHelper::ShowWalk(AdKind kind, bool isSplash) {
    Lists& l = ListsOf(kind);
    const bool isFull = kind == AdKind::Full;
    auto loaded = [&](AdsBase* a) { return isFull ? a->getFullLoaded(isSplash) : a->getGiftLoaded(); };
    AdsBase* chosen = nullptr;
    NetworkWalk walk = WalkOver(l);
    while (!chosen) {
        const std::optional<NetworkWalk::Pick> pick = walk.Next();
        if (!pick) break;
        AdsBase* a = At(l, *pick);
        if (!a) continue;
        // Fallback adapters neither move the rotation nor get a load request; they are used only
        // if an ad is already there.
        if (pick->fallback) {
            if (loaded(a)) chosen = a;
            continue;
        }
        // The next show starts after the network tried now.
        l.index = (pick->index + 1) % l.circle.size();
        // The index has moved on even if this adapter is empty: pick 1 in a circle of 2 leaves it
        // at (1 + 1) % 2 = 0. An empty adapter may be told to load for a later show while the walk
        // goes on to the next.
        if (loaded(a))
            chosen = a;
        else if (loadOnError)
            isFull ? a->loadFull(isSplash, nullptr) : a->loadGift(nullptr);
    }
    if (!chosen) return nullptr;
    // If the chosen adapter refuses, no other is tried. The counts below are not touched, so a
    // refused start costs nothing.
    const bool started =
        isFull ? chosen->showFull(isSplash, Forwarder(kind)) : chosen->showGift(Forwarder(kind));
    if (!started) return nullptr;
    // Counters passes this to the policy, which refuses interstitials until the forwarder hears
    // AD_CLOSE or AD_SHOW_FAIL.
    if (!isFull) giftOpen = true;
    // Counted at the start, so a show that fails later has still used one of the day's allowance.
    CountShow(kind);
    (isFull ? tFullShow : tGiftShow) = NowMs();
    onAdState.emit(FormatName(isFull), "start");
    if (isFull) {
        FIRhelper::logEvent("show_ads_full");
        if (isSplash) FIRhelper::logEvent("show_ads_full_open");
        FIRhelper::logEvent("show_ads_full_" + std::to_string(chosen->adsType));
    } else {
        FIRhelper::logEvent("show_ads_reward");
        FIRhelper::logEvent("show_ads_reward_" + std::to_string(chosen->adsType));
    }
    return chosen;
}

bool AdsHelper::showFull(bool isSplash, int level, bool ischecknumover, AdCallBack cb) {
    const FullRequest request{.isSplash = isSplash, .level = level, .ischecknumover = ischecknumover};
    // Judged before this call's own chance is added: with 1 counted so far, the policy receives 1
    // and the next request receives 2.
    const AdVerdict verdict = policy.ShowFull(request, Counters(), NowMs());
    // Over an open rewarded card nothing is shown, and nothing is counted: not the chance, not a show.
    if (verdict.denial == AdDenial::RewardedOnScreen) {
        engine::Trace("ads helper showFull refused: a rewarded video is on screen");
        return false;
    }
    cbFullShow = nullptr;
    // Cuts off the forwarder of an earlier interstitial, whose captured number no longer matches.
    // The return above comes before this, so that refusal leaves the earlier caller connected.
    ++fullShowGen;
    engine::Trace("ads helper showFull issplash=" + std::to_string(isSplash) +
                  ", lv=" + std::to_string(level));
    if (AdPolicy::CountsChance(request)) ++deltaloverCountFull;
    if (verdict.denial == AdDenial::TooEarly) {
        loadFull4ThisTurn(isSplash, level, ischecknumover, nullptr);  // so that one is ready later
        return false;
    }
    if (!verdict.allowed()) return false;
    FIRhelper::logEvent("show_ads_full_call");
    if (isSplash) FIRhelper::logEvent("show_ads_full_open_call");
    // Stored only once the policy agrees. Whenever this method returns false, cb is not kept and
    // will not be called.
    cbFullShow = std::move(cb);
    loadOnError = true;
    showStartAds(false);
    if (ShowWalk(AdKind::Full, isSplash)) {
        // Reset only after a real start; an attempt that finds nothing keeps the chances collected
        // so far.
        deltaloverCountFull = 0;
        const int total = engine::Prefs::GetInt(adkeys::kFullShownEver, 0) + 1;
        engine::Prefs::SetInt(adkeys::kFullShownEver, total);
        AnalyticCommonParam::countShowAdsFull(total);
        AdValueCheck();
        engine::Trace("attribution: interstitial shown");
        return true;
    }
    // Nothing could be shown, so the caller is let go and a load begins for a later request.
    cbFullShow = nullptr;
    loadFull4ThisTurn(isSplash, level, ischecknumover, nullptr);
    return false;
}

GiftResult AdsHelper::showGift(AdCallBack cb) {
    cbGiftShow = nullptr;
    ++giftShowGen;
    const AdVerdict verdict = policy.ShowGift(Counters(), NowMs());
    // With the daily allowance used up, a load would serve no show today, so none is started. The
    // other refusals below do ask for one.
    if (verdict.denial == AdDenial::DailyCap) {
        engine::Trace("ads helper checkShowgift over num show of day, to=" +
                      std::to_string(policy.settings.giftTotalOfday));
        return GiftResult::NotAllowed;
    }
    if (!verdict.allowed()) {
        loadGift4ThisTurn(nullptr);
        return GiftResult::NotAllowed;
    }
    FIRhelper::logEvent("show_ads_reward_call");
    cbGiftShow = std::move(cb);
    loadOnError = true;
    if (ShowWalk(AdKind::Gift, false)) {
        const int total = engine::Prefs::GetInt(adkeys::kGiftShownEver, 0) + 1;
        engine::Prefs::SetInt(adkeys::kGiftShownEver, total);
        AnalyticCommonParam::countShowAdsGift(total);
        AdValueCheck();
        engine::Trace("attribution: rewarded shown");
        return GiftResult::Started;
    }
    // NoneReady tells the caller that the policy agreed but no adapter could start a video,
    // whereas NotAllowed means the policy refused.
    cbGiftShow = nullptr;
    loadGift4ThisTurn(nullptr);
    return GiftResult::NoneReady;
}

// With isAll false the fallback list counts only if the rotation list is empty. If the rotation
// has nothing loaded but a fallback does, the answer is false without isAll and true with it.
bool AdsHelper::isFull4Show(bool isOpenAds, bool isAll) {
    for (AdsBase* a : full.circle)
        if (a->getFullLoaded(isOpenAds)) return true;
    if (!isAll && !full.circle.empty()) return false;
    for (AdsBase* a : full.re)
        if (a->getFullLoaded(isOpenAds)) return true;
    return false;
}

// Follows the same rule as isFull4Show, applied to the rewarded lists.
bool AdsHelper::isGift4Show(bool isAll) {
    for (AdsBase* a : gift.circle)
        if (a->getGiftLoaded()) return true;
    if (!isAll && !gift.circle.empty()) return false;
    for (AdsBase* a : gift.re)
        if (a->getGiftLoaded()) return true;
    return false;
}

// ---- loads -----------------------------------------------------------------------------------

void AdsHelper::loadFull4ThisTurn(bool isSplash, int level, bool ischecknumover, AdCallBack cb) {
    cbFullLoad = nullptr;
    // Raised before the policy is asked, so even a refused request makes an earlier load walk out
    // of date. The earlier caller gets no answer.
    ++fullLoadGen;
    const FullRequest request{.isSplash = isSplash, .level = level, .ischecknumover = ischecknumover};
    const AdVerdict verdict = policy.LoadFull(request, Counters());
    if (!verdict.allowed()) {
        if (verdict.denial == AdDenial::Chances)
            engine::Trace("ads helper loadFull4ThisTurn 2 check delta count full");
        else if (verdict.denial == AdDenial::DailyCap)
            engine::Trace("ads helper loadFull4ThisTurn over num show of day, to=" +
                          std::to_string(policy.settings.fullTotalOfday));
        // cb is not stored yet, so it is answered directly, before this method returns.
        if (cb) cb(AD_LOAD_FAIL);
        return;
    }
    cbFullLoad = std::move(cb);
    StartLoadWalk(AdKind::Full, isSplash);
}

void AdsHelper::loadGift4ThisTurn(AdCallBack cb) {
    cbGiftLoad = nullptr;
    // Has to come before StartLoadWalk, which copies the number to recognize its own walk.
    ++giftLoadGen;
    if (!policy.LoadGift(Counters()).allowed()) {
        engine::Trace("ads helper loadGift4ThisTurn over num show of day, to=" +
                      std::to_string(policy.settings.giftTotalOfday));
        return;
    }
    cbGiftLoad = std::move(cb);
    StartLoadWalk(AdKind::Gift, false);
}

uint64_t& AdsHelper::LoadGen(AdKind kind) {
    return kind == AdKind::Full ? fullLoadGen : kind == AdKind::Gift ? giftLoadGen : bannerGen;
}

void AdsHelper::FinishLoad(AdKind kind, AD_State state) {
    if (kind == AdKind::Banner) return;  // a banner request has no load callback
    AdCallBack& pending = kind == AdKind::Full ? cbFullLoad : cbGiftLoad;
    // Emptied before the call, so a callback that requests another load can store a new one that
    // is not wiped afterwards.
    AdCallBack cb = std::move(pending);
    pending = nullptr;
    if (cb) cb(state);
}

void AdsHelper::StartLoadWalk(AdKind kind, bool isSplash) {
    Lists& l = ListsOf(kind);
    // Covers a load requested before Start has built the lists. If the configuration names no
    // usable adapter they stay empty.
    if (l.circle.empty() && l.re.empty()) BuildLists();
    // A copy of the number, not the reference: current compares it with the live value, so a walk
    // made as 3 is out of date once a new request makes it 4.
    const uint64_t gen = LoadGen(kind);
    engine::Weak<AdsHelper> self(this);
    RunLoadWalk(LoadWalkDef{
        .kind = kind,
        .cursor = WalkOver(l),
        .ask =
            [self, kind, isSplash](NetworkWalk::Pick pick, AdCallBack answer) {
                AdsHelper* h = self.Get();
                // With the helper gone no answer is given, so the walk goes no further.
                if (!h) return;
                AdsBase* a = At(h->ListsOf(kind), pick);
                // Counts as a failed load, which lets the walk go on to the next pick.
                if (!a) return answer(AD_LOAD_FAIL);
                switch (kind) {
                    case AdKind::Full:
                        a->loadFull(isSplash, std::move(answer));
                        return;
                    case AdKind::Gift:
                        a->loadGift(std::move(answer));
                        return;
                    case AdKind::Banner:
                        // For a banner, loading and showing are one call. Type and location are
                        // read at this moment, so they are those of the latest request.
                        a->showBanner(h->bannerType, h->bannerLocation, std::move(answer));
                        return;
                }
            },
        .current =
            [self, kind, gen] {
                AdsHelper* h = self.Get();
                // A banner walk also ends when hideBanner is called while an adapter is still
                // loading; otherwise the next adapter could bring the banner back.
                return h && h->LoadGen(kind) == gen && (kind != AdKind::Banner || h->bannerWanted);
            },
        .filled =
            [self, kind] {
                if (AdsHelper* h = self.Get()) h->FinishLoad(kind, AD_LOAD_OK);
            },
        .exhausted =
            [self, kind] {
                if (AdsHelper* h = self.Get()) h->FinishLoad(kind, AD_LOAD_FAIL);
            },
    });
}

// ---- banners ---------------------------------------------------------------------------------

void AdsHelper::showBanner(int type, int location) {
    // A missing key reads as 0 and lets banners through. A stored minimum of 34 passes as well,
    // while 35 stops the request before any state changes.
    if (kOsBuildVersion < engine::Prefs::GetInt(adkeys::kBannerBuildVersion, 0)) return;
    bannerType = type;
    bannerLocation = location;
    // This and the new generation must be set before the walk starts, because its current check
    // reads both.
    bannerWanted = true;
    ++bannerGen;
    StartLoadWalk(AdKind::Banner, false);
}

void AdsHelper::hideBanner() {
    // Cleared first so that a walk in progress sees that the banner is no longer wanted.
    bannerWanted = false;
    // The walk may have ended at any of the adapters, so each mapped one is told to hide. Awake
    // enters only non-null adapters in idMap.
    for (auto& [id, a] : idMap) a->hideBanner(bannerType);
}

}  // namespace decant
