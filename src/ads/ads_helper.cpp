#include "ads/ads_helper.h"

#include <algorithm>
#include <cstdio>
#include <ctime>

#include "backend/analytic_common_param.h"
#include "backend/fir_helper.h"
#include "backend/game_helper.h"
#include "backend/player_prefs_util.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/scene.h"
#include "platform/time.h"

namespace decant {
namespace {

// The desktop build stands for a current phone when "android_build_ver_show_bn" is compared.
constexpr int kOsBuildVersion = 34;

const char* FormatName(bool full) {
    return full ? "full" : "gift";
}

}  // namespace

struct AdsHelper::LoadWalk {
    Kind kind;
    bool isSplash = false;
    uint64_t gen = 0;
    bool inFallback = false;
    size_t index = 0;
    size_t budget = 0;
};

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
    cf = ObjectAdsCf::Read();
    cfByCountry[cf.countrycode] = cf;
    DailyReset();
}

void AdsHelper::Start() {
    full.index = gift.index = banner.index = 0;
    BuildLists();
    engine::StartCoroutine(*this, StartRoutine());
}

engine::Routine AdsHelper::StartRoutine() {
    co_await engine::Wait(1.0f);
    GameHelper::loadAppOpenAdFull();
    if (preloadFullAtStart) loadFull4ThisTurn(false, PlayerPrefsUtil::Level() + 2, false, nullptr);
    if (preloadGiftAtStart) loadGift4ThisTurn(nullptr);
}

std::vector<AdsBase*> AdsHelper::Lookup(const std::vector<int>& ids) const {
    std::vector<AdsBase*> out;
    for (int id : ids)
        if (auto it = idMap.find(id); it != idMap.end() && it->second) out.push_back(it->second);
    return out;
}

void AdsHelper::BuildLists() {
    full.circle = Lookup(cf.fullStepShowCircle);
    full.re = Lookup(cf.fullStepShowRe);
    gift.circle = Lookup(cf.giftStepShowCircle);
    gift.re = Lookup(cf.giftStepShowRe);
    banner.circle = Lookup(cf.bnStepShowCircle);
    banner.re = Lookup(cf.bnStepShowRe);
}

AdsHelper::Lists& AdsHelper::ListsOf(Kind kind) {
    return kind == Kind::Full ? full : kind == Kind::Gift ? gift : banner;
}

// ---- daily counts ----------------------------------------------------------------------------

void AdsHelper::DailyReset() {
    using engine::Prefs;
    const std::time_t now = static_cast<std::time_t>(engine::Time::WallSeconds());
    std::tm local{};
    localtime_r(&now, &local);
    const int y = local.tm_year + 1900, m = local.tm_mon + 1, d = local.tm_mday;
    const int sy = Prefs::GetInt("mem_ads_year_showGift", 0), sm = Prefs::GetInt("mem_ads_month_showGift", 0),
              sd = Prefs::GetInt("mem_ads_day_showGift", 0);
    const bool earlier = sy != y ? sy < y : sm != m ? sm < m : sd < d;
    if (!earlier) return;
    engine::Trace("reset TotalShowGift");
    Prefs::SetInt("mem_ads_count_showFull", cf.fullTotalOfday);
    Prefs::SetInt("mem_ads_count_showGift", cf.giftTotalOfday);
    Prefs::SetInt("mem_ads_day_showGift", d);
    Prefs::SetInt("mem_ads_month_showGift", m);
    Prefs::SetInt("mem_ads_year_showGift", y);
    Prefs::SetInt("analy_pr_dayReturn", Prefs::GetInt("analy_pr_dayReturn", -1) + 1);
}

int AdsHelper::fullLeftToday() const {
    return engine::Prefs::GetInt("mem_ads_count_showFull", cf.fullTotalOfday);
}

int AdsHelper::giftLeftToday() const {
    return engine::Prefs::GetInt("mem_ads_count_showGift", cf.giftTotalOfday);
}

