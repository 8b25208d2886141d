// The network adapters over a scripted network: the load cycle with its one retry, the event to
// state mappings of each network, and the rewarded show that is paid at most once whatever order
// or number of events the network sends.
#include "ads_fixture.h"

namespace adstest {
namespace {

using decant::AD_CLOSE;
using decant::AD_LOAD_FAIL;
using decant::AD_LOAD_OK;
using decant::AD_REWARD_FAIL;
using decant::AD_REWARD_OK;
using decant::AD_SHOW;
using decant::AD_SHOW_FAIL;
using engine::AdEventKind;
using engine::AdFormat;
using States = std::vector<AD_State>;

class Adapters : public AdsScene {
  protected:
    // Runs before Build, so both networks are in place when the adapters come up. The fixture
    // keeps its own shared pointers to read the recorded calls later. Nothing is installed for the
    // third adapter, the stub.
    void BeforeBuild() override {
        engine::Ads::Install("iron", ironNet);
        engine::Ads::Install("adsmob", admodNet);
    }
    std::shared_ptr<ScriptedNetwork> ironNet = std::make_shared<ScriptedNetwork>("iron");
    std::shared_ptr<ScriptedNetwork> admodNet = std::make_shared<ScriptedNetwork>("adsmob");

    // Two frames: the dispatcher step runs the events the network sent.
    void Deliver() { Frames(2); }
};

// ---- load cycle ------------------------------------------------------------------------------

struct LoadCase {
    // Used as the test's name suffix, so it must be unique and hold only letters and digits, as
    // GoogleTest requires.
    const char* name;
    bool admod;
    AdFormat format;
    bool secondSucceeds;
};

// GoogleTest finds this by argument-dependent lookup and prints the name for a failing parameter
// instead of its raw bytes.
void PrintTo(const LoadCase& c, std::ostream* os) {
    *os << c.name;
}

class LoadCycle : public Adapters, public ::testing::WithParamInterface<LoadCase> {};

// Follows one request through two loads: the first fails and is repeated without a word to the
// caller, and only the second outcome reaches the callback. A caller therefore hears exactly one
// state per request, and the loaded flag agrees with it.
TEST_P(LoadCycle, OneRetryThenOneResult) {
    const LoadCase& c = GetParam();
    ScriptedNetwork& net = c.admod ? *admodNet : *ironNet;
    // The cast gives both branches one type; the two adapter classes do not convert to each other.
    decant::AdsBase& a = c.admod ? static_cast<decant::AdsBase&>(*admod) : *iron;
    Heard heard;
    if (c.format == AdFormat::Interstitial)
        a.loadFull(false, heard.cb());
    else
        a.loadGift(heard.cb());
    ASSERT_EQ(net.loads.size(), 1u);
    net.Send(AdEventKind::LoadFailed, c.format, net.lastAd);
    Deliver();
    EXPECT_TRUE(heard.states.empty()) << "the first failure retries quietly";
    ASSERT_EQ(net.loads.size(), 2u) << "one retry right after the failure";
    // lastAd is read again here: the first failure was sent for handle 1, this event is for the
    // retry's handle 2.
    net.Send(c.secondSucceeds ? AdEventKind::Loaded : AdEventKind::LoadFailed, c.format, net.lastAd);
    Deliver();
    EXPECT_EQ(heard.states, States{c.secondSucceeds ? AD_LOAD_OK : AD_LOAD_FAIL});
    EXPECT_EQ(net.loads.size(), 2u) << "no third load for one request";
    const bool loaded = c.format == AdFormat::Interstitial ? a.getFullLoaded(false) : a.getGiftLoaded();
    EXPECT_EQ(loaded, c.secondSucceeds);
}

// The mediation network has no rewarded rows, because its rewarded load is a timed wait and has a
// test of its own.
INSTANTIATE_TEST_SUITE_P(Formats, LoadCycle,
                         ::testing::Values(LoadCase{"IronFullFailFail", false, AdFormat::Interstitial, false},
                                           LoadCase{"IronFullFailOk", false, AdFormat::Interstitial, true},
                                           LoadCase{"AdmodFullFailFail", true, AdFormat::Interstitial, false},
                                           LoadCase{"AdmodFullFailOk", true, AdFormat::Interstitial, true},
                                           LoadCase{"AdmodGiftFailFail", true, AdFormat::Rewarded, false},
                                           LoadCase{"AdmodGiftFailOk", true, AdFormat::Rewarded, true}),
                         [](const auto& info) { return info.param.name; });

// Only the newest callback is kept, so the first caller hears nothing at all, not even a failure.
// The test device is registered once for two calls, which ties it to the load that starts and not
// to each request.
TEST_F(Adapters, ASecondLoadGiftReplacesThePendingCallback) {
    Heard first, second;
    admod->loadGift(first.cb());
    admod->loadGift(second.cb());
    EXPECT_EQ(admodNet->loads.size(), 1u) << "the running load is not started again";
    admodNet->Send(AdEventKind::Loaded, AdFormat::Rewarded, admodNet->lastAd);
    Deliver();
    EXPECT_TRUE(first.states.empty());
    EXPECT_EQ(second.states, States{AD_LOAD_OK});
    EXPECT_EQ(admodNet->testDevices.size(), 1u) << "rewarded requests register the test device";
}

// No load event is sent here. The adapter has to look at ReadyRewarded again and again while it
// waits: nothing is heard at 2.9 seconds, and the failure has come by 3.1.
TEST_F(Adapters, MediationRewardedLoadWaitsThreeSecondsForTheNetwork) {
    Heard late, ready;
    iron->loadGift(late.cb());
    Seconds(2.9f);
    EXPECT_TRUE(late.states.empty());
    Seconds(0.2f);
    EXPECT_EQ(late.states, States{AD_LOAD_FAIL});

    iron->loadGift(ready.cb());
    Seconds(1.f);
    // Set one second into the second wait with no event to announce it; the success must be heard
    // by 1.6 seconds, well before the limit.
    ironNet->readyRewarded = 42;  // the network loaded one by itself
    Seconds(0.6f);
    EXPECT_EQ(ready.states, States{AD_LOAD_OK});
}

// No frame runs between the calls and the checks, so the failures must arrive before each call
// returns. A banner show reports AD_LOAD_FAIL, not AD_SHOW_FAIL, and the full and gift shows
// accept a null callback.
TEST_F(Adapters, TheStubFailsEveryLoadInsideTheCall) {
    Heard full, gift, banner, shown;
    start->loadFull(false, full.cb());
    start->loadGift(gift.cb());
    start->loadBanner(0, banner.cb());
    EXPECT_FALSE(start->showBanner(0, 0, shown.cb()));
    EXPECT_EQ(full.states, States{AD_LOAD_FAIL});
    EXPECT_EQ(gift.states, States{AD_LOAD_FAIL});
    EXPECT_EQ(banner.states, States{AD_LOAD_FAIL});
    EXPECT_EQ(shown.states, States{AD_LOAD_FAIL});
    EXPECT_FALSE(start->getFullLoaded(false));
    EXPECT_FALSE(start->getGiftLoaded());
    EXPECT_FALSE(start->showFull(false, nullptr));
    EXPECT_FALSE(start->showGift(nullptr));
}

TEST_F(Adapters, SecondNetworkBannerReportsItsShowInsideTheCall) {
    Heard load, show;
    // This call also marks the banner as wanted, which is why the adapter shows it by itself once
    // the load succeeds. Its callback hears the load result; the second call's callback hears the
    // show.
    EXPECT_FALSE(admod->showBanner(0, 0, load.cb())) << "nothing loaded: a load starts instead";
    EXPECT_TRUE(admodNet->testDevices.empty()) << "banner requests register no test device";
    admodNet->Send(AdEventKind::Loaded, AdFormat::Banner, admodNet->lastAd);
    Deliver();
    EXPECT_EQ(load.states, States{AD_LOAD_OK});
    EXPECT_EQ(admodNet->bannersShown.size(), 1u) << "wanted visible: shown once loaded";
    EXPECT_TRUE(admod->showBanner(0, 0, show.cb()));
    EXPECT_EQ(show.states, States{AD_SHOW}) << "before showBanner returned";
}

// The false return is the only sign of failure: a caller that waits for its callback would wait
// for ever. The two frames give a queued callback the chance to turn up before the check.
TEST_F(Adapters, AShowWithNothingLoadedReturnsFalseAndCallsNothing) {
    Heard a, b;
    EXPECT_FALSE(iron->showFull(false, a.cb()));
    EXPECT_FALSE(admod->showGift(b.cb()));
    Deliver();
    EXPECT_TRUE(a.states.empty());
    EXPECT_TRUE(b.states.empty());
    EXPECT_TRUE(ironNet->shows.empty());
}

// ---- shows -----------------------------------------------------------------------------------

// One network event of a script: which, for which show (0: the one started), after how long.
struct Step {
    AdEventKind kind;
    // Seconds to let pass before the event is sent.
    float after = 0.f;
    uint64_t otherShow = 0;
};

struct ShowCase {
    std::string name;
    bool admod;
    std::vector<Step> script;
    States expected;
};

void PrintTo(const ShowCase& c, std::ostream* os) {
    *os << c.name;
}

class RewardedShow : public Adapters, public ::testing::WithParamInterface<ShowCase> {};

// Plays a script of events against one started show and compares everything the callback heard, in
// order. Frames run after each event, so the adapter handles them one at a time.
TEST_P(RewardedShow, SettlesOnceWhateverTheNetworkSends) {
    const ShowCase& c = GetParam();
    ScriptedNetwork& net = c.admod ? *admodNet : *ironNet;
    decant::AdsBase& a = c.admod ? static_cast<decant::AdsBase&>(*admod) : *iron;
    if (c.admod) {
        // The networks become ready in different ways: this one needs a load and its Loaded event,
        // while the mediation adapter only reads readyRewarded.
        admod->loadGift(nullptr);
        net.Send(AdEventKind::Loaded, AdFormat::Rewarded, net.lastAd);
        Deliver();
    } else {
        net.readyRewarded = 7;
    }
    Heard heard;
    ASSERT_TRUE(a.showGift(heard.cb()));
    EXPECT_TRUE(heard.states.empty()) << "nothing is heard inside the show call";
    const uint64_t show = net.lastShow;
    for (const Step& s : c.script) {
        if (s.after > 0) Seconds(s.after);
        // The ad handle is the same 7 on both networks, so only the show number tells an event of
        // this show from a foreign one.
        net.Send(s.kind, AdFormat::Rewarded, 7, s.otherShow ? s.otherShow : show);
        Deliver();
    }
    // A close without a reward is not settled at once. Comparing without this second could miss
    // the AD_REWARD_FAIL and AD_CLOSE that follow the wait.
    Seconds(1.f);  // past the wait for a late reward
    EXPECT_EQ(heard.states, c.expected);
}

// The reward result comes before the close, so a caller knows whether to pay by the time the ad is
// gone. A failed show also reports the reward as failed.
const States kPaid{AD_REWARD_OK, AD_CLOSE};
const States kUnpaid{AD_REWARD_FAIL, AD_CLOSE};
const States kFailed{AD_REWARD_FAIL, AD_SHOW_FAIL};

// Builds each script once per network, nine scripts and eighteen tests, so both adapters are held
// to the same rules and differ only where a row says so.
std::vector<ShowCase> RewardedCases() {
    std::vector<ShowCase> out;
    for (bool admod : {false, true}) {
        // The second network reports the opening; the mediation network does not.
        auto open = [&](States s) {
            // Works on a copy, so the shared constants stay as they are. For this network kPaid
            // becomes AD_SHOW, AD_REWARD_OK, AD_CLOSE.
            if (admod) s.insert(s.begin(), AD_SHOW);
            return s;
        };
        std::string n = admod ? "Admod" : "Iron";
        const AdEventKind O = AdEventKind::Opened, R = AdEventKind::RewardEarned, C = AdEventKind::Closed,
                          F = AdEventKind::ShowFailed, D = AdEventKind::Completed;
        auto add = [&](const std::string& name, std::vector<Step> script, States expected) {
            out.push_back({n + name, admod, std::move(script), std::move(expected)});
        };
        add("RewardThenClose", {{O}, {R}, {C}}, open(kPaid));
        add("ClosedEarly", {{O}, {C}}, open(kUnpaid));
        add("RewardRightAfterClose", {{O}, {C}, {R}}, open(kPaid));
        // Together with the row above this brackets the wait: a reward a couple of frames after
        // the close still pays, one sent a second later does not.
        add("RewardLongAfterClose", {{O}, {C}, {R, 1.f}}, open(kUnpaid));
        add("TwoRewards", {{O}, {R}, {R}, {C}}, open(kPaid));
        // The last reward arrives when the show is already settled and must not pay again.
        add("TwoCloses", {{O}, {R}, {C}, {C}, {R}}, open(kPaid));
        // 99 is not the number of the started show, so the reward is ignored and the result is
        // that of an early close.
        add("RewardOfAnotherShow", {{O}, {R, 0.f, 99}, {C}}, open(kUnpaid));
        // Expected without open(), since an ad that failed to show never opened.
        add("ShowFailed", {{F}}, kFailed);
        // A completed view counts on the mediation network only.
        add("CompletedOnly", {{O}, {D}, {C}}, open(admod ? kUnpaid : kPaid));
    }
    return out;
}

INSTANTIATE_TEST_SUITE_P(Scripts, RewardedShow, ::testing::ValuesIn(RewardedCases()),
                         [](const auto& info) { return info.param.name; });

struct FullCase {
    const char* name;
    bool admod;
    std::vector<AdEventKind> script;
    States expected;
};

void PrintTo(const FullCase& c, std::ostream* os) {
    *os << c.name;
}

class InterstitialShow : public Adapters, public ::testing::WithParamInterface<FullCase> {};

// Loads an interstitial, shows it and replays the events. Unlike a rewarded show there is no wait
// to sit out, so the states are compared right after the last event.
TEST_P(InterstitialShow, MapsTheNetworkEvents) {
    const FullCase& c = GetParam();
    ScriptedNetwork& net = c.admod ? *admodNet : *ironNet;
    decant::AdsBase& a = c.admod ? static_cast<decant::AdsBase&>(*admod) : *iron;
    a.loadFull(false, nullptr);
    net.Send(AdEventKind::Loaded, AdFormat::Interstitial, net.lastAd);
    Deliver();
    Heard heard;
    ASSERT_TRUE(a.showFull(false, heard.cb()));
    EXPECT_FALSE(a.getFullLoaded(false)) << "the loaded flag clears as the show starts";
    for (AdEventKind k : c.script) {
        net.Send(k, AdFormat::Interstitial, net.lastAd, net.lastShow);
        Deliver();
    }
    EXPECT_EQ(heard.states, c.expected);
}

// The opening is reported the other way round from rewarded shows: here the mediation network
// passes it on as AD_SHOW and the second network stays silent until the close.
INSTANTIATE_TEST_SUITE_P(
    Scripts, InterstitialShow,
    ::testing::Values(
        FullCase{"IronOpenClose", false, {AdEventKind::Opened, AdEventKind::Closed}, {AD_SHOW, AD_CLOSE}},
        FullCase{"IronFails", false, {AdEventKind::ShowFailed}, {AD_SHOW_FAIL}},
        FullCase{"AdmodOpenClose", true, {AdEventKind::Opened, AdEventKind::Closed}, {AD_CLOSE}},
        FullCase{"AdmodFails", true, {AdEventKind::ShowFailed}, {AD_SHOW_FAIL}}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace adstest
