// The ad facade over the local networks: the interstitial's chances, lowest level and least time,
// the configuration strings, the daily caps and their reset, the rotation and fallback lists, and
// what the callers' callbacks hear.
#include "ads_fixture.h"
#include "ads/my_ads_helper_bridge.h"
#include "backend/analytic_common_param.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/time.h"

namespace adstest {
namespace {

using decant::AD_CLOSE;
using decant::AD_LOAD_FAIL;
using decant::AD_LOAD_OK;
using decant::AD_REWARD_OK;
using decant::ParseIntervalString;
using decant::ParseStepString;

// Local networks that fill every load after 50 ms; the automatic viewer closes each card.
class Facade : public AdsScene {
  protected:
    void BeforeBuild() override {
        testenv::TestEnv::UseAds(true);
        // The configuration's own least times, unless a test sets others.
        engine::Prefs::SetInt("cf_giftDeltatime", 30000);
        engine::Prefs::SetInt("cf_fullDeltatime", 30000);
        // Runs last, so a derived fixture's Configure can overwrite the least times set above, as
        // FacadeWithIntervals does when it sets cf_fullDeltatime to 0.
        Configure();
    }
    virtual void Configure() {}
    // Asks for an interstitial (as the facade's own start-up preload would) and waits for it.
    bool FullReady() {
        // A load is requested only when no interstitial is ready yet. The wait then polls for up
        // to 5 seconds, and its result tells the test whether one became ready.
        if (!ads->isFull4Show(false, true)) ads->loadFull4ThisTurn(false, 100, false, nullptr);
        return Until([&] { return ads->isFull4Show(false, true); }, 5.f);
    }
    // Unlike FullReady this asks for no load, it only waits. It becomes true only if a rewarded
    // load was started elsewhere, so tests that show video after video depend on the facade
    // loading the next one by itself.
    bool GiftReady() {
        return Until([&] { return ads->isGift4Show(true); }, 5.f);
    }
};

// An interstitial is made ready first, so the refusal at level 2 cannot come from a missing ad.
// The 2 seconds after it give a late callback time to arrive before the empty list is checked.
TEST_F(Facade, BelowTheLowestLevelNoInterstitialAndNoCallback) {
    ASSERT_TRUE(FullReady());
    Heard heard;
    EXPECT_FALSE(ads->showFull(false, 2, true, heard.cb()));
    Seconds(2.f);
    EXPECT_TRUE(heard.states.empty());
}

// Three calls at the same level meet three different rules. The first shows without having
// gathered chances, the second has only one chance of the two needed and is refused without a
// load, and the third has both chances but comes too soon after the show, so it is refused and a
// load starts.
TEST_F(Facade, AfterAnInterstitialTheNextNeedsItsChancesAndItsLeastTime) {
    ads->reloadFullAfterClose = false;  // so that only the facade's own loads show
    ASSERT_TRUE(FullReady());
    Heard shown, second, third;
    ASSERT_TRUE(ads->showFull(false, 5, true, shown.cb())) << "right after start one is shown";
    EXPECT_TRUE(shown.states.empty()) << "callbacks come in later frames";
    ASSERT_TRUE(Until([&] { return shown.Count(AD_CLOSE) == 1; }, 3.f));
    EXPECT_FALSE(ads->showFull(false, 5, true, second.cb())) << "one chance of two";
    EXPECT_FALSE(iron->isFullLoading) << "and nothing started";
    EXPECT_FALSE(ads->showFull(false, 5, true, third.cb())) << "within 30000 ms of the show";
    EXPECT_TRUE(iron->isFullLoading) << "a load starts so that one is ready later";
    Seconds(2.f);
    EXPECT_TRUE(second.states.empty());
    EXPECT_TRUE(third.states.empty());
    // The two refusals must leave the count of shown interstitials alone, so it stays at one after
    // three calls.
    EXPECT_EQ(decant::AnalyticCommonParam::countShowAdsFull(), 1);
}

TEST_F(Facade, JustBeforeAnInterstitialTheStartUpOneIsNoLongerWanted) {
    int cleared = 0;
    // The signal carries whether the start-up ad is still wanted, and only a false value adds one
    // to the counter. The count therefore says how often the flag was cleared, not how often the
    // signal fired.
    ads->showStartAds.connect([&](bool wanted) { cleared += !wanted; });
    ASSERT_TRUE(FullReady());
    // Level 1 is refused before the signal is sent, while level 3 is high enough to show and
    // clears the flag exactly once.
    EXPECT_FALSE(ads->showFull(false, 1, true, nullptr));
    EXPECT_EQ(cleared, 0) << "refused before the show: the flag stays";
    EXPECT_TRUE(ads->showFull(false, 3, true, nullptr));
    EXPECT_EQ(cleared, 1);
}

class FacadeWithIntervals : public Facade {
    void Configure() override {
        // The entry reads as first level 1, last level 10, three chances. The least time is set to
        // 0 so that only the number of chances can refuse a show in this fixture.
        engine::Prefs::SetString("cf_fullNumover", "1,10,3");
        engine::Prefs::SetInt("cf_fullDeltatime", 0);
    }
};

// The first show after the start is free. The next two calls at level 5 are refused as chances one
// and two, and the third shows. At level 11 the count starts again and needs two, so one refusal
// is followed by a show. FullReady comes before each call so that a refusal never means that no ad
// was loaded.
TEST_F(FacadeWithIntervals, LevelsOneToTenNeedThreeChances) {
    ASSERT_TRUE(FullReady());
    ASSERT_TRUE(ads->showFull(false, 5, true, nullptr));
    ASSERT_TRUE(FullReady());
    EXPECT_FALSE(ads->showFull(false, 5, true, nullptr));
    ASSERT_TRUE(FullReady());
    EXPECT_FALSE(ads->showFull(false, 5, true, nullptr));
    ASSERT_TRUE(FullReady());
    EXPECT_TRUE(ads->showFull(false, 5, true, nullptr)) << "the third chance shows";
    // Past the range the default of two applies.
    ASSERT_TRUE(FullReady());
    EXPECT_FALSE(ads->showFull(false, 11, true, nullptr));
    ASSERT_TRUE(FullReady());
    EXPECT_TRUE(ads->showFull(false, 11, true, nullptr));
}

TEST(AdConfig, IntervalEntriesCountOnlyWithThreeIntegersAndARange) {
    struct Row {
        const char* text;
        size_t entries;
    };
    // The last level must lie above the first, so both 10,10,3 and 10,5,3 give nothing. In the row
    // with four entries, the first has two numbers, the second has four and the third has a
    // letter, which leaves only the last. Spaces around the numbers do no harm.
    const Row rows[] = {{"", 0},
                        {"10,10,3", 0},
                        {"10,5,3", 0},
                        {"1,10,3", 1},
                        {"1,10,3;20,40,2", 2},
                        {"1,10;1,10,3,4;a,9,2;1,10,3", 1},
                        {" 1 , 10 , 3 ", 1}};
    for (const Row& r : rows) EXPECT_EQ(ParseIntervalString(r.text).size(), r.entries) << r.text;
    // A rejected entry is skipped without ending the parse or leaving a gap, so the second entry
    // of the string becomes element 0 of the result.
    auto e = ParseIntervalString("10,5,3;2,6,4");
    ASSERT_EQ(e.size(), 1u);
    EXPECT_EQ(e[0].startlevel, 2);
    EXPECT_EQ(e[0].endLevel, 6);
    EXPECT_EQ(e[0].deltal4Show, 4);
}

TEST(AdConfig, StepStringsGiveRotationAndFallbackLists) {
    struct Row {
        const char* text;
        std::vector<int> circle, re;
    };
    // The parts are separated by # and may come in either order: cir fills the rotation and re the
    // fallback. A part with another key is ignored, and an item that is not a number is dropped
    // from its list, so 0,x,4 becomes 0 and 4. The order inside a list is kept, as 10,3 shows.
    const Row rows[] = {{"cir:3", {3}, {}}, {"cir:3,0#re:4", {3, 0}, {4}}, {"re:3", {}, {3}},
                        {"", {}, {}},       {"x:1#cir:0,x,4", {0, 4}, {}}, {"re:4#cir:10,3", {10, 3}, {4}}};
    for (const Row& r : rows) {
        auto l = ParseStepString(r.text);
        EXPECT_EQ(l.circle, r.circle) << r.text;
        EXPECT_EQ(l.re, r.re) << r.text;
    }
}

TEST(AdConfig, EmptyStepStringsFallBackToTheMediationNetworkExceptForRewardedVideos) {
    testenv::TestEnv env;
    // A lone # holds no cir or re part, so each of the three keys yields empty lists before any
    // default is applied.
    for (const char* key : {"cf_step_banner", "cf_step_full", "cf_step_gift"})
        engine::Prefs::SetString(key, "#");
    auto cf = decant::ObjectAdsCf::Read();
    EXPECT_EQ(cf.bnStepShowCircle, std::vector<int>{3});
    EXPECT_EQ(cf.fullStepShowCircle, std::vector<int>{3});
    // Rewarded videos get no default network here: both of their lists stay empty, whereas the
    // banner and the interstitial are given network 3.
    EXPECT_TRUE(cf.giftStepShowCircle.empty());
    EXPECT_TRUE(cf.giftStepShowRe.empty());
}

class FacadeFallbackOnly : public Facade {
    // With only a re part the rotation is empty, so readiness and the show itself can be satisfied
    // by the fallback list alone.
    void Configure() override { engine::Prefs::SetString("cf_step_gift", "re:3"); }
};

TEST_F(FacadeFallbackOnly, RewardedShowsGoStraightToTheFallbackList) {
    ASSERT_TRUE(Until([&] { return ads->isGift4Show(false); }, 5.f))
        << "an empty rotation looks at the fallback";
    Heard heard;
    ASSERT_EQ(ads->showGift(heard.cb()), decant::GiftResult::Started);
    ASSERT_TRUE(Until([&] { return heard.Count(AD_CLOSE) == 1; }, 3.f));
    EXPECT_EQ(heard.Count(AD_REWARD_OK), 1);
}

TEST_F(Facade, RewardedLoadCallbacksNeverHearLoadOk) {
    Heard heard;
    ads->loadGift4ThisTurn(heard.cb());
    // The wait leaves time for the fill to arrive. Together with the readiness check below, it
    // shows that a count of zero means the success was withheld, not that the load was slow or
    // failed.
    Seconds(5.f);
    EXPECT_EQ(heard.Count(AD_LOAD_OK), 0);
    EXPECT_TRUE(ads->isGift4Show(true)) << "the load itself worked";
}

class FacadeNoFill : public Facade {
    void Configure() override {
        // The current settings are copied and only the fill rate is changed, so the remaining
        // local network settings keep the values they already had.
        engine::LocalAdSettings s = engine::Ads::LocalSettings();
        s.fillRate = 0;
        engine::Ads::UseLocalSettings(s);
    }
};

TEST_F(FacadeNoFill, EveryNetworkTriedThenOneLoadFail) {
    // The fixture has already built its scene when the test body starts. The scene is therefore
    // dropped and built again after this key is set, so that the new facade starts with these
    // three networks.
    engine::Prefs::SetString("cf_step_full", "cir:3,0#re:4");
    Heard full, gift;
    scene.reset();
    Build();
    ads->loadFull4ThisTurn(false, 5, false, full.cb());
    ads->loadGift4ThisTurn(gift.cb());
    Seconds(5.f);
    // The step string names networks 3, 0 and 4, yet the caller hears a single failure: the
    // refusals of the single networks are not passed on, only the end of the walk is.
    EXPECT_EQ(full.states, (std::vector<AD_State>{AD_LOAD_FAIL}));
    EXPECT_EQ(gift.states, (std::vector<AD_State>{AD_LOAD_FAIL}));
    Heard shown;
    EXPECT_EQ(ads->showGift(shown.cb()), decant::GiftResult::NoneReady);
    EXPECT_FALSE(ads->showFull(false, 5, true, shown.cb()));
    Seconds(1.f);
    // Both shows were turned down through their return values alone, so the recorder they share
    // must still be empty a second later.
    EXPECT_TRUE(shown.states.empty());
}

// The stub network first: it refuses every load at once, so each walk goes on to the mediation one.
class FacadeStubFirst : public Facade {
    void Configure() override {
        engine::Prefs::SetString("cf_step_full", "cir:4,3");
        engine::Prefs::SetString("cf_step_gift", "cir:4,3");
        engine::Prefs::SetString("cf_step_banner", "cir:4,3");
    }
};

TEST_F(FacadeStubFirst, TheFirstNetworkFailsAndTheSecondFillsEveryFormat) {
    Heard full, gift;
    ads->loadFull4ThisTurn(false, 5, false, full.cb());
    ads->loadGift4ThisTurn(gift.cb());
    ads->showBanner(0, 0);
    // The interstitial reports its fill through the callback, but a rewarded fill is silent, so
    // the second half of the condition has to ask the facade for readiness instead.
    ASSERT_TRUE(Until([&] { return full.states.size() == 1 && ads->isGift4Show(false); }, 5.f));
    EXPECT_EQ(full.states, (std::vector<AD_State>{AD_LOAD_OK})) << "the stub's refusal is not passed on";
    EXPECT_TRUE(gift.states.empty()) << "a rewarded load hears no AD_LOAD_OK";
    ASSERT_TRUE(Until([&] { return iron->dicBanner[0].isShowing; }, 5.f))
        << "the banner of the second network";
    // Both shows write to one recorder because only their return values are checked here.
    Heard shown;
    EXPECT_TRUE(ads->showFull(false, 5, true, shown.cb()));
    EXPECT_EQ(ads->showGift(shown.cb()), decant::GiftResult::Started);
}

// The wall clock of one local day; restored after the test.
struct Day {
    explicit Day(int64_t seconds) { engine::Time::SetWallClockOverride(seconds); }
    ~Day() { engine::Time::SetWallClockOverride(-1); }
};
// At noon UTC the local date is the same from twelve hours behind UTC to almost twelve hours
// ahead, so the day does not depend on the usual time zones.
constexpr int64_t kNoonDay1 = 1767268800;  // 2026-01-01 12:00 UTC

class FacadeOneDay : public Facade {
    // Without a least time between videos, only the daily cap can stop the long run of shows in
    // this fixture.
    void Configure() override { engine::Prefs::SetInt("cf_giftDeltatime", 0); }
    // As a member it is set while the fixture object is constructed, so the clock is already fixed
    // when Configure runs, and the override ends when the fixture is destroyed.
    Day day{kNoonDay1};

