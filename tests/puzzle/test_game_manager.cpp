// The session: first-run keys, the start-up interstitial only from the second launch on, and the
// analytics facade that holds events until its service starts.
#include "game_fixture.h"

namespace puzzletest {
namespace {

class FirstLaunch : public GameTest {
    void BeforeScene() override { testenv::TestEnv::UseAds(true); }
};

TEST_F(FirstLaunch, SeedsOwnershipAndShowsNoStartupInterstitial) {
    EXPECT_EQ(engine::Prefs::GetInt("Tube_1"), 2);
    EXPECT_EQ(engine::Prefs::GetInt("Deco_1"), 1);
    Frames(200);
    EXPECT_EQ(engine::Prefs::GetInt("c_open_app"), 1);
    EXPECT_FALSE(GameManager::showStartAds());
    EXPECT_FALSE(engine::Log::Contains("mysdk: ads start"));
    EXPECT_EQ(PrefsUtils::Mode(), 2);
}

class LaterLaunch : public GameTest {
    void BeforeScene() override {
        engine::Prefs::SetInt("c_open_app", 1);
        // Past the lowest level of interstitials.
        PrefsUtils::Level1(5);
        testenv::TestEnv::UseAds(true);
    }
};

TEST_F(LaterLaunch, AttemptsOneStartupInterstitialOnceOneIsReady) {
    // The facade preloads an interstitial 1 s after start; it is ready 50 ms later.
    Frames(62);  // no ad ready yet: the flag waits
    EXPECT_TRUE(GameManager::showStartAds());
    int frames = 0;
    while (GameManager::showStartAds() && frames++ < 60) Frames(1);
    EXPECT_FALSE(GameManager::showStartAds());
    EXPECT_TRUE(refs.adsLoading->activeSelf());
    Frames(90);
    EXPECT_FALSE(refs.adsLoading->activeSelf());  // the facade cleared it as the show started
    int starts = 0;
    for (auto& l : engine::Log::Lines()) starts += l.find("mysdk: ads start") != std::string::npos;
    EXPECT_EQ(starts, 1);
}

class Analytics : public GameTest {};

TEST_F(Analytics, EventsAreHeldUntilTheServiceStartsThenWrittenAsJsonLines) {
    decant::FIRhelper::ResetForTests();
    decant::FIRhelper::logEvent("early_one");
    EXPECT_EQ(decant::FIRhelper::HeldCount(), 1u);
    decant::FIRhelper::Start();
    Enter(false, 5);
    decant::FIRhelper::Flush();
    auto text = engine::file::ReadAllText(dataDir / "analytics.jsonl");
    ASSERT_TRUE(text);
    EXPECT_NE(text->find("{\"name\":\"early_one\""), std::string::npos);
    EXPECT_NE(text->find("\"name\":\"play_lv"), std::string::npos);
}

TEST_F(Analytics, RemoteConfigAppliedAndBrokenOneIgnored) {
    decant::FIRhelper::ResetForTests();
    ASSERT_TRUE(engine::file::WriteAllText(
        dataDir / "remote_config.json",
        R"({"config_mode":"0","cf_fullLevelStart":"5","cf_step_full":"cir:3,0"})"));
    decant::FIRhelper::Start();
    EXPECT_EQ(PrefsUtils::Mode(), 0);
    EXPECT_EQ(engine::Prefs::GetInt("cf_fullLevelStart"), 5);
    EXPECT_EQ(engine::Prefs::GetString("cf_step_full"), "cir:3,0");

    decant::FIRhelper::ResetForTests();
    ASSERT_TRUE(engine::file::WriteAllText(dataDir / "remote_config.json", "{broken"));
    decant::FIRhelper::Start();
    EXPECT_TRUE(engine::Log::Contains("remote config"));
    EXPECT_EQ(PrefsUtils::Mode(), 0);
}

}  // namespace
}  // namespace puzzletest
