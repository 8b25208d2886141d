// The local ad networks: settings from the file and the presets, events that arrive off the
// calling thread in a fixed order, and a rewarded card that pays only when its countdown ran out.
#include <gtest/gtest.h>

#include <mutex>
#include <thread>
#include <vector>

#include "common/test_env.h"
#include "platform/ads_sdk.h"
#include "platform/timers.h"

namespace {

using engine::AdEventKind;
using engine::AdFormat;

TEST(LocalAdSettings, TheFileOverridesWhatItNamesAndReportsBadValues) {
    engine::LocalAdSettings base;
    std::string error;
    auto s = engine::ParseLocalAdSettings(
        R"({"fill_rate": 0.25, "load_latency_ms": 10, "auto_viewer": true, "rewarded_seconds": 2})", base,
        error);
    EXPECT_TRUE(error.empty()) << error;
    EXPECT_DOUBLE_EQ(s.fillRate, 0.25);
    EXPECT_EQ(s.loadLatencyMs, 10);
    EXPECT_TRUE(s.autoViewer);
    EXPECT_DOUBLE_EQ(s.rewardedSeconds, 2);
    // The JSON does not name this setting, so the value must come through from base untouched.
    EXPECT_DOUBLE_EQ(s.showFailRate, base.showFailRate);

    struct Bad {
        const char* json;
        const char* names;
    };
    // Text that is valid JSON but not an object gets the same reason as text that does not parse;
    // the other rows must have the offending key in the message.
    const Bad rows[] = {{"[1,2]", "not a JSON object"},
                        {"{broken", "not a JSON object"},
                        {R"({"fill_rate": 2})", "fill_rate"},
                        {R"({"load_latency_ms": -5})", "load_latency_ms"},
                        {R"({"auto_viewer": "yes"})", "auto_viewer"},
                        {R"({"seed": -1})", "seed"}};
    for (const Bad& b : rows) {
        std::string why;
        auto kept = engine::ParseLocalAdSettings(b.json, base, why);
        EXPECT_NE(why.find(b.names), std::string::npos) << b.json << ": " << why;
        // A refused value leaves the one from base in place: fill_rate 2 is reported, and the
        // result still carries base.fillRate.
        EXPECT_DOUBLE_EQ(kept.fillRate, base.fillRate) << b.json;
        EXPECT_EQ(kept.loadLatencyMs, base.loadLatencyMs) << b.json;
    }
    EXPECT_EQ(engine::LocalAdPreset("none")->fillRate, 0.0);
    EXPECT_EQ(engine::LocalAdPreset("fill")->fillRate, 1.0);
    EXPECT_LT(engine::LocalAdPreset("flaky")->fillRate, 1.0);
    // An unknown preset name gives an empty result instead of some default, so a caller has to
    // test it before dereferencing.
    EXPECT_FALSE(engine::LocalAdPreset("some"));
}

// Collects the events of one network with the thread each came on.
struct Events {
    // Guards the list, which the listener fills on a network thread while the test reads or clears
    // it.
    std::mutex m;
    std::vector<engine::AdEvent> list;
    // Starts true and is only ever cleared, so it proves something only once an event has arrived;
    // check Kinds() first.
    bool offCaller = true;
    std::thread::id caller = std::this_thread::get_id();
    // The returned callback holds a pointer to this object, which therefore has to outlive the
    // network. In the tests the network is a local of the test body and goes before the fixture's
    // member.
    engine::AdListener Listener() {
        return [this](const engine::AdEvent& e) {
            std::lock_guard lock(m);
            if (std::this_thread::get_id() == caller) offCaller = false;
            list.push_back(e);
        };
    }
    std::vector<AdEventKind> Kinds() {
        std::lock_guard lock(m);
        std::vector<AdEventKind> k;
        for (auto& e : list) k.push_back(e.kind);
        return k;
    }
};

class LocalNetwork : public ::testing::Test {
  protected:
    testenv::TestEnv env;
    // Moves the simulated clock in steps of 0.05 s and settles the timers after each one, so work
    // due early in the span is handled before later time passes. The span is rounded up to whole
    // steps: 0.12 becomes three steps, 0.15 s.
    void Advance(double seconds) {
        for (double t = 0; t < seconds; t += 0.05) {
            engine::Time::simulated()->Advance(0.05);
            engine::SystemTimers::SettleDue();
        }
    }
    std::unique_ptr<engine::AdNetwork> Make(double rewardAfterClose, engine::RewardedLoading loading) {
        engine::LocalAdSettings s;
        // The 100 ms latency is why the tests advance 0.2 s before they expect a loaded ad.
        s.loadLatencyMs = 100;
        s.rewardedSeconds = 1.0;
        s.rewardAfterClose = rewardAfterClose;
        auto n = engine::MakeLocalAdNetwork("house", s, loading);
        n->Initialize("app", events.Listener());
        return n;
    }
    Events events;
};

TEST_F(LocalNetwork, ALoadAnswersLaterOnANetworkThread) {
    auto net = Make(0, engine::RewardedLoading::OnRequest);
    const engine::AdHandle ad = net->Load({.format = AdFormat::Interstitial, .unitId = "u"});
    EXPECT_TRUE(events.Kinds().empty()) << "nothing inside the call";
    Advance(0.2);
    EXPECT_EQ(events.Kinds(), std::vector<AdEventKind>{AdEventKind::Loaded});
    EXPECT_TRUE(events.offCaller);
    EXPECT_TRUE(net->IsLoaded(ad));
}

struct CardCase {
    const char* name;
    double rewardAfterClose;
    // Seconds from Show to the press on close, compared with the 1.0 s countdown set in Make: 1.5
    // is after its end, 0.5 before it.
    double closeAt;
    std::vector<AdEventKind> expected;
};

class RewardedCard : public LocalNetwork, public ::testing::WithParamInterface<CardCase> {};

TEST_P(RewardedCard, PaysOnlyWhenTheCountdownRanOut) {
    const CardCase& c = GetParam();
    auto net = Make(c.rewardAfterClose, engine::RewardedLoading::OnRequest);
    const engine::AdHandle ad = net->Load({.format = AdFormat::Rewarded, .unitId = "r"});
    Advance(0.2);
    {
        // Drops the Loaded event, so that the expected lists hold only what Show and the close
        // bring about.
        std::lock_guard lock(events.m);
        events.list.clear();
    }
    net->Show(ad);
    Advance(0.1);
    ASSERT_TRUE(engine::AdStage::CurrentCard().open);
    // The 0.1 s spent on checking that the card is open counts towards closeAt: for 1.5 this
    // advances the remaining 1.4.
    Advance(c.closeAt - 0.1);
    engine::AdStage::PressClose();
    // Leaves time for events that follow the close, such as a reward set to come after it.
    Advance(0.2);
    EXPECT_FALSE(engine::AdStage::CurrentCard().open);
    EXPECT_EQ(events.Kinds(), c.expected);
}

const AdEventKind O = AdEventKind::Opened, R = AdEventKind::RewardEarned, D = AdEventKind::Completed,
                  C = AdEventKind::Closed;
INSTANTIATE_TEST_SUITE_P(Orders, RewardedCard,
                         ::testing::Values(CardCase{"RewardBeforeClose", 0, 1.5, {O, R, D, C}},
                                           CardCase{"RewardAfterClose", 1, 1.5, {O, C, R, D}},
                                           CardCase{"ClosedEarly", 0, 0.5, {O, C}},
                                           CardCase{"ClosedEarlyRewardAfter", 1, 0.5, {O, C}}),
                         [](const auto& info) { return info.param.name; });

TEST_F(LocalNetwork, AMediationStyleNetworkKeepsARewardedVideoReadyByItself) {
    auto net = Make(0, engine::RewardedLoading::ByItself);
    // Handle 0 means that no rewarded ad is ready; no Load call is made in this test.
    EXPECT_EQ(net->ReadyRewarded(), 0u);
    Advance(0.2);
    const engine::AdHandle ad = net->ReadyRewarded();
    ASSERT_NE(ad, 0u);
    net->Show(ad);
    Advance(0.1);
    EXPECT_EQ(net->ReadyRewarded(), 0u);
    engine::AdStage::PressClose();
    // Covers both the close and the 100 ms load of the next video.
    Advance(0.3);
    EXPECT_NE(net->ReadyRewarded(), 0u) << "the next one loads after the close";
    EXPECT_NE(net->ReadyRewarded(), ad);
}

}  // namespace
