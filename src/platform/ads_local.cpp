// The local house network: ads that fill by chance after a latency, full-screen cards on the
// AdStage, a banner strip. Every event is sent from a system timer (a worker thread), so the
// listener hears of a call only after it returned, as with a real SDK, and under the simulated
// clock the order of events is fixed by the seed.
#include <algorithm>
#include <functional>
#include <list>
#include <map>
#include <mutex>
#include <random>

#include "platform/ads_sdk.h"
#include "platform/log.h"
#include "platform/time.h"
#include "platform/timers.h"

namespace engine {
namespace {

// A show of 0 marks an event that belongs to no show, since show ids start at 1.
AdEvent Ev(AdEventKind kind, AdFormat format, AdHandle ad, uint64_t show, std::string error = {}) {
    AdEvent e;
    e.kind = kind;
    e.format = format;
    e.ad = ad;
    e.show = show;
    e.error = std::move(error);
    return e;
}

// The network's whole state, guarded by m. LocalAdNetwork owns it through a shared_ptr, while
// timers and card callbacks hold weak ones, so a callback that comes after the network is gone
// does nothing. Functions marked "under m" expect the caller to hold the lock; Emit, Close and
// CountdownEnd take it themselves and must not be called with it held, because m is not recursive.
struct Core : std::enable_shared_from_this<Core> {
    // Loading ends in Loaded or Failed. Showing a full-screen ad turns Loaded into Used for good,
    // so each load gives at most one show; a banner stays Loaded and can be shown again.
    enum class State { Loading, Loaded, Failed, Used };
    struct Ad {
        AdRequest request;
        State state = State::Loading;
    };
    struct Showing {
        uint64_t id = 0;
        AdHandle ad = 0;
        AdFormat format{};
        bool rewardDue = false;   // the countdown ran out
        bool rewardSent = false;  // its reward event went out
        // Rolled in Show: the reward follows the Closed event instead of coming when the countdown
        // ends.
        bool rewardAfter = false;
        // Rolled in Show: an earned reward is reported twice.
        bool duplicate = false;
    };

    std::mutex m;
    std::string name;
    LocalAdSettings settings;
    RewardedLoading loading;
    std::mt19937_64 rng;
    AdListener listener;
    bool initialized = false;
    std::map<AdHandle, Ad> ads;
    // Handles start at 1, so 0 can stand for "no ad" in selfRewarded and bannerOnStage.
    AdHandle nextAd = 1;
    uint64_t nextShow = 1;
    AdHandle selfRewarded = 0;  // ByItself: the rewarded video it keeps ready
    AdHandle bannerOnStage = 0;
    std::optional<Showing> showing;
    std::list<std::unique_ptr<SystemTimer>> timers;

    // The result is at least 0 and below 1, so a rate of 0 never passes a "less than" test and a
    // rate of 1 passes it. Each call advances rng, so an added or dropped roll shifts all later
    // ones.
    double Roll() {  // under m
        return std::uniform_real_distribution<double>(0.0, 1.0)(rng);
    }

    // Runs `fn` on a timer thread after `ms`; under m.
    void Post(int ms, std::function<void(Core&)> fn) {
        // Timers that are no longer enabled are dropped here, so the list does not grow with each
        // event.
        timers.remove_if([](const std::unique_ptr<SystemTimer>& t) { return !t->Enabled(); });
        std::weak_ptr<Core> weak = weak_from_this();
        // A delay of 0 becomes 1 ms: fn goes through a timer even then, and does not run inside
        // the posting call, which holds m.
        auto t = std::make_unique<SystemTimer>(std::chrono::milliseconds(std::max(ms, 1)), TimerRepeat::Once,
                                               [weak, fn = std::move(fn)] {
                                                   if (auto core = weak.lock()) fn(*core);
                                               });
        t->Start();
        timers.push_back(std::move(t));
    }

    // Sends one event to the listener; off the lock, from a timer thread.
    void Emit(const AdEvent& e) {
        AdListener l;
        {
            std::lock_guard lock(m);
            // The listener is copied so that it can be called without m; it may then call Load or
            // Show, which take the lock.
            l = listener;
        }
        if (l) l(e);
    }

    // Sends an event from a timer posted now; under m. Events posted with the same delay keep
    // their order.
    void Send(int ms, AdEvent e) {
        Post(ms, [e = std::move(e)](Core& c) { c.Emit(e); });
    }

