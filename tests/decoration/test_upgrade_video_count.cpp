// The room upgrade's rewarded video counts for the event log's common parameters when it starts,
// not when none could be shown.
#include <gtest/gtest.h>

#include "backend/analytic_common_param.h"
#include "decoration/room_fixture.h"

namespace {
using decant::AnalyticCommonParam;
using roomtest::BgController;
using roomtest::PrefsUtils;

class UpgradeVideo : public roomtest::RoomTest {
    void Save() override {
        Place({0, 1});
        PrefsUtils::Money(359, "test");
    }
};

TEST_F(UpgradeVideo, AStartedVideoIsCountedAndOneThatCouldNotStartIsNot) {
    OpenDecorate();
    ASSERT_TRUE(Press("Btn_WatchAdUpgrade"));
    Seconds(1.f);
    EXPECT_EQ(AnalyticCommonParam::countGiftUpgrade(), 0) << "no video was ready";

    testenv::TestEnv::AdsNow(true);
    Seconds(1.f);
    ASSERT_TRUE(Press("Btn_WatchAdUpgrade"));
    EXPECT_EQ(AnalyticCommonParam::countGiftUpgrade(), 1);
    ASSERT_TRUE(Until([&] { return Bg().isWatch; }, 3.f));
}

}  // namespace
