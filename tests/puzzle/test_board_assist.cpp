// Undo, the extra tube, hints and the stuck banner, played through the real play screen: buttons
// pressed by name at their screen points, tubes tapped through the camera ray.
#include <string>
#include <vector>

#include "platform/log.h"
#include "platform/ui.h"
#include "puzzle/board_assist.h"
#include "puzzle/decorate.h"
#include "puzzle/game_fixture.h"

namespace {
using namespace puzzletest;
using decant::BoardAssist;

// One good pour from stuck: 2 -> 3 (3 into the empty tube) leaves no way to win.
const Board kOneFromStuck{{2, 1, 3, 1}, {1, 3, 2, 1}, {3, 2, 2, 3}, {0, 0, 0, 0}};

class Assist : public GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        traceLines = {BoardAssist::onTrace, [this](std::string_view l) { trace.emplace_back(l); }};
        coinBook = {PrefsUtils::onMoneyChanged, [this](int delta, std::string_view reason) {
                        coins.push_back(std::to_string(delta) + " " + std::string(reason));
                    }};
    }
    void TearDown() override {
        traceLines.reset();
        coinBook.reset();
        BoardAssist::nodeBudget = decant::kLiveNodeBudget;
        GameTest::TearDown();
    }
    void Load(const Board& data, int n = 5) {
        WriteLevel(dataDir, false, n, data, Board(data.size(), std::vector<int32_t>(4, 0)));
        Enter(false, n);
        scene->Find("Ingame")->SetActive(true);
        ASSERT_EQ(lm().tubes.size(), data.size());
        Frames(2);  // the judge's first answer
    }
    BoardAssist& assist() { return *refs.assist; }
    // A press and a release at the button's screen point; false when no active button has it.
    bool Press(const std::string& name) {
        auto p = scene->ui().ButtonPoint(name);
        if (!p) return false;
        scene->input().QueuePointerDown(*p);
        Frames(1);
        scene->input().QueuePointerUp(*p);
        Frames(2);
        return true;
    }
    bool Logged(const std::string& fragment) { return engine::Log::Contains(fragment); }
    std::vector<std::string> BoardLines() {
        std::vector<std::string> out;
        for (auto& l : trace)
            if (l.rfind("board ", 0) == 0) out.push_back(l);
        return out;
    }
    bool Active(const char* name) { return scene->Find(name)->activeInHierarchy(); }
    int TickId(int i) { return T(i).tick->gameObject().activeSelf() ? T(i).tick->id : -1; }

    std::vector<std::string> trace;
    std::vector<std::string> coins;
    engine::ScopedConnection<std::string_view> traceLines;
    engine::ScopedConnection<int, std::string_view> coinBook;
};

TEST_F(Assist, ThreeUndosGiveBackTheLoadedBoardTicksAndAll) {
    const Board start{{1, 1, 1, 0}, {1, 0, 0, 0}, {2, 2, 0, 0}, {2, 2, 3, 3}, {3, 3, 0, 0}, {0, 0, 0, 0}};
    Load(start);
    Pour(3, 4);  // completes tube 4
    const int tick4 = TickId(4);
    ASSERT_GE(tick4, 1);
    Pour(3, 2);  // completes tube 2
    ASSERT_GE(TickId(2), 1);
    Pour(1, 5);
    ASSERT_FALSE(lm().complete.empty());
    ASSERT_EQ(lm().pours, 3);
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(Press("Btn_Undo"));
    EXPECT_EQ(lm().CurrentBoard(), start);
    EXPECT_EQ(lm().pours, 0) << "an undo takes its pour off the count that the stars are judged by";
    EXPECT_TRUE(lm().complete.empty());
    EXPECT_EQ(TickId(2), -1);
    EXPECT_EQ(TickId(4), -1);
    const auto boards = BoardLines();
    ASSERT_EQ(boards.size(), 7u);  // the load, three pours, three undos
    EXPECT_EQ(boards.back(), boards.front());
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "undo"), 3);
    // The board plays on from there.
    Pour(3, 4);
    EXPECT_EQ(Colours(4), (std::vector<int32_t>{3, 3, 3, 3}));
}

