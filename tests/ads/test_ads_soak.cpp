// A soak in simulated time: 10,000 ad requests of every format over flaky local networks (fill,
// show failures, early closes, rewards before or after the close, repeated rewards), seeded.
// Every request hears its callbacks, all on the main thread; a view watched to the end is paid
// exactly once and any other view never.
#include <deque>
#include <random>
#include <thread>

#include "ads_fixture.h"
#include "platform/prefs.h"

namespace adstest {
namespace {

using decant::AD_CLOSE;
using decant::AD_LOAD_FAIL;
using decant::AD_LOAD_OK;
using decant::AD_REWARD_FAIL;
using decant::AD_REWARD_OK;
using decant::AD_SHOW;
using decant::AD_SHOW_FAIL;

// One tick is a twentieth of a simulated second, so 20 ticks make a second, and the longest wait
// in RunUntil is about 200 ticks.
constexpr float kDt = 0.05f;

// One entry per interstitial or rewarded request. The states are kept in order of arrival, and the
// kind decides which sequences the final pass accepts.
struct Request {
    enum Kind { FullShow, GiftShow, FullLoad, GiftLoad } kind;
    std::vector<AD_State> states;
    bool offMain = false;
    bool watchedToEnd = false;  // the card's countdown ran out while it was open
};

class AdSoak : public AdsScene {
  protected:
    void BeforeBuild() override {
        engine::LocalAdSettings s;
        s.fillRate = 0.7;
        s.loadLatencyMs = 120;
        s.showFailRate = 0.1;
        s.earlyCloseRate = 0.3;
        s.rewardAfterClose = 0.5;
        s.duplicateReward = 0.2;
        s.rewardedSeconds = 0.5;
        s.autoViewer = true;
        s.viewSeconds = 0.1;
        s.seed = 20261223;
        engine::Ads::UseLocalSettings(s);
        using engine::Prefs;
        // The caps lie far above the 10,000 cycles, the least times and the lowest level are 0,
        // and one chance is enough. No rule of the facade can then refuse a ready ad, which the
        // asserts on showFull and showGift rely on.
        Prefs::SetInt("cf_fullTotalOfday", 1000000);
        Prefs::SetInt("cf_giftTotalOfday", 1000000);
        Prefs::SetInt("cf_fullDeltatime", 0);
        Prefs::SetInt("cf_giftDeltatime", 0);
        Prefs::SetInt("cf_fullLevelStart", 0);
        Prefs::SetInt("cf_fulldefaultnumover", 1);
        Prefs::SetString("cf_step_full", "cir:3,0#re:4");
        Prefs::SetString("cf_step_gift", "cir:0,3#re:4");
        Prefs::SetString("cf_step_banner", "cir:0,3");
    }

    decant::AdCallBack Record(Request& r) {
        // The callback holds a reference to the request and may run long after this returns, so
        // the request must stay where it is until the test ends.
        return [&r, main = mainThread](AD_State s) {
            if (std::this_thread::get_id() != main) r.offMain = true;
            r.states.push_back(s);
        };
    }
    // The card is looked at after every tick, because the recorded states alone do not tell
    // whether the countdown ran out. The 0.02 second margin absorbs rounding and is smaller than
    // one tick of 0.05, so a card with a full tick left does not count.
    void Step() {
        scene->Tick(kDt);
        const engine::AdStage::Card c = engine::AdStage::CurrentCard();
        if (current && c.open && c.format == engine::AdFormat::Rewarded && c.secondsLeft < 0.02)
            current->watchedToEnd = true;
    }
    // Ticks until `done` or 10 simulated seconds.
    bool RunUntil(const std::function<bool()>& done) {
        // The condition is tested before each tick, so one that already holds costs no simulated
        // time. It is tested once more after the last tick.
        for (int i = 0; i < static_cast<int>(10.f / kDt); ++i) {
            if (done()) return true;
            Step();
        }
        return done();
    }
    static bool Has(const Request& r, AD_State s) {
        return std::count(r.states.begin(), r.states.end(), s) > 0;
    }