    AdHandle StartLoad(const AdRequest& request) {  // under m
        AdHandle h = nextAd++;
        ads[h] = {request, State::Loading};
        // The outcome is rolled now and not when the timer fires, so rolls follow the order of the
        // calls. Before Initialize the load is bound to fail and spends no roll.
        const bool fills = initialized && Roll() < settings.fillRate;
        Post(settings.loadLatencyMs, [h, fills](Core& c) {
            AdEvent e;
            {
                std::lock_guard lock(c.m);
                auto it = c.ads.find(h);
                if (it == c.ads.end()) return;  // destroyed meanwhile
                it->second.state = fills ? State::Loaded : State::Failed;
                e.format = it->second.request.format;
                if (c.selfRewarded == h) {
                    // Loaded by itself: the availability event stands for the load events.
                    if (!fills) c.RetrySelfLoad();
                    e.kind = AdEventKind::Availability;
                    e.available = fills;
                    e.ad = h;
                    e.format = AdFormat::Rewarded;
                }
            }
            if (e.kind != AdEventKind::Availability) {
                e.kind = fills ? AdEventKind::Loaded : AdEventKind::LoadFailed;
                e.ad = h;
                if (!fills) e.error = c.initialized ? "no fill" : "not initialized";
            }
            c.Emit(e);
        });
        return h;
    }

    void SelfLoad() {  // under m
        selfRewarded = 0;
        // The caller holds m until the handle is stored, and the load's timer takes m first, so it
        // finds the new handle in selfRewarded and reports availability.
        selfRewarded = StartLoad({.format = AdFormat::Rewarded, .unitId = "rewarded"});
    }
    void RetrySelfLoad() {  // under m
        // Waits at least a second, so a short latency does not make failing loads chase each
        // other: 200 ms gives 1000, 3000 ms stays 3000.
        Post(std::max(settings.loadLatencyMs, 1000), [](Core& c) {
            std::lock_guard lock(c.m);
            // During the wait the ad may have been destroyed or replaced by Update, so only one
            // that is still Failed is loaded again. The count test keeps the index operator from
            // inserting an empty entry.
            if (c.selfRewarded && c.ads.count(c.selfRewarded) && c.ads[c.selfRewarded].state == State::Failed)
                c.SelfLoad();
        });
    }

    // The card of show `id` closed (by the player or the automatic viewer).
    void Close(uint64_t id) {
        std::lock_guard lock(m);
        // A callback for an earlier show is ignored, and because showing is reset below, a second
        // close of the same show is too.
        if (!showing || showing->id != id) return;
        Showing s = *showing;
        showing.reset();
        AdEvent closed = Ev(AdEventKind::Closed, s.format, s.ad, id);
        AdEvent reward = Ev(AdEventKind::RewardEarned, s.format, s.ad, id);
        AdEvent done = Ev(AdEventKind::Completed, s.format, s.ad, id);
        // Only CountdownEnd sets rewardDue, so a card closed at 3 s of a 5 s countdown sends
        // Closed and no reward.
        const bool earned = s.format == AdFormat::Rewarded && s.rewardDue;
        if (earned && !s.rewardSent && !s.rewardAfter) {
            Send(1, reward);
            Send(1, done);
        }
        Send(1, closed);
        // The late order is Closed, RewardEarned, Completed, then the duplicate if rolled, so a
        // listener cannot take Closed as proof that no reward will come.
        if (earned && s.rewardAfter) {
            Send(1, reward);
            Send(1, done);
            if (s.duplicate) Send(1, reward);
        }
        // The shown video is used up, so the next one starts loading whether or not the reward was
        // earned.
        if (s.format == AdFormat::Rewarded && loading == RewardedLoading::ByItself) SelfLoad();
    }