// The undo slots of one level are filled again by the next, whatever its tube count, and the
// extra tube comes and goes: every undo still gives back the exact board before its pour.
TEST_F(Assist, UndosOnALaterLevelAndAfterTheExtraTubeGiveBackTheirOwnBoards) {
    Load({{1, 1, 1, 0}, {1, 0, 0, 0}, {2, 2, 0, 0}, {2, 2, 3, 3}, {3, 3, 0, 0}, {0, 0, 0, 0}});
    Pour(3, 4);
    Pour(3, 2);
    Pour(1, 5);
    ASSERT_FALSE(lm().complete.empty());

    PrefsUtils::Money(700);
    Load(kOneFromStuck, 6);
    EXPECT_TRUE(assist().History().Empty());
    Pour(2, 3);
    ASSERT_TRUE(Press("Btn_StuckExtraTube"));
    ASSERT_EQ(lm().tubes.size(), 5u);
    Frames(30);
    const Board withTube = lm().CurrentBoard();
    Pour(0, 4);
    ASSERT_NE(lm().CurrentBoard(), withTube);
    auto noTicks = [&] {
        for (int i = 0; i < static_cast<int>(lm().tubes.size()); ++i)
            if (TickId(i) != -1) return false;
        return true;
    };
    ASSERT_TRUE(Press("Btn_Undo"));
    EXPECT_EQ(lm().CurrentBoard(), withTube);
    EXPECT_TRUE(noTicks()) << "no tick of the last level's pours comes back";
    ASSERT_TRUE(Press("Btn_Undo"));
    EXPECT_TRUE(noTicks());
    Board before = kOneFromStuck;
    before.push_back({0, 0, 0, 0});  // the extra tube stays, empty as it came
    EXPECT_EQ(lm().CurrentBoard(), before);
    EXPECT_TRUE(lm().complete.empty()) << "no record of the last level comes back";
    EXPECT_EQ(lm().pours, 0);
    EXPECT_TRUE(assist().History().Empty());
}

TEST_F(Assist, AnUndoGivesBackATickWithItsBadge) {
    Load({{1, 1, 1, 1}, {2, 2, 2, 0}, {3, 3, 3, 2}, {3, 0, 0, 0}, {0, 0, 0, 0}});
    Pour(2, 1);
    const int badge = TickId(1);
    ASSERT_GE(badge, 1);
    Pour(1, 4);
    ASSERT_EQ(TickId(1), -1);
    ASSERT_TRUE(Press("Btn_Undo"));
    EXPECT_EQ(Colours(1), (std::vector<int32_t>{2, 2, 2, 2}));
    EXPECT_EQ(TickId(1), badge);
    EXPECT_EQ(Colours(4), (std::vector<int32_t>{0, 0, 0, 0}));
}

TEST_F(Assist, UndoIsRefusedWithItsReason) {
    Load({{1, 1, 1, 0}, {1, 2, 2, 2}, {2, 0, 0, 0}, {0, 0, 0, 0}});
    ASSERT_TRUE(Press("Btn_Undo"));
    EXPECT_TRUE(Logged("Undo refused: there is no pour to take back"));
    // During a pour.
    Tap(2);
    Tap(3);
    ASSERT_TRUE(lm().isMove());
    ASSERT_TRUE(Press("Btn_Undo"));
    EXPECT_TRUE(Logged("Undo refused: a pour is running"));
    Settle();
    EXPECT_EQ(Colours(3), (std::vector<int32_t>{2, 0, 0, 0}));
    // Five free take-backs; without a video the sixth is refused and its button takes no press.
    ASSERT_TRUE(Press("Btn_Undo"));
    for (int i = 0; i < 4; ++i) {
        Pour(2, 3);
        ASSERT_TRUE(Press("Btn_Undo")) << i;
    }
    ASSERT_EQ(Colours(2), (std::vector<int32_t>{2, 0, 0, 0}));
    EXPECT_EQ(assist().History().used(), 5);
    Pour(2, 3);
    EXPECT_EQ(assist().UndoRefusal(), "the five free take-backs are used and no video is ready");
    EXPECT_FALSE(scene->Find("Btn_Undo")->GetComponent<engine::Button>()->interactable);
    Press("Btn_Undo");
    EXPECT_EQ(Colours(3), (std::vector<int32_t>{2, 0, 0, 0}));
    // After the win.
    Pour(1, 3);
    Pour(1, 0);
    ASSERT_TRUE(gm().IsWin());
    EXPECT_EQ(assist().UndoRefusal(), "the level is won; the win panel comes next");
}