void AdsHelper::CountShow(Kind kind) {
    const char* key = kind == Kind::Full ? "mem_ads_count_showFull" : "mem_ads_count_showGift";
    const int left = kind == Kind::Full ? fullLeftToday() : giftLeftToday();
    engine::Prefs::SetInt(key, std::max(0, left - 1));
}

double AdsHelper::NowMs() const {
    return engine::Time::clock().Now() * 1000.0;
}

void AdsHelper::AdValueCheck() {
    using engine::Prefs;
    const int value = 3 * Prefs::GetInt("count_gift_4_point", 0) + 2 * Prefs::GetInt("count_full_4_point", 0);
    if (value <= LowPoint4LogVipAds || StepPoint4LogVipAds <= 0) return;
    const int step = value / StepPoint4LogVipAds * StepPoint4LogVipAds;
    if (step == Prefs::GetInt("point_last_log_vipads", 0)) return;
    Prefs::SetInt("point_last_log_vipads", step);
    char name[32];
    std::snprintf(name, sizeof name, "SR_%03d", step);
    FIRhelper::logEvent(name);
}

// ---- shows -----------------------------------------------------------------------------------

AdCallBack AdsHelper::Forwarder(Kind kind) {
    const bool isFull = kind == Kind::Full;
    const uint64_t gen = isFull ? fullShowGen : giftShowGen;
    engine::Weak<AdsHelper> self(this);
    return [self, isFull, gen](AD_State state) {
        AdsHelper* h = self.Get();
        if (!h) return;
        h->onAdState.emit(FormatName(isFull), ToString(state));
        if (!isFull && (state == AD_CLOSE || state == AD_SHOW_FAIL)) h->giftOpen = false;
        // A later request dropped this show's caller: it hears nothing more.
        if (gen != (isFull ? h->fullShowGen : h->giftShowGen)) return;
        AdCallBack cb = isFull ? h->cbFullShow : h->cbGiftShow;
        if (cb) cb(state);
    };
}

