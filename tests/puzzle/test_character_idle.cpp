// The character's long-idle reaction follows the scene's clock: it plays once 20 s have passed
// without input, whatever the wall clock says, and a tap starts the wait over.
#include "game_fixture.h"

#include "platform/time.h"
#include "puzzle/character.h"

namespace puzzletest {
namespace {

class CharacterIdle : public GameTest {
  protected:
    int LongIdles() {
        int n = 0;
        for (auto& t : lm().character->anim->TriggerHistory()) n += t == "longidle";
        return n;
    }
    void Seconds(float s) { Frames(static_cast<int>(s * 60.f + 0.5f)); }
};

TEST_F(CharacterIdle, LongIdleAfterTwentySecondsWithoutInputByTheScenesClock) {
    // A wall-clock second that is a multiple of 20 all along: it must not matter.
    engine::Time::SetWallClockOverride(1'800'000'000);
    Enter(false, 5);
    ASSERT_NE(lm().character, nullptr);
    ASSERT_NE(lm().character->anim, nullptr);
    const int before = LongIdles();
    Seconds(19.f);
    EXPECT_EQ(LongIdles(), before) << "before 20 s without input";
    Seconds(1.5f);
    EXPECT_GT(LongIdles(), before) << "at 20 s without input";

    // A tap is input: the next reaction waits another 20 s from it.
    Tap(0);
    const int afterTap = LongIdles();
    Seconds(19.f);
    EXPECT_EQ(LongIdles(), afterTap);
    Seconds(1.5f);
    EXPECT_GT(LongIdles(), afterTap);
    engine::Time::SetWallClockOverride(-1);
}

}  // namespace
}  // namespace puzzletest
