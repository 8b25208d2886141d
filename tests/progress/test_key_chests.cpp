// The key-chest room: entry, keys and buttons, the tap rule, the prize tables, the reveal, more
// keys for a video, continue and skip.
#include <set>
#include <string>

#include "backend/analytic_common_param.h"
#include "backend/player_prefs_util.h"
#include "platform/prefs.h"
#include "progress/chest_fixture.h"
#include "sound/sound_manager.h"

namespace {
using decant::PrefsUtils;

// Fixture for the room's tests. The scene helpers (Enter, WinAndNext, ReachRoom, Revisit, Open,
// WaitSpun) come from ChestScene; this class adds one helper that ties a chest's visible prize to
// the change in the save.
class KeyChests : public chesttest::ChestScene {
  protected:
    // Opens chest i and checks what it paid against what it shows. Returns the decoration icon
    // it gave, or 0 for coins.
    int OpenAndCheck(int i) {
        // The payment is the difference between two balance readings, so nothing else may pay or
        // charge coins while Open runs.
        const int before = PrefsUtils::Money();
        Open(i);
        const int paid = PrefsUtils::Money() - before;
        EXPECT_TRUE(Chest(i).reward->activeSelf()) << "chest " << i;
        EXPECT_FALSE(Chest(i).chest->gameObject().activeSelf());
        const std::string text = PrizeText(i).text;
        // The prize text tells the two kinds apart: "New" marks a decoration, which must leave the
        // balance alone, and a coin prize shows its amount as a plain number.
        if (text == "New") {
            EXPECT_EQ(paid, 0);
            const std::string& sprite = PrizeImage(i).sprite;
            // rfind with position 0 is a starts-with test. The five characters of the prefix are
            // then cut off, so "deco_7" gives 7, and the save key checked is "Deco_7" with a
            // capital D.
            EXPECT_EQ(sprite.rfind("deco_", 0), 0u) << sprite;
            const int d = std::stoi(sprite.substr(5));
            EXPECT_EQ(engine::Prefs::GetInt("Deco_" + std::to_string(d), 0), 1);
            EXPECT_EQ(PrizeImage(i).size, glm::vec2(110.f, 110.f));
            return d;
        }
        EXPECT_EQ(PrizeImage(i).sprite, "Money");
        EXPECT_EQ(paid, std::stoi(text)) << "a coin prize pays exactly what it shows";
        EXPECT_GE(paid, 20);
        EXPECT_LE(paid, 49);
        return 0;
    }
};

TEST_F(KeyChests, EntryShowsTheChestsOneByOneWithThreeKeysAndNoButtons) {
    // With 96 saved, a single win fills the bar, and that is what opens the room after Next.
    PrefsUtils::Exp(96);
    Enter();
    WinAndNext();
    ASSERT_TRUE(Until([&] { return Obj("KeyChests").activeSelf(); }, 5.f));
    EXPECT_TRUE(Gm().IsWait());
    // currentChest counts the chests still closed, not an index: 9 on entry, 6 after three
    // openings.
    EXPECT_EQ(Room().currentChest, 9);
    EXPECT_EQ(Room().currentkey, 3);
    EXPECT_GE(Room().itemPosition, 0);
    EXPECT_LE(Room().itemPosition, 8);
    for (int k = 0; k < 3; ++k) EXPECT_TRUE(KeyShown(k));
    for (const char* b : {"Btn_GetMoreKeys", "Btn_Continue", "Btn_SkipChests"}) EXPECT_FALSE(Shown(b)) << b;
    // Chest i appears 0.1 + 0.08 i s after entry.
    int seen = 0;
    // Sixty frames cover one second, enough for the last chest, due at 0.1 + 0.08 * 8 = 0.74 s.
    for (int frame = 0; frame < 60 && seen < 9; ++frame) {
        const float t = frame / 60.f;
        for (int i = 0; i < 9; ++i) {
            // One frame of slack on each side keeps rounding from failing the test. Chest 3 is due
            // at 0.34 s, so it must be hidden before about 0.323 s and shown after about 0.357 s;
            // in between, neither check applies.
            const bool due = t > 0.1f + 0.08f * i + 1.f / 60.f;
            const bool early = t < 0.1f + 0.08f * i - 1.f / 60.f;
            if (due) {
                EXPECT_TRUE(Obj("Chest_" + std::to_string(i)).activeSelf()) << i << " at " << t;
            }
            if (early) {
                EXPECT_FALSE(Obj("Chest_" + std::to_string(i)).activeSelf()) << i << " at " << t;
            }
        }
        Frames(1);
    }
}

TEST_F(KeyChests, MarkersWithTheDefaultSdkLevelAreFiftyOneOrFiftyTwo) {
    ASSERT_EQ(decant::PlayerPrefsUtil::Level(), 1);
    ReachRoom();
    // The set collects the markers of 9 chests over 20 visits. It must equal both values exactly,
    // so a stray value fails the test and so does one that never comes up. These are not coin
    // amounts, which OpenAndCheck expects between 20 and 49.
    std::set<int> seen;
    for (int visit = 0; visit < 20; ++visit) {
        for (int i = 0; i < 9; ++i) {
            seen.insert(Chest(i).coinReward);
            EXPECT_TRUE(Chest(i).itemName.empty());
        }
        Revisit();
    }
    EXPECT_EQ(seen, (std::set<int>{51, 52}));
}

TEST_F(KeyChests, TapsCountOnlyAfterTheEntryTurnStartedAndWhileKeysLast) {
    PrefsUtils::Exp(96);
    Enter();
    WinAndNext();
    // Waits for the chest itself, not for the room, so that the press lands in the short gap
    // before the chest can be opened.
    ASSERT_TRUE(Until([&] { return Obj("Chest_0").activeInHierarchy(); }, 5.f));
    // Just shown: the turn starts 0.12 s later.
    ASSERT_TRUE(Press("Chest_0"));
    EXPECT_EQ(Room().currentkey, 3);
    EXPECT_FALSE(Chest(0).reward->activeSelf());
    WaitSpun();
    for (int i = 0; i < 3; ++i) Open(i);
    EXPECT_EQ(Room().currentkey, 0);
    const int money = PrefsUtils::Money();
    ASSERT_TRUE(Press("Chest_5"));
    // Time enough for a wrongly accepted tap to show: the reveal test below sees a prize within
    // 0.6 s of its press.
    Seconds(0.8f);
    EXPECT_EQ(Room().currentkey, 0);
    EXPECT_EQ(Room().currentChest, 6);
    EXPECT_FALSE(Chest(5).reward->activeSelf());
    EXPECT_TRUE(Chest(5).chest->gameObject().activeSelf());
    EXPECT_EQ(PrefsUtils::Money(), money);
    // An opened chest does not open twice either.
    ASSERT_TRUE(Press("Chest_0"));
    EXPECT_EQ(Room().currentChest, 6);
}

TEST_F(KeyChests, KeyIconsAndButtonsAfterThreeAndSixKeys) {
    // The video must be ready before the keys run out, because the get-more-keys button takes no
    // press without one.
    testenv::TestEnv::AdsNow(true);
    ReachRoom();
    // key index -> shown, after each of the first two keys
    const bool afterOne[3] = {false, true, true}, afterTwo[3] = {false, false, true};
    Open(0);
    for (int k = 0; k < 3; ++k) EXPECT_EQ(KeyShown(k), afterOne[k]) << k;
    Open(1);
    for (int k = 0; k < 3; ++k) EXPECT_EQ(KeyShown(k), afterTwo[k]) << k;
    Open(2);
    for (int k = 0; k < 3; ++k) EXPECT_FALSE(KeyShown(k)) << k;
    EXPECT_TRUE(Shown("Btn_GetMoreKeys"));
    EXPECT_TRUE(Shown("Btn_Continue"));
    EXPECT_FALSE(Shown("Btn_SkipChests"));

    ASSERT_TRUE(Press("Btn_GetMoreKeys"));
    ASSERT_TRUE(Until([&] { return Room().currentkey == 3; }, 1.f));
    EXPECT_EQ(Room().watchAdsCount, 1);
    EXPECT_EQ(decant::AnalyticCommonParam::countGiftGetMoreKey(), 1);
    for (int k = 0; k < 3; ++k) EXPECT_TRUE(KeyShown(k)) << k;
    EXPECT_FALSE(Shown("Btn_GetMoreKeys"));

    // Chests 0 to 2 are already open, so the second set of keys goes to the next three and leaves
    // 9 - 6 = 3 closed.
    for (int i = 3; i < 6; ++i) Open(i);
    EXPECT_EQ(Room().currentChest, 3);
    // More keys are offered once per visit: after the sixth key Skip takes the place of the video
    // button.
    EXPECT_FALSE(Shown("Btn_GetMoreKeys"));
    EXPECT_TRUE(Shown("Btn_SkipChests"));
    // Skip must already be up at this point, while Continue is given a further 2.1 s before it is
    // checked.
    Seconds(2.1f);
    EXPECT_TRUE(Shown("Btn_Continue"));
    for (int k = 0; k < 3; ++k) EXPECT_FALSE(KeyShown(k)) << k;
    const auto e = Events();
    EXPECT_EQ(std::count(e.begin(), e.end(), "watch_ad_to_get_key"), 1);
}

// What the get-more-keys press does when the video is missing (the button takes no press, so not
// even its analytics event is sent) or closed early.
struct VideoCase {
    // Whether a video is ready to show, which also decides if the button takes a press.
    bool fill;
    // The video plays but ends without its reward, as when the player closes it early.
    bool rewardFails;
    // Expected countGiftGetMoreKey afterwards. It goes up when a video starts, not when it pays,
    // so a video closed early still counts 1 while watchAdsCount stays 0.
    int startedCount;
};

class MoreKeys : public KeyChests, public ::testing::WithParamInterface<VideoCase> {};

TEST_P(MoreKeys, NoKeysWithoutAFinishedVideo) {
    const VideoCase c = GetParam();
    ReachRoom();
    for (int i = 0; i < 3; ++i) Open(i);
    testenv::TestEnv::AdsNow(c.fill, c.rewardFails);
    Seconds(0.1f);  // the button follows the video's readiness frame by frame
    EXPECT_EQ(scene->Find("Btn_GetMoreKeys")->GetComponent<engine::Button>()->interactable, c.fill);
    // The result is not asserted, since the press is meant to be refused in the case without a
    // video.
    Press("Btn_GetMoreKeys");
    Seconds(0.5f);
    EXPECT_EQ(Room().currentkey, 0);
    EXPECT_EQ(Room().watchAdsCount, 0);
    EXPECT_TRUE(Shown("Btn_GetMoreKeys"));
    EXPECT_EQ(decant::AnalyticCommonParam::countGiftGetMoreKey(), c.startedCount);
    const auto e = Events();
    EXPECT_EQ(std::count(e.begin(), e.end(), "watch_ad_to_get_key"), c.fill ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Videos, MoreKeys,
                         ::testing::Values(VideoCase{false, false, 0}, VideoCase{true, true, 1}),
                         [](const auto& info) { return info.param.fill ? "ClosedEarly" : "NoVideo"; });

TEST_F(KeyChests, EarlyLevelsGiveAnIconFirstThenCoins) {
    // Shown level 3 won: 4 in new mode, classic at 1.
    engine::Prefs::SetInt("Level", 3);
    PrefsUtils::CurrentLevel2(3);
    std::set<int> icons;
    ReachRoom();
    for (int visit = 0; visit < 12; ++visit) {
        ASSERT_LE(PrefsUtils::CurrentLevel2(), 4);
        // The three chests are always different and move along with the visit: visit 10 opens 1,
        // then 4, then 7. The icon must therefore come from the first key used, whichever chest it
        // opens.
        const int d = OpenAndCheck(visit % 9);
        EXPECT_GE(d, 2);
        EXPECT_LE(d, 8);
        icons.insert(d);
        EXPECT_EQ(OpenAndCheck((visit + 3) % 9), 0);
        EXPECT_EQ(OpenAndCheck((visit + 6) % 9), 0);
        Revisit();
    }
    // Already-owned icons are given again at this stage; more than one icon comes up.
    EXPECT_GT(icons.size(), 1u);
}

TEST_F(KeyChests, LaterLevelsGiveCoinsSevenInTenOrAnIconNotOwnedYet) {
    engine::Prefs::SetInt("Level", 9);
    PrefsUtils::CurrentLevel2(9);
    ReachRoom();
    int coins = 0, total = 0;
    std::set<int> given;
    for (int visit = 0; visit < 30; ++visit) {
        for (int i : {1, 4, 7}) {
            const int d = OpenAndCheck(i);
            ++total;
            if (d == 0) {
                ++coins;
                continue;
            }
            EXPECT_GE(d, 1);
            EXPECT_LE(d, 8);
            EXPECT_TRUE(given.insert(d).second) << "icon " << d << " given twice";
        }
        Revisit();
    }
    // 90 chests are opened and no icon may repeat, so at most 8 give icons and at least 82 give
    // coins, well above the limit of 54. The upper limit is 90 * 95 / 100 = 85 in whole numbers,
    // so at least 6 icons must have come up.
    EXPECT_GT(coins, total * 6 / 10);
    EXPECT_LT(coins, total * 95 / 100);
}

TEST_F(KeyChests, WithEveryIconOwnedLaterLevelsGiveOnlyCoins) {
    engine::Prefs::SetInt("Level", 9);
    PrefsUtils::CurrentLevel2(9);
    for (int d = 1; d <= 8; ++d) engine::Prefs::SetInt("Deco_" + std::to_string(d), 1);
    ReachRoom();
    for (int visit = 0; visit < 10; ++visit) {
        for (int i = 0; i < 3; ++i) EXPECT_EQ(OpenAndCheck(i), 0);
        Revisit();
    }
}

TEST_F(KeyChests, TheRevealPlaysTheCoinBurstAndAFreshVisitClosesTheChests) {
    ReachRoom();
    // Press is used here instead of Open to catch the moment in between: the lid animation runs,
    // the chest is still visible and the prize is still hidden.
    ASSERT_TRUE(Press("Chest_4"));
    EXPECT_EQ(Chest(4).anim->CurrentState(), "Open");
    EXPECT_TRUE(Chest(4).chest->gameObject().activeSelf());
    EXPECT_FALSE(Chest(4).reward->activeSelf());
    Seconds(0.6f);
    EXPECT_FALSE(Chest(4).chest->gameObject().activeSelf());
    EXPECT_TRUE(Chest(4).reward->activeSelf());
    auto* burst = Chest(4).moneyFX->GetComponent<engine::ParticleSystem>();
    ASSERT_TRUE(Until([&] { return !burst->Particles().empty(); }, 0.3f));
    Revisit();
    EXPECT_TRUE(Chest(4).chest->gameObject().activeSelf());
    EXPECT_FALSE(Chest(4).reward->activeSelf());
    EXPECT_EQ(Room().currentkey, 3);
    EXPECT_EQ(Room().currentChest, 9);
}

TEST_F(KeyChests, AVisitStartedDuringTheEntryLeavesEveryChestInItsPlace) {
    ReachRoom();
    const glm::vec3 rest = Chest(0).chest->LocalPosition();
    for (int again = 0; again < 4; ++again) {
        // Hiding and showing the room restarts its entry. The waits of 0.1, 0.18 and 0.26 s cut it
        // off with a different number of chests on their way; the last round is left to finish.
        Obj("KeyChests").SetActive(false);
        Obj("KeyChests").SetActive(true);
        Seconds(0.1f + 0.08f * again);  // some chests mid-drop
    }
    WaitSpun();
    Seconds(1.5f);
    for (int i = 0; i < 9; ++i) {
        const glm::vec3 p = Chest(i).chest->LocalPosition();
        // Chest 0's settled height serves for all nine. A restart that took a half-dropped
        // position as the resting place would leave a chest too high or too low here.
        EXPECT_NEAR(p.y, rest.y, 1e-3f) << i;
        // The full turn ends at 540 degrees, one and a half rounds, and interrupted entries must
        // not add to it.
        EXPECT_NEAR(Chest(i).chest->LocalEulerAngles().y, 540.f, 1e-2f) << i;
    }
}

TEST_F(KeyChests, ContinueAndSkipGoBackToPlay) {
    for (const char* leave : {"Btn_Continue", "Btn_SkipChests"}) {
        SCOPED_TRACE(leave);
        // Skip appears only after a second set of keys, which needs a video; the Continue pass
        // runs without one.
        testenv::TestEnv::AdsNow(std::string(leave) == "Btn_SkipChests");
        if (!Obj("KeyChests").activeSelf()) {
            Obj("KeyChests").SetActive(true);
            WaitSpun();
        } else {
            ReachRoom();
        }
        for (int i = 0; i < 3; ++i) Open(i);
        if (std::string(leave) == "Btn_SkipChests") {
            ASSERT_TRUE(Press("Btn_GetMoreKeys"));
            ASSERT_TRUE(Until([&] { return Room().currentkey == 3; }, 1.f));
            for (int i = 3; i < 6; ++i) Open(i);
        }
        const auto loads = refs.levelManager->LoadCount();
        ASSERT_TRUE(Press(leave));
        EXPECT_FALSE(Obj("KeyChests").activeSelf());
        EXPECT_TRUE(Obj("Ingame").activeSelf());
        EXPECT_EQ(refs.levelManager->LoadCount(), loads + 1);
        ASSERT_TRUE(Until([&] { return !Gm().IsWait(); }));
    }
}

// SetTube: the skin is put in use only when it is not owned yet.
TEST_F(KeyChests, SetTubePutsOnlyAnUnownedSkinInUse) {
    struct Case {
        int state;  // of "Tube_5" before
        int after;
        int current;
    };
    // States are 0 locked, 1 owned, 2 in use. Only the locked skin is taken into use: it goes from
    // 0 to 2, the current id becomes 5 and skin 1 drops from 2 to 1. The other two cases change
    // nothing.
    for (Case c : {Case{0, 2, 5}, Case{1, 1, 1}, Case{2, 2, 1}}) {
        // Set again for each case, because the first one takes skin 1 out of use.
        engine::Prefs::SetInt("Tube_1", 2);
        PrefsUtils::CurrentTubeId(1);
        engine::Prefs::SetInt("Tube_5", c.state);
        Chest(0).SetTube(5);
        EXPECT_EQ(engine::Prefs::GetInt("Tube_5", -1), c.after) << c.state;
        EXPECT_EQ(PrefsUtils::CurrentTubeId(), c.current) << c.state;
        EXPECT_EQ(engine::Prefs::GetInt("Tube_1", -1), c.current == 5 ? 1 : 2) << c.state;
    }
}

// The video's show fails after the press: it never opens, so it never closes; the music the press
// stopped comes back all the same.
TEST_F(KeyChests, MusicReturnsAfterAFailedMoreKeysVideo) {
    ReachRoom();
    for (int i = 0; i < 3; ++i) Open(i);
    engine::LocalAdSettings failing = testenv::TestEnv::TestAds(true, false);
    // A rate of 1 makes every show fail, although the video still counts as ready and the button
    // accepts the press.
    failing.showFailRate = 1.0;
    engine::Ads::UpdateLocalSettings(failing);
    Seconds(0.2f);
    ASSERT_TRUE(Press("Btn_GetMoreKeys"));
    engine::AudioSource* music = refs.soundManager->audioSource;
    ASSERT_NE(music, nullptr);
    ASSERT_TRUE(Until([&] { return music->volume() > 0.f; }, 2.f))
        << "the music stays off after the failed show";
    EXPECT_EQ(Room().currentkey, 0);
}

// A win loads the next level once and sends its "play_lv" once, whichever screens follow the win
// panel's Next: the chest progress screen, or the key-chest room and its Continue.
TEST_F(KeyChests, TheNextLevelLoadsOnceThroughTheChestScreens) {
    const int before = decant::PrefsUtils::CurrentModeLevel();
    // Read before ReachRoom, so the load made on entering play is part of the count; the test
    // below reads it after Enter and expects one load less.
    const uint64_t loads = refs.levelManager->LoadCount();
    ReachRoom();
    const int next = decant::PrefsUtils::CurrentModeLevel();
    EXPECT_NE(next, before);
    for (int i = 0; i < 3; ++i) Open(i);
    Seconds(2.5f);
    ASSERT_TRUE(Press("Btn_Continue"));
    // A second load or event that came late would still be caught within this second.
    Seconds(1.f);
    // The entry's load, then the win panel's Next: nothing more; and the board takes taps.
    EXPECT_EQ(refs.levelManager->LoadCount(), loads + 2);
    EXPECT_FALSE(Gm().IsWait());
    EXPECT_TRUE(Gm().BoardRefusal().empty()) << Gm().BoardRefusal();
    const auto e = Events();
    EXPECT_EQ(std::count(e.begin(), e.end(), "play_lv" + std::to_string(next)), 1);
}

TEST_F(KeyChests, TheNextLevelLoadsOnceThroughTheChestProgressScreen) {
    Enter();
    const uint64_t loads = refs.levelManager->LoadCount();
    WinAndNext();
    const int next = decant::PrefsUtils::CurrentModeLevel();
    ASSERT_TRUE(Until([&] { return Shown("Btn_ChestNext"); }, 5.f));
    ASSERT_TRUE(Press("Btn_ChestNext"));
    Seconds(1.f);
    EXPECT_EQ(refs.levelManager->LoadCount(), loads + 1);
    const auto e = Events();
    EXPECT_EQ(std::count(e.begin(), e.end(), "play_lv" + std::to_string(next)), 1);
}

// The way on shows only once the last key's chest has shown its prize, so a quick tap on Continue
// cannot leave that prize unseen.
TEST_F(KeyChests, ContinueWaitsForTheLastPrize) {
    ReachRoom();
    Open(0);
    Open(1);
    ASSERT_TRUE(Press("Chest_2"));
    // Steps through one second frame by frame, since a button that came up even one frame before
    // the prize would be missed by a check at the end.
    for (int frame = 0; frame < 60; ++frame) {
        const bool prize = Chest(2).reward->activeSelf();
        EXPECT_FALSE(Shown("Btn_Continue") && !prize) << "Continue before the prize, frame " << frame;
        EXPECT_FALSE(Shown("Btn_GetMoreKeys") && !prize) << "a video before the prize, frame " << frame;
        Seconds(1.f / 60.f);
    }
    // Shows that the prize and the button did arrive, as the loop would also pass if neither ever
    // appeared.
    EXPECT_TRUE(Chest(2).reward->activeSelf());
    EXPECT_TRUE(Shown("Btn_Continue"));
}

}  // namespace