AdsBase* AdsHelper::ShowWalk(Kind kind, bool isSplash) {
    Lists& l = ListsOf(kind);
    const bool isFull = kind == Kind::Full;
    auto loaded = [&](AdsBase* a) { return isFull ? a->getFullLoaded(isSplash) : a->getGiftLoaded(); };
    AdsBase* chosen = nullptr;
    if (l.index >= l.circle.size()) l.index = 0;
    for (size_t n = 0; n < l.circle.size() && !chosen; ++n) {
        AdsBase* a = l.circle[l.index];
        l.index = (l.index + 1) % l.circle.size();
        if (loaded(a))
            chosen = a;
        else if (loadOnError)
            isFull ? a->loadFull(isSplash, nullptr) : a->loadGift(nullptr);
    }
    for (size_t n = 0; n < l.re.size() && !chosen; ++n)
        if (loaded(l.re[n])) chosen = l.re[n];
    if (!chosen) return nullptr;
    const bool started =
        isFull ? chosen->showFull(isSplash, Forwarder(kind)) : chosen->showGift(Forwarder(kind));
    if (!started) return nullptr;
    if (!isFull) giftOpen = true;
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

bool AdsHelper::GiftOnScreen() const {
    // A network that never reports the close does not block interstitials for the rest of the run.
    constexpr double kLongestVideoMs = 10.0 * 60.0 * 1000.0;
    return giftOpen && tGiftShow >= 0 && NowMs() - tGiftShow < kLongestVideoMs;
}

bool AdsHelper::showFull(bool isSplash, int level, bool ischecknumover, AdCallBack cb) {
    // Over an open rewarded card nothing is shown, and nothing is counted: not the chance, not a show.
    if (GiftOnScreen()) {
        engine::Trace("ads helper showFull refused: a rewarded video is on screen");
        return false;
    }
    cbFullShow = nullptr;
    ++fullShowGen;
    engine::Trace("ads helper showFull issplash=" + std::to_string(isSplash) +
                  ", lv=" + std::to_string(level));
    if (!isSplash && ischecknumover) {
        ++deltaloverCountFull;
        if (deltaloverCountFull < cf.ChancesFor(level)) return false;
    }
    if (!isSplash) {
        if (level < cf.fullLevelStart) return false;
        if (fullLeftToday() <= 0) return false;
        if (tFullShow >= 0 && NowMs() - tFullShow < cf.fullDeltatime) {
            loadFull4ThisTurn(isSplash, level, ischecknumover, nullptr);
            return false;
        }
    }
    FIRhelper::logEvent("show_ads_full_call");
    if (isSplash) FIRhelper::logEvent("show_ads_full_open_call");
    cbFullShow = std::move(cb);
    loadOnError = true;
    showStartAds(false);
    if (AdsBase* shown = ShowWalk(Kind::Full, isSplash)) {
        (void)shown;
        deltaloverCountFull = 0;
        const int total = engine::Prefs::GetInt("count_full_4_point", 0) + 1;
        engine::Prefs::SetInt("count_full_4_point", total);
        AnalyticCommonParam::countShowAdsFull(total);
        AdValueCheck();
        engine::Trace("attribution: interstitial shown");
        return true;
    }
    cbFullShow = nullptr;
    loadFull4ThisTurn(isSplash, level, ischecknumover, nullptr);
    return false;
}

int AdsHelper::showGift(AdCallBack cb) {
    cbGiftShow = nullptr;
    ++giftShowGen;
    if (gift.index >= gift.circle.size()) gift.index = 0;
    if (giftLeftToday() <= 0) {
        engine::Trace("ads helper checkShowgift over num show of day, to=" +
                      std::to_string(cf.giftTotalOfday));
        return -1;
    }
    if (tGiftShow >= 0 && NowMs() - tGiftShow < cf.giftDeltatime) {
        loadGift4ThisTurn(nullptr);
        return -1;
    }
    FIRhelper::logEvent("show_ads_reward_call");
    cbGiftShow = std::move(cb);
    loadOnError = true;
    if (ShowWalk(Kind::Gift, false)) {
        const int total = engine::Prefs::GetInt("count_gift_4_point", 0) + 1;
        engine::Prefs::SetInt("count_gift_4_point", total);
        AnalyticCommonParam::countShowAdsGift(total);
        AdValueCheck();
        engine::Trace("attribution: rewarded shown");
        return 0;
    }
    cbGiftShow = nullptr;
    loadGift4ThisTurn(nullptr);
    return -2;
}

bool AdsHelper::isFull4Show(bool isOpenAds, bool isAll) {
    for (AdsBase* a : full.circle)
        if (a->getFullLoaded(isOpenAds)) return true;
    if (!isAll && !full.circle.empty()) return false;
    for (AdsBase* a : full.re)
        if (a->getFullLoaded(isOpenAds)) return true;
    return false;
}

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
    ++fullLoadGen;
    if (!isSplash && ischecknumover && cf.ChancesFor(level) > deltaloverCountFull + 1) {
        engine::Trace("ads helper loadFull4ThisTurn 2 check delta count full");
        if (cb) cb(AD_LOAD_FAIL);
        return;
    }
    if (!isSplash && level < cf.fullLevelStart) {
        if (cb) cb(AD_LOAD_FAIL);
        return;
    }
    if (fullLeftToday() <= 0) {
        engine::Trace("ads helper loadFull4ThisTurn over num show of day, to=" +
                      std::to_string(cf.fullTotalOfday));
        if (cb) cb(AD_LOAD_FAIL);
        return;
    }
    cbFullLoad = std::move(cb);
    if (full.circle.empty() && full.re.empty()) BuildLists();
    auto walk =
        std::make_shared<LoadWalk>(LoadWalk{.kind = Kind::Full, .isSplash = isSplash, .gen = fullLoadGen});
    walk->inFallback = full.circle.empty();
    walk->index = walk->inFallback ? 0 : full.index % full.circle.size();
    walk->budget = walk->inFallback ? full.re.size() : full.circle.size();
    RunLoadWalk(walk);
}

