// What the adapters hear besides ads: the app's pause and resume, and the second network's banner
// closing after its tap.
#include "ads_fixture.h"
#include "platform/app_state.h"

namespace adstest {
namespace {

using engine::AdEventKind;
using engine::AdFormat;

class AdapterAppEvents : public AdsScene {
  protected:
    void BeforeBuild() override {
        engine::Ads::Install("iron", ironNet);
        engine::Ads::Install("adsmob", admodNet);
    }
    void TearDown() override {
        engine::AppState::SetPaused(false);
        AdsScene::TearDown();
    }
    std::shared_ptr<ScriptedNetwork> ironNet = std::make_shared<ScriptedNetwork>("iron");
    std::shared_ptr<ScriptedNetwork> admodNet = std::make_shared<ScriptedNetwork>("adsmob");
};

TEST_F(AdapterAppEvents, TheMediationNetworkIsToldOfPauseAndResumeWhileTheAdapterLives) {
    engine::AppState::SetPaused(true);
    engine::AppState::SetPaused(true);  // no change, nothing told
    engine::AppState::SetPaused(false);
    EXPECT_EQ(ironNet->pauses, (std::vector<bool>{true, false}));
    EXPECT_TRUE(admodNet->pauses.empty()) << "only the mediation network is told";
    scene.reset();
    engine::AppState::SetPaused(true);  // no adapter left to hear it
    EXPECT_EQ(ironNet->pauses.size(), 2u);
}

TEST_F(AdapterAppEvents, ABannerClosedOnTheSecondNetworkStartsItsAttemptsAfresh) {
    admod->showBanner(0, 0, nullptr);
    admodNet->Send(AdEventKind::LoadFailed, AdFormat::Banner, admodNet->lastAd);
    Frames(2);  // events reach the adapter on the main thread
    ASSERT_EQ(admod->BNTryLoad, 1) << "one failure, one retry under way";
    admodNet->Send(AdEventKind::Closed, AdFormat::Banner, admodNet->lastAd);
    Frames(2);
    EXPECT_EQ(admod->BNTryLoad, 0);
}

}  // namespace
}  // namespace adstest