TEST_F(Assist, AStuckBoardSaysSoAndAnUndoTakesItBack) {
    Load(kOneFromStuck);
    EXPECT_FALSE(assist().Stuck());
    EXPECT_FALSE(Active("StuckBanner"));
    Pour(2, 3);
    Frames(1);
    EXPECT_TRUE(assist().Stuck());
    EXPECT_TRUE(Active("StuckBanner"));
    // The banner lets taps through to the board.
    Tap(0);
    EXPECT_TRUE(Lifted(0));
    Tap(0);
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "stuck"), 1);
    // No hint on a board that cannot be won.
    EXPECT_EQ(assist().HintRefusal(), "no way to win from here: undo, take an extra tube or restart");
    ASSERT_TRUE(Press("Btn_StuckUndo"));
    EXPECT_EQ(lm().CurrentBoard(), kOneFromStuck);
    Frames(1);
    EXPECT_FALSE(assist().Stuck());
    EXPECT_FALSE(Active("StuckBanner"));
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "stuck"), 1);
}

// The extra tube: 300 coins once per level; it joins the board and the win check counts it. Here it
// also gets a stuck board going again, and hints lead from there to the win.
TEST_F(Assist, AnExtraTubeOncePerLevelUnsticksTheBoardAndCountsForTheWin) {
    PrefsUtils::Money(700);
    coins.clear();
    Load(kOneFromStuck);
    Pour(2, 3);
    Frames(1);
    ASSERT_TRUE(assist().Stuck());
    ASSERT_TRUE(Press("Btn_StuckExtraTube"));
    EXPECT_EQ(lm().tubes.size(), 5u);
    EXPECT_EQ(lm().require.size(), 5u);
    EXPECT_EQ(Colours(4), (std::vector<int32_t>{0, 0, 0, 0}));
    EXPECT_EQ(coins, (std::vector<std::string>{"-300 tube"}));
    EXPECT_EQ(PrefsUtils::Money(), 400);
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "extra_tube"), 1);
    Frames(30);  // the others make room
    EXPECT_FALSE(assist().Stuck());
    EXPECT_FLOAT_EQ(T(4).transform().LocalPosition().x, LevelManager::BoardPosition(4, 5).x);
    EXPECT_FLOAT_EQ(T(0).transform().LocalPosition().y, LevelManager::BoardPosition(0, 5).y);

    EXPECT_EQ(assist().ExtraTubeRefusal(), "this level already has its extra tube");
    EXPECT_FALSE(scene->Find("Btn_ExtraTube")->GetComponent<engine::Button>()->interactable);
    Press("Btn_ExtraTube");
    EXPECT_EQ(lm().tubes.size(), 5u);
    EXPECT_EQ(PrefsUtils::Money(), 400);

    // The first hint is free, the next ones 150 coins each, as long as the money lasts.
    for (int pours = 0; !gm().IsWin(); ++pours) {
        ASSERT_LT(pours, 20);
        const int before = PrefsUtils::Money();
        if (pours >= 3) {
            ASSERT_NE(assist().HintRefusal(), "");
            EXPECT_FALSE(scene->Find("Btn_Hint")->GetComponent<engine::Button>()->interactable);
            auto j = assist().Current();
            ASSERT_TRUE(j && j->hint);
            Pour(j->hint->from, j->hint->to);
            continue;
        }
        ASSERT_TRUE(Press("Btn_Hint"));
        auto h = assist().ShownHint();
        ASSERT_TRUE(h) << pours;
        EXPECT_EQ(PrefsUtils::Money(), before - (pours == 0 ? 0 : 150));
        Pour(h->from, h->to);
    }
    coins.resize(3);  // then the win's coins
    EXPECT_EQ(coins, (std::vector<std::string>{"-300 tube", "-150 hint", "-150 hint"}));
}

TEST_F(Assist, WithoutCoinsOrAVideoTheExtraTubeIsRefused) {
    PrefsUtils::Money(299);
    Load(kOneFromStuck);
    EXPECT_FALSE(scene->Find("Btn_ExtraTube")->GetComponent<engine::Button>()->interactable);
    EXPECT_EQ(assist().ExtraTubeRefusal(), "fewer than 300 coins and no video is ready");
    Press("Btn_ExtraTube");
    EXPECT_EQ(lm().tubes.size(), 4u);
    EXPECT_EQ(PrefsUtils::Money(), 299);
}