  protected:
    void NextDay() {
        // 86400 seconds is exactly one day, so the clock moves to noon of the following date. It
        // must be set before Build, because the new facade compares days as it is created.
        engine::Time::SetWallClockOverride(kNoonDay1 + 86400);
        scene.reset();
        Build();  // the reset is tested when the facade is created
    }
};

// Shows 1 to 200 are paid, and the next is refused both at once and after a rebuild on the same
// day, so the tally outlives the scene. After the clock moves on by a day, a video starts again
// and the day count goes from 0 to 1.
TEST_F(FacadeOneDay, TwoHundredRewardedVideosADayThenNoneUntilTheNextDay) {
    EXPECT_EQ(decant::AnalyticCommonParam::dayReturn(), 0) << "the first reset";
    int paid = 0;
    for (int i = 0; i < 200; ++i) {
        ASSERT_TRUE(GiftReady()) << "video " << i;
        Heard heard;
        ASSERT_EQ(ads->showGift(heard.cb()), decant::GiftResult::Started) << "video " << i;
        ASSERT_TRUE(Until([&] { return heard.Count(AD_CLOSE) == 1; }, 3.f));
        paid += heard.Count(AD_REWARD_OK);
    }
    EXPECT_EQ(paid, 200);
    EXPECT_EQ(ads->giftLeftToday(), 0);
    // A video must be ready here, otherwise the refusal could be NoneReady and would say nothing
    // about the cap.
    ASSERT_TRUE(GiftReady());
    EXPECT_EQ(ads->showGift(nullptr), decant::GiftResult::NotAllowed);
    scene.reset();
    Build();
    ASSERT_TRUE(GiftReady());
    EXPECT_EQ(ads->showGift(nullptr), decant::GiftResult::NotAllowed) << "a new start on the same day";
    EXPECT_EQ(decant::AnalyticCommonParam::dayReturn(), 0);
    NextDay();
    ASSERT_TRUE(GiftReady());
    EXPECT_EQ(ads->showGift(nullptr), decant::GiftResult::Started);
    EXPECT_EQ(decant::AnalyticCommonParam::dayReturn(), 1);
    // This count is not cleared by the daily reset: 200 videos on the first day and one on the
    // second make 201, and the refused calls add nothing.
    EXPECT_EQ(decant::AnalyticCommonParam::countShowAdsGift(), 201);
}

class AppOpen : public Facade {
  protected:
    void Configure() override { engine::Prefs::SetInt("count_open_show_ads_open", 4); }
    decant::MyAdsHelperBridge* Bridge() {
        auto& b = scene->CreateObject("MyAdsHelperBridge").AddComponent<decant::MyAdsHelperBridge>();
        // The component is added to a scene that is already running, so it is awakened here before
        // the test calls it.
        scene->AwakePending();
        return &b;
    }
};

TEST_F(AppOpen, DueOnlyWhenTheConfigurationAsksAndTheLevelIsReached) {
    struct Row {
        int needed, lowest;
        bool due;
    };
    // PlayerPrefsUtil.Level reads 1: the default lowest level of 3 is never reached.
    const Row rows[] = {{-1, 3, false}, {4, 3, false}, {5, 1, false}, {4, 1, true}, {2, 0, true}};
    auto* bridge = Bridge();
    for (const Row& r : rows) {
        engine::Prefs::SetInt("cf_count_open_show_ads_open", r.needed);
        engine::Prefs::SetInt("cf_open_ad_level_show", r.lowest);
        ASSERT_TRUE(FullReady());
        // The log is emptied for each row, so the lines found below can only come from this row's
        // call.
        engine::Log::Clear();
        bridge->showOpenAds("resume");
        EXPECT_TRUE(engine::Log::Contains("mysdk: call here=resume"));
        EXPECT_TRUE(engine::Log::Contains("mysdk: cfcountopenshow=" + std::to_string(r.needed) +
                                          ", countopenshow=4, cflv=" + std::to_string(r.lowest) + ", lv=1"));
        // A show uses up the ready interstitial, so readiness that is gone right after the call
        // means that the ad was shown. This is why each row first waits for FullReady.
        EXPECT_EQ(!ads->isFull4Show(false, true), r.due) << "needed " << r.needed << ", lowest " << r.lowest;
        Seconds(1.f);  // the card closes
    }
}

}  // namespace
}  // namespace adstest