void AdsHelper::loadGift4ThisTurn(AdCallBack cb) {
    cbGiftLoad = nullptr;
    ++giftLoadGen;
    if (giftLeftToday() <= 0) {
        engine::Trace("ads helper loadGift4ThisTurn over num show of day, to=" +
                      std::to_string(cf.giftTotalOfday));
        return;
    }
    cbGiftLoad = std::move(cb);
    if (gift.circle.empty() && gift.re.empty()) BuildLists();
    auto walk = std::make_shared<LoadWalk>(LoadWalk{.kind = Kind::Gift, .gen = giftLoadGen});
    walk->inFallback = gift.circle.empty();
    walk->index = walk->inFallback ? 0 : gift.index % gift.circle.size();
    walk->budget = walk->inFallback ? gift.re.size() : gift.circle.size();
    RunLoadWalk(walk);
}

void AdsHelper::RunLoadWalk(const std::shared_ptr<LoadWalk>& walk) {
    const bool isFull = walk->kind == Kind::Full;
    if (walk->gen != (isFull ? fullLoadGen : giftLoadGen)) return;  // a later request took over
    Lists& l = ListsOf(walk->kind);
    while (walk->budget == 0) {
        if (!walk->inFallback) {
            walk->inFallback = true;
            walk->index = 0;
            walk->budget = l.re.size();
            continue;
        }
        AdCallBack& pending = isFull ? cbFullLoad : cbGiftLoad;
        AdCallBack cb = std::move(pending);
        pending = nullptr;
        if (cb) cb(AD_LOAD_FAIL);
        return;
    }
    const std::vector<AdsBase*>& list = walk->inFallback ? l.re : l.circle;
    AdsBase* a = list[walk->index];
    walk->index = (walk->index + 1) % list.size();
    --walk->budget;
    engine::Weak<AdsHelper> self(this);
    if (isFull) {
        a->loadFull(walk->isSplash, [self, walk](AD_State s) {
            AdsHelper* h = self.Get();
            if (!h || walk->gen != h->fullLoadGen) return;
            if (s == AD_LOAD_OK) {
                AdCallBack cb = std::move(h->cbFullLoad);
                h->cbFullLoad = nullptr;
                if (cb) cb(AD_LOAD_OK);
            } else {
                h->RunLoadWalk(walk);
            }
        });
    } else {
        a->loadGift([self, walk](AD_State s) {
            AdsHelper* h = self.Get();
            if (h && s == AD_LOAD_FAIL) h->RunLoadWalk(walk);
        });
    }
}

// ---- banners ---------------------------------------------------------------------------------

void AdsHelper::showBanner(int type, int location) {
    if (kOsBuildVersion < engine::Prefs::GetInt("android_build_ver_show_bn", 0)) return;
    bannerType = type;
    bannerLocation = location;
    bannerWanted = true;
    if (banner.circle.empty() && banner.re.empty()) BuildLists();
    auto walk = std::make_shared<LoadWalk>(LoadWalk{.kind = Kind::Banner, .gen = ++bannerGen});
    walk->inFallback = banner.circle.empty();
    walk->index = walk->inFallback ? 0 : banner.index % banner.circle.size();
    walk->budget = walk->inFallback ? banner.re.size() : banner.circle.size();
    BannerStep(walk);
}

void AdsHelper::BannerStep(const std::shared_ptr<LoadWalk>& walk) {
    if (walk->gen != bannerGen || !bannerWanted) return;
    while (walk->budget == 0) {
        if (walk->inFallback) return;  // no network has a banner
        walk->inFallback = true;
        walk->index = 0;
        walk->budget = banner.re.size();
    }
    const std::vector<AdsBase*>& list = walk->inFallback ? banner.re : banner.circle;
    AdsBase* a = list[walk->index];
    walk->index = (walk->index + 1) % list.size();
    --walk->budget;
    engine::Weak<AdsHelper> self(this);
    a->showBanner(bannerType, bannerLocation, [self, walk](AD_State s) {
        AdsHelper* h = self.Get();
        if (h && s == AD_LOAD_FAIL) h->BannerStep(walk);
    });
}

void AdsHelper::hideBanner() {
    bannerWanted = false;
    for (auto& [id, a] : idMap) a->hideBanner(bannerType);
}

}  // namespace decant