TEST_F(Assist, ABoardBeyondTheBudgetGetsNoHintAndPaysNothing) {
    PrefsUtils::Money(500);
    BoardAssist::nodeBudget = 2;
    Load(kOneFromStuck);
    coins.clear();
    ASSERT_TRUE(Press("Btn_Hint"));
    EXPECT_FALSE(assist().ShownHint());
    EXPECT_TRUE(Active("NoHintNote"));
    EXPECT_TRUE(Logged("No hint for this board"));
    // Still the free one next time, and nothing paid; the note goes by itself.
    ASSERT_TRUE(Press("Btn_Hint"));
    EXPECT_EQ(PrefsUtils::Money(), 500);
    EXPECT_TRUE(coins.empty());
    Frames(60 * 3);
    EXPECT_FALSE(Active("NoHintNote"));
    // Nor is the board called stuck on an unfinished search.
    EXPECT_FALSE(assist().Stuck());
}

TEST_F(Assist, TheHintShowsItsTubesUntilTheNextTap) {
    Load(kOneFromStuck);
    const float y0 = T(0).transform().LocalPosition().y;
    ASSERT_TRUE(Press("Btn_Hint"));
    auto h = assist().ShownHint();
    ASSERT_TRUE(h);
    EXPECT_TRUE(Active("HintGlow"));
    EXPECT_TRUE(Active("HintHand"));
    EXPECT_GT(T(h->from).transform().LocalPosition().y, LevelManager::BoardPosition(h->from, 4).y);
    EXPECT_EQ(std::count(trace.begin(), trace.end(),
                         "hint " + std::to_string(h->from) + " " + std::to_string(h->to)),
              1);
    Tap(h->from);
    EXPECT_FALSE(assist().ShownHint());
    EXPECT_FALSE(Active("HintGlow"));
    EXPECT_TRUE(Lifted(h->from));
    EXPECT_FLOAT_EQ(T(h->from).transform().LocalPosition().y,
                    LevelManager::BoardPosition(h->from, 4).y + lm().up);
    (void)y0;
}

}  // namespace

namespace {

// With the local networks filling at once: the paid take-back and the extra tube for a video.
class AssistWithVideos : public Assist {
    void BeforeScene() override { testenv::TestEnv::UseAds(true); }