    // The rewarded countdown of show `id` ran out.
    void CountdownEnd(uint64_t id) {
        std::lock_guard lock(m);
        if (!showing || showing->id != id) return;
        // Set before the rewardAfter test, because Close needs it to know that the held-back
        // reward is owed.
        showing->rewardDue = true;
        if (showing->rewardAfter) return;
        showing->rewardSent = true;
        AdEvent reward = Ev(AdEventKind::RewardEarned, AdFormat::Rewarded, showing->ad, id);
        Send(1, reward);
        Send(1, Ev(AdEventKind::Completed, AdFormat::Rewarded, showing->ad, id));
        if (showing->duplicate) Send(1, reward);
    }
};

class LocalAdNetwork final : public AdNetwork {
  public:
    LocalAdNetwork(std::string name, LocalAdSettings settings, RewardedLoading loading)
        : core_(std::make_shared<Core>()) {
        core_->name = std::move(name);
        core_->settings = settings;
        core_->loading = loading;
        // The name is mixed in so that networks sharing a seed draw different rolls. std::hash may
        // differ between standard libraries, so the sequence need not match across them.
        core_->rng.seed(settings.seed * 0x9E3779B97F4A7C15ull + std::hash<std::string>{}(core_->name));
    }
    ~LocalAdNetwork() override {
        // The timers are swapped out under m but destroyed after it is released, since a callback
        // may be waiting for that lock while its timer is torn down.
        std::list<std::unique_ptr<SystemTimer>> timers;
        {
            std::lock_guard lock(core_->m);
            timers.swap(core_->timers);
            core_->listener = nullptr;
            if (core_->showing) AdStage::CloseCard();
            if (core_->bannerOnStage) AdStage::ClearBanner(core_->name);
        }
        timers.clear();
    }

    std::string_view Name() const override { return core_->name; }

    void Initialize(const std::string&, AdListener listener) override {
        std::lock_guard lock(core_->m);
        // A repeated call replaces the listener but starts no second load.
        core_->listener = std::move(listener);
        if (core_->initialized) return;
        // Must be set before SelfLoad, as StartLoad fails any load while it is false.
        core_->initialized = true;
        if (core_->loading == RewardedLoading::ByItself) core_->SelfLoad();
    }
    void SetPaused(bool) override {}
    void RegisterTestDevice(const std::string&) override {}

    AdHandle Load(const AdRequest& request) override {
        std::lock_guard lock(core_->m);
        return core_->StartLoad(request);
    }

    bool IsLoaded(AdHandle ad) const override {
        std::lock_guard lock(core_->m);
        auto it = core_->ads.find(ad);
        return it != core_->ads.end() && it->second.state == Core::State::Loaded;
    }

    void Destroy(AdHandle ad) override {
        std::lock_guard lock(core_->m);
        // A load under way is not cancelled; its timer finds no entry and sends nothing. An open
        // card stays too, as showing keeps its own handle and format.
        core_->ads.erase(ad);
        if (core_->bannerOnStage == ad) {
            core_->bannerOnStage = 0;
            AdStage::ClearBanner(core_->name);
        }
    }

    AdHandle ReadyRewarded() const override {
        std::lock_guard lock(core_->m);
        if (core_->loading != RewardedLoading::ByItself || !core_->selfRewarded) return 0;
        auto it = core_->ads.find(core_->selfRewarded);
        return it != core_->ads.end() && it->second.state == Core::State::Loaded ? core_->selfRewarded : 0;
    }