namespace adstest {
namespace {

TEST_F(Facade, NoInterstitialOverAnOpenRewardedCardAndTheRefusalIsNotCounted) {
    ASSERT_TRUE(FullReady());
    ASSERT_TRUE(GiftReady());
    Heard video, full;
    ASSERT_EQ(ads->showGift(video.cb()), decant::GiftResult::Started);
    // The case is only meaningful while the rewarded card is really open, so this is asserted
    // before the interstitial is tried.
    ASSERT_TRUE(engine::AdStage::CurrentCard().open);
    // The value is read just before the refused call and compared after it, so the check holds
    // whatever the counter stood at before.
    const int before = engine::Prefs::GetInt("count_full_4_point", 0);
    EXPECT_FALSE(ads->showFull(false, 100, false, full.cb())) << "the rewarded card is on screen";
    EXPECT_EQ(engine::Prefs::GetInt("count_full_4_point", 0), before);
    EXPECT_EQ(decant::AnalyticCommonParam::countShowAdsFull(), 0);
    // Once the video has closed, an interstitial shows again.
    ASSERT_TRUE(Until([&] { return video.Count(AD_CLOSE) == 1; }, 5.f));
    EXPECT_TRUE(ads->showFull(false, 100, false, full.cb()));
    ASSERT_TRUE(Until([&] { return full.Count(AD_CLOSE) == 1; }, 5.f));
}

}  // namespace
}  // namespace adstest