  protected:
    bool VideoReady() {
        return scene->TickUntil([&] { return refs.ads->isGift4Show(true); }, 60 * 10);
    }
};

TEST_F(AssistWithVideos, TheSixthUndoIsPaidByAVideo) {
    Load({{1, 1, 1, 0}, {1, 2, 2, 2}, {2, 0, 0, 0}, {0, 0, 0, 0}});
    for (int i = 0; i < 5; ++i) {
        Pour(2, 3);
        ASSERT_TRUE(Press("Btn_Undo")) << i;
    }
    Pour(2, 3);
    ASSERT_TRUE(VideoReady());
    EXPECT_TRUE(scene->Find("Btn_Undo")->GetComponent<engine::Button>()->interactable);
    ASSERT_TRUE(Press("Btn_Undo"));
    ASSERT_TRUE(scene->TickUntil([&] { return assist().History().used() == 6; }, 60 * 10));
    EXPECT_EQ(Colours(2), (std::vector<int32_t>{2, 0, 0, 0}));
    EXPECT_EQ(Colours(3), (std::vector<int32_t>{0, 0, 0, 0}));
    EXPECT_TRUE(coins.empty());
}

TEST_F(AssistWithVideos, WithoutCoinsTheExtraTubeComesForAVideo) {
    Load(kOneFromStuck);
    ASSERT_TRUE(VideoReady());
    ASSERT_TRUE(Press("Btn_ExtraTube"));
    ASSERT_TRUE(scene->TickUntil([&] { return lm().tubes.size() == 5u; }, 60 * 10));
    EXPECT_TRUE(assist().ExtraTubeUsed());
    EXPECT_TRUE(coins.empty());
}

// How a pour feels: one sound, a stream that lands on the target's liquid, a source that stays
// under the level title.
class PourFeel : public Assist {
  protected:
    // The world height the liquid shader draws a fill at.
    static float SurfaceY(Tube& t, float fill) {
        const auto& m = t.grassFill->material();
        const glm::mat4 model = t.grassFill->transform().LocalToWorldMatrix();
        return (model *
                glm::vec4(0.f, m.GetFloat("_LiquidBottom") + fill * m.GetFloat("_LiquidScale"), 0.f, 1.f))
            .y;
    }
};

TEST_F(PourFeel, OnePouringSoundAndTheBeadsLandOnTheTargetsLiquid) {
    struct Case {
        Board board;
        int from, to;
    } cases[] = {
        {{{1, 2, 2, 0}, {2, 0, 0, 0}, {0, 0, 0, 0}, {1, 0, 0, 0}}, 0, 1},  // same row, a run of two
        {{{3, 3, 0, 0}, {1, 1, 1, 1}, {2, 2, 2, 2}, {4, 4, 4, 4}, {5, 5, 5, 5}, {0, 0, 0, 0}, {3, 3, 0, 0}},
         0,
         5},  // into the back row's empty tube
    };
    for (const Case& c : cases) {
        Load(c.board, 5);
        const int before = Sounds("Pouring");
        const float start = SurfaceY(T(c.to), T(c.to).grassFill->material().GetFloat("_FillAmount"));
        Tap(c.from);
        Tap(c.to);
        float lowest = 1e9f;
        int frames = 0;
        while (lm().isMove() && frames++ < 600) {
            Frames(1);
            for (const auto& p : T(c.from).fx->Particles()) lowest = std::min(lowest, p.position.y);
        }
        EXPECT_EQ(Sounds("Pouring") - before, 1);
        // The beads reach the liquid as it stood at the start, and end there.
        EXPECT_GT(lowest, start - 0.15f);
        EXPECT_LT(lowest, start + 0.2f);
    }
}

TEST_F(PourFeel, TheLiftedTubeNeverFliesOverTheTitle) {
    Board b(16, std::vector<int32_t>(4, 0));
    b[0] = {1, 1, 1, 0};
    b[13] = {1, 0, 0, 0};
    for (int k = 1; k <= 11; ++k) b[k] = std::vector<int32_t>(4, k + 1);
    Load(b, 5);
    const float title = scene->Find("LevelTitle")->GetComponent<engine::Label>()->Rect().min.y;
    auto* box = T(0).GetComponent<engine::BoxCollider>();
    for (int to : {15, 14, 12}) {
        Tap(0);
        Tap(to);
        ASSERT_TRUE(lm().isMove());
        float highest = -1e9f;
        for (int frames = 0; lm().isMove() && frames < 600; ++frames) {
            Frames(1);
            const glm::vec3 half = box->size * 0.5f;
            for (int k = 0; k < 4; ++k) {
                const glm::vec3 corner =
                    box->center + glm::vec3(k & 1 ? half.x : -half.x, k & 2 ? half.y : -half.y, 0.f);
                const glm::vec3 w = T(0).transform().TransformPoint(corner);
                highest = std::max(highest, engine::Camera::main()->WorldToScreenPoint(w).y);
            }
        }
        EXPECT_LE(highest, title + 1.f) << "into tube " << to;
        // Back for the next case.
        ASSERT_TRUE(Press("Btn_Undo"));
    }
}

}  // namespace

namespace {

// The tutorial of new level 2 (the packaged level): an undo gives back its step and its hand.
TEST_F(Assist, AnUndoOnATutorialLevelGivesBackItsStepAndHand) {
    Enter(false, 2);
    scene->Find("Ingame")->SetActive(true);
    Frames(2);
    ASSERT_TRUE(lm().tutTap->activeSelf());
    const glm::vec3 handAtLoad = lm().tutTap->transform().Position();
    Pour(0, 2);  // the first scripted pour
    ASSERT_EQ(lm().stepTut, 2);
    ASSERT_NE(lm().tutTap->transform().Position(), handAtLoad);
    ASSERT_TRUE(Press("Btn_Undo"));
    EXPECT_EQ(lm().stepTut, 0);
    EXPECT_TRUE(lm().tutTap->activeSelf());
    EXPECT_EQ(lm().tutTap->transform().Position(), handAtLoad);
    // The tutorial runs again from its first pour.
    Pour(0, 2);
    EXPECT_EQ(lm().stepTut, 2);
    // No hints while the tutorial's hand shows the way.
    EXPECT_EQ(assist().HintRefusal(), "the tutorial's hand shows the way on this level");
}

}  // namespace