    uint64_t Show(AdHandle ad) override {
        Core& c = *core_;
        std::lock_guard lock(c.m);
        // A failed show uses up an id as well, so its ShowFailed event can be matched to the
        // returned value.
        const uint64_t id = c.nextShow++;
        auto it = c.ads.find(ad);
        AdFormat format = it != c.ads.end() ? it->second.request.format : AdFormat::Interstitial;
        auto fail = [&](const char* why) {
            c.Send(1, Ev(AdEventKind::ShowFailed, format, ad, id, why));
            // No Close follows a failed show, so the replacement for the self-kept video is
            // started here.
            if (format == AdFormat::Rewarded && c.loading == RewardedLoading::ByItself &&
                ad == c.selfRewarded)
                c.SelfLoad();
            return id;
        };
        if (it == c.ads.end() || it->second.state != Core::State::Loaded || format == AdFormat::Banner)
            return fail("nothing loaded");
        // Marked before the failure roll, so a show that fails below still consumes the ad.
        it->second.state = Core::State::Used;
        if (format == AdFormat::Rewarded && ad == c.selfRewarded)
            c.Send(1, Ev(AdEventKind::Availability, format, ad, 0));
        if (c.Roll() < c.settings.showFailRate) return fail("the card could not be shown");
        Core::Showing s{.id = id, .ad = ad, .format = format};
        // Past the failure roll, a show draws four more numbers whatever its format, which keeps
        // the sequence independent of which results are used.
        s.rewardAfter = c.Roll() < c.settings.rewardAfterClose;
        s.duplicate = c.Roll() < c.settings.duplicateReward;
        const bool early = c.Roll() < c.settings.earlyCloseRate;
        // Falls between 10% and 90% of the countdown: with 5 s and a roll of 0.5 it is 5 * (0.1 +
        // 0.4) = 2.5 s.
        const double earlyAt = c.settings.rewardedSeconds * (0.1 + 0.8 * c.Roll());
        std::weak_ptr<Core> weak = core_;
        const bool opened = AdStage::OpenCard({.format = format,
                                               .network = c.name,
                                               .rewardSeconds = c.settings.rewardedSeconds,
                                               .onClose = [weak, id] {
                                                   if (auto core = weak.lock()) core->Close(id);
                                               }});
        if (!opened) return fail("another card is on screen");
        // Set only once the card is open. CountdownEnd needs m, held until Show returns, so it
        // cannot run before this is in place.
        c.showing = s;
        c.Send(1, Ev(AdEventKind::Opened, format, ad, id));
        const int countdownMs = static_cast<int>(c.settings.rewardedSeconds * 1000.0 + 0.5);
        if (format == AdFormat::Rewarded) c.Post(countdownMs, [id](Core& core) { core.CountdownEnd(id); });
        if (c.settings.autoViewer) {
            // A viewer who stays closes 0.1 s after the countdown, so the reward is already due:
            // with 5 s, the countdown ends at 5000 ms and the press comes at 5100.
            double at = format != AdFormat::Rewarded ? c.settings.viewSeconds
                        : early                      ? earlyAt
                                                     : c.settings.rewardedSeconds + 0.1;
            c.Post(static_cast<int>(at * 1000.0 + 0.5), [id](Core& core) {
                {
                    std::lock_guard lock(core.m);
                    if (!core.showing || core.showing->id != id) return;
                }
                // Pressed after m is released, because the card's onClose leads to Close, which
                // takes m. The id test above keeps a late timer from closing a newer card.
                AdStage::PressClose();
            });
        }
        return id;
    }

    void ShowBanner(AdHandle ad) override {
        std::lock_guard lock(core_->m);
        auto it = core_->ads.find(ad);
        // An ad that is not loaded is ignored without an event.
        if (it == core_->ads.end() || it->second.state != Core::State::Loaded) return;
        core_->bannerOnStage = ad;
        AdStage::SetBanner({.visible = true,
                            .edge = it->second.request.edge,
                            .type = it->second.request.bannerType,
                            .network = core_->name});
    }

    void HideBanner(AdHandle ad) override {
        std::lock_guard lock(core_->m);
        // Hiding a banner that has since been replaced leaves the current one on stage.
        if (core_->bannerOnStage != ad) return;
        core_->bannerOnStage = 0;
        AdStage::ClearBanner(core_->name);
    }

    void Update(const LocalAdSettings& settings) {
        Core& c = *core_;
        std::lock_guard lock(c.m);
        const uint64_t seed = c.settings.seed;
        c.settings = settings;
        // The old seed is kept because rng is not reseeded: its rolls still come from that seed.
        c.settings.seed = seed;
        if (c.loading != RewardedLoading::ByItself || !c.initialized || settings.fillRate <= 0) return;
        auto it = c.ads.find(c.selfRewarded);
        // Only a failed or absent video is replaced; one that is loading, ready or on show is left
        // alone.
        if (it != c.ads.end() && it->second.state != Core::State::Failed) return;
        // Ready at once: what a network that had one cached all along would answer.
        c.selfRewarded = c.nextAd++;
        // Bypasses StartLoad, so no roll is spent and no latency applies. A retry still pending
        // finds this ad Loaded and does nothing.
        c.ads[c.selfRewarded] = {{.format = AdFormat::Rewarded, .unitId = "rewarded"}, Core::State::Loaded};
        AdEvent e = Ev(AdEventKind::Availability, AdFormat::Rewarded, c.selfRewarded, 0);
        e.available = true;
        c.Send(1, e);
    }

  private:
    std::shared_ptr<Core> core_;
};

}  // namespace

void UpdateLocalAdNetwork(AdNetwork& network, const LocalAdSettings& settings) {
    // A network of another type is left as it is.
    if (auto* local = dynamic_cast<LocalAdNetwork*>(&network)) local->Update(settings);
}

std::unique_ptr<AdNetwork> MakeLocalAdNetwork(std::string name, LocalAdSettings settings,
                                              RewardedLoading loading) {
    return std::make_unique<LocalAdNetwork>(std::move(name), settings, loading);
}

}  // namespace engine
