// Rewards that outlive a quit: the key-chest room a full bar earned opens at the next chest screen
// when the game was left before it opened, and the bar starts again only once the room is open.
#include "progress/chest_fixture.h"
#include "save/prefs_utils.h"

namespace {
using decant::PrefsUtils;

class SavedRewards : public chesttest::ChestScene {
  protected:
    // The game closed and started again on the same save.
    void Restart() {
        scene.reset();
        scene = std::make_unique<engine::Scene>();
        refs = {};
        decant::BuildGameScene(*scene, refs);
        Frames(1);
    }
};

TEST_F(SavedRewards, AFullBarsRoomSurvivesAQuitBeforeItOpens) {
    PrefsUtils::Exp(96);
    Enter();
    WinAndNext();
    ASSERT_EQ(PrefsUtils::Exp(), 100) << "a full bar is saved full";
    // Left in the 1.9 s before the room opens.
    Restart();
    EXPECT_EQ(PrefsUtils::Exp(), 100);
    Enter();
    WinAndNext();
    ASSERT_TRUE(Until([&] { return Obj("KeyChests").activeSelf(); }, 3.f)) << "the earned room was lost";
    EXPECT_EQ(PrefsUtils::Exp(), 0) << "the bar starts again once its room is open";
    // Left in the room: the bar does not open it a second time.
    Restart();
    Enter();
    WinAndNext();
    Seconds(3.f);
    EXPECT_FALSE(Obj("KeyChests").activeSelf());
    EXPECT_GE(PrefsUtils::Exp(), 20);
    EXPECT_LE(PrefsUtils::Exp(), 24);
}

}  // namespace