    std::thread::id mainThread = std::this_thread::get_id();
    // Callbacks keep references to the elements, and adding at the end of a deque leaves these
    // valid, which a growing vector would not.
    std::deque<Request> requests;
    Request* current = nullptr;
};

TEST_F(AdSoak, TenThousandRequestsAllAnsweredOnTheMainThreadAndPaidOncePerWatchedView) {
    // The numbers of mt19937 for a given seed are fixed by the C++ standard, so taking the
    // remainder directly gives the same sequence of requests on every platform.
    std::mt19937 pick(99);
    bool bannerUp = false;
    int banners = 0;
    for (int cycle = 0; cycle < 10000; ++cycle) {
        // A roll of 0 toggles the banner, 1 to 10 asks for an interstitial and 11 to 19 for a
        // rewarded video: shares of 1, 10 and 9 in 20.
        const int roll = static_cast<int>(pick() % 20);
        if (roll == 0) {
            bannerUp ? ads->hideBanner() : ads->showBanner(0, 0);
            bannerUp = !bannerUp;
            ++banners;
            Step();
            continue;
        }
        const bool full = roll <= 10;
        Request& r = requests.emplace_back();
        current = &r;
        // A ready ad is shown and otherwise one is loaded, so a load that fills lets a later cycle
        // of the same format show.
        if (full && ads->isFull4Show(false, true)) {
            r.kind = Request::FullShow;
            ASSERT_TRUE(ads->showFull(false, 5, true, Record(r))) << "cycle " << cycle;
            ASSERT_TRUE(RunUntil([&] { return Has(r, AD_CLOSE) || Has(r, AD_SHOW_FAIL); }))
                << "cycle " << cycle;
        } else if (!full && ads->isGift4Show(true)) {
            r.kind = Request::GiftShow;
            ASSERT_EQ(ads->showGift(Record(r)), decant::GiftResult::Started) << "cycle " << cycle;
            ASSERT_TRUE(RunUntil([&] { return Has(r, AD_CLOSE) || Has(r, AD_SHOW_FAIL); }))
                << "cycle " << cycle;
        } else if (full) {
            r.kind = Request::FullLoad;
            ads->loadFull4ThisTurn(false, 5, false, Record(r));
            ASSERT_TRUE(RunUntil([&] { return !r.states.empty(); })) << "cycle " << cycle;
        } else {
            // A rewarded load only ever reports a failure: done when one is ready or it failed.
            r.kind = Request::GiftLoad;
            ads->loadGift4ThisTurn(Record(r));
            ASSERT_TRUE(RunUntil([&] { return !r.states.empty() || ads->isGift4Show(true); }))
                << "cycle " << cycle;
        }
        // Cleared so that the ticks of a banner cycle or of the final wait cannot mark a finished
        // request as watched.
        current = nullptr;
    }
    // These ticks add 5 simulated seconds. A late or repeated callback would be appended to its
    // request's states and break the sequence checks below.
    for (int i = 0; i < 100; ++i) Step();  // anything late would land now

    int paid = 0, watched = 0, shows = 0, failedShows = 0;
    for (size_t i = 0; i < requests.size(); ++i) {
        const Request& r = requests[i];
        SCOPED_TRACE("request " + std::to_string(i));
        ASSERT_FALSE(r.offMain);
        const auto& s = r.states;
        switch (r.kind) {
            case Request::FullShow: {
                ++shows;
                ASSERT_FALSE(s.empty());
                const AD_State last = s.back();
                ASSERT_TRUE(last == AD_CLOSE || last == AD_SHOW_FAIL);
                failedShows += last == AD_SHOW_FAIL;
                // Everything before the final state must be AD_SHOW, so AD_SHOW then AD_CLOSE
                // passes, while a second AD_CLOSE fails.
                for (size_t k = 0; k + 1 < s.size(); ++k) ASSERT_EQ(s[k], AD_SHOW);
                break;
            }
            case Request::GiftShow: {
                ++shows;
                // A leading AD_SHOW is optional. With it k is 1 and exactly three states are
                // expected, without it k is 0 and there are two. A repeated reward that got
                // through would make the list too long.
                size_t k = s.size() >= 1 && s[0] == AD_SHOW ? 1 : 0;
                ASSERT_EQ(s.size(), k + 2) << "one reward state, then the end";
                ASSERT_TRUE(s[k] == AD_REWARD_OK || s[k] == AD_REWARD_FAIL);
                // A failed show may only follow AD_REWARD_FAIL, so a view that was never on screen
                // cannot be paid.
                ASSERT_TRUE(s[k + 1] == AD_CLOSE || (s[k + 1] == AD_SHOW_FAIL && s[k] == AD_REWARD_FAIL));
                failedShows += s[k + 1] == AD_SHOW_FAIL;
                paid += s[k] == AD_REWARD_OK;
                watched += r.watchedToEnd;
                // Checked for each request, because equal totals could hide one unpaid view and
                // one wrongly paid view that cancel out.
                ASSERT_EQ(s[k] == AD_REWARD_OK, r.watchedToEnd);
                break;
            }
            case Request::FullLoad:
                ASSERT_EQ(s.size(), 1u);
                ASSERT_TRUE(s[0] == AD_LOAD_OK || s[0] == AD_LOAD_FAIL);
                break;
            case Request::GiftLoad:
                // A filled rewarded load leaves the list empty, since its success is not reported.
                // One state is allowed, and it must be the failure.
                ASSERT_LE(s.size(), 1u);
                if (!s.empty()) {
                    ASSERT_EQ(s[0], AD_LOAD_FAIL);
                }
                break;
        }
    }
    EXPECT_EQ(paid, watched);
    // The seeded outcomes cover every path.
    EXPECT_GT(shows, 2000);
    // The lower bounds keep the soak from passing with hardly any shows, watched videos, failures
    // or banner calls.
    EXPECT_GT(watched, 500);
    EXPECT_GT(failedShows, 100);
    EXPECT_GT(banners, 100);
    std::printf("soak: %zu requests, %d shows (%d failed), %d watched to the end and paid, %d banner calls\n",
                requests.size(), shows, failedShows, watched, banners);
}

}  // namespace
}  // namespace adstest
