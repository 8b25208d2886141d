// The room's screens as a player walks through them: the documented scripts of the decorate flow
// (claims followed quickly by other presses) run through the script runner with the trace on, and
// at no moment do two of the home view, the play screen, decorate mode and the preview show.
// Then the steps a trace cannot see: the touch camera under the preview, the Escape key on the
// buy panel.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/game_scene.h"
#include "app/script_runner.h"
#include "app/trace.h"
#include "common/script_session.h"
#include "decoration/room_fixture.h"
#include "decoration/room_view.h"
#include "platform/input.h"
#include "platform/touch_camera.h"
#include "puzzle/level_manager.h"
#include "shell/camera_transition.h"

namespace {
using roomtest::BgController;
using roomtest::PrefsUtils;

// The save a script starts from: its "# save: KEY=VALUE ..." line, saved integers by key.
void WriteScriptSave(const std::string& script) {
    std::istringstream in(script);
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("# save:", 0) != 0) continue;
        std::istringstream words(line.substr(7));
        for (std::string kv; words >> kv;) {
            const size_t eq = kv.find('=');
            ASSERT_NE(eq, std::string::npos) << kv;
            engine::Prefs::SetInt(kv.substr(0, eq), std::stoi(kv.substr(eq + 1)));
        }
        return;
    }
}

struct TraceLine {
    std::string time, text;
};

std::vector<TraceLine> RunDocScript(const std::string& name) {
    const std::string text = scripttest::DocScript(name);
    WriteScriptSave(text);
    std::vector<TraceLine> out;
    std::istringstream in(scripttest::RunScript(text, 120));
    for (std::string line; std::getline(in, line);) {
        const size_t sp = line.find(' ');
        if (line.rfind("t=", 0) == 0 && sp != std::string::npos)
            out.push_back({line.substr(0, sp), line.substr(sp + 1)});
    }
    return out;
}

std::string Joined(const std::vector<TraceLine>& lines) {
    std::string s;
    for (auto& l : lines) s += l.time + " " + l.text + "\n";
    return s;
}

bool Has(const std::vector<TraceLine>& lines, const std::string& text) {
    for (auto& l : lines)
        if (l.text == text) return true;
    return false;
}

struct FlowCase {
    const char* script;
    std::vector<const char*> expected;  // trace lines that must be there
    std::vector<const char*> absent;
};

class RoomFlowScript : public ::testing::TestWithParam<FlowCase> {
  protected:
    testenv::TestEnv env;
};

TEST_P(RoomFlowScript, EveryActionIsTakenAndOneScreenShowsAtATime) {
    const FlowCase& c = GetParam();
    const std::vector<TraceLine> lines = RunDocScript(c.script);
    ASSERT_FALSE(lines.empty());
    const std::string all = Joined(lines);
    // Every action of the script: "<action> ok".
    int actions = 0;
    for (auto& l : lines) {
        for (const char* verb : {"press ", "key ", "wait ", "tap ", "tube ", "solve"})
            if (l.text.rfind(verb, 0) == 0) {
                ++actions;
                EXPECT_TRUE(l.text.ends_with(" ok")) << l.text << " in\n" << all;
            }
    }
    EXPECT_GT(actions, 3);
    // The screens shown after each frame (the lines of one time stamp are one frame).
    const std::set<std::string> screens{"HomeView", "Ingame", "DecoMode", "DecoPreview"};
    std::set<std::string> shown;
    for (size_t i = 0; i < lines.size(); ++i) {
        const TraceLine& l = lines[i];
        for (const char* word : {"show ", "hide "}) {
            if (l.text.rfind(word, 0) != 0) continue;
            const std::string panel = l.text.substr(5);
            if (!screens.count(panel)) continue;
            if (word[0] == 's') {
                shown.insert(panel);
            } else {
                shown.erase(panel);
            }
        }
        if (i + 1 == lines.size() || lines[i + 1].time != l.time) {
            EXPECT_LE(shown.size(), 1u) << "two screens at " << l.time << " in\n" << all;
        }
    }
    for (const char* line : c.expected) EXPECT_TRUE(Has(lines, line)) << line << " in\n" << all;
    for (const char* line : c.absent) EXPECT_FALSE(Has(lines, line)) << line << " in\n" << all;
}

INSTANTIATE_TEST_SUITE_P(
    DecorateFlow, RoomFlowScript,
    ::testing::Values(
        // New mode before the preview's 1.5 s: the board loads, the preview never opens.
        FlowCase{"room_claim_then_play.txt", {"load new 6", "show Menu"}, {"show DecoPreview"}},
        // The preview closed at 1.6 s, then New mode: the close-up's end cuts no flight.
        FlowCase{"room_preview_then_play.txt", {"show DecoPreview", "load new 6", "show Menu"}, {}},
        // Decorate mode again before the preview's 1.5 s: no preview over it.
        FlowCase{"room_claim_then_room.txt", {"hide DecoMode", "load new 6"}, {"show DecoPreview"}},
        // A claim in the gift state: back to level 3, its close-up cuts no flight.
        FlowCase{"room_gift_state_claim.txt", {"load new 3", "show Menu"}, {}},
        // The preview after a close-up, closed by Escape; Escape closes decorate mode.
        FlowCase{
            "room_close_up_preview.txt", {"show DecoPreview", "hide DecoPreview", "load classic 1"}, {}}),
    [](const auto& info) {
        std::string n = info.param.script;
        std::string out;
        for (char ch : n.substr(0, n.find('.')))
            if (ch != '_') out += ch;
        return out;
    });

// ---- what the trace does not show ---------------------------------------------------------------

class RoomFlow : public roomtest::RoomTest {
    void Save() override {
        Place({0, 1});
        PrefsUtils::Money(5000, "test");
    }

  protected:
    decant::RoomView& View() { return *refs.roomView; }
    bool TouchOn() { return refs.cameraObject->GetComponent<engine::TouchCamera>()->enabled(); }
    void Escape() {
        scene->input().QueueKeyDown(engine::Key::Escape);
        Frames(1);
    }
};

TEST_F(RoomFlow, TheCloseUpsEndLeavesThePreviewAloneWithTheTouchCameraOff) {
    OpenDecorate();
    ASSERT_TRUE(Press("Btn_GridNext"));
    ASSERT_TRUE(Press("Btn_Cell5"));
    BuyAndClaim();
    EXPECT_EQ(View().state(), decant::RoomState::CloseUp);
    ASSERT_TRUE(Until([&] { return Obj("DecoPreview").activeSelf(); }, 2.f));
    Seconds(1.5f);  // past the close-up's end
    EXPECT_EQ(View().state(), decant::RoomState::Preview);
    EXPECT_FALSE(Obj("HomeView").activeSelf());
    EXPECT_FALSE(TouchOn()) << "the preview keeps the room camera still";
    Escape();
    EXPECT_EQ(View().state(), decant::RoomState::Home);
    EXPECT_TRUE(Obj("HomeView").activeSelf());
    EXPECT_FALSE(Obj("DecoPreview").activeSelf());
    EXPECT_TRUE(TouchOn());
}

TEST_F(RoomFlow, EscapeLeavesAPaidBuyPanelToItsClaim) {
    OpenDecorate();
    ASSERT_TRUE(Press("Btn_Decorate"));
    ASSERT_EQ(View().state(), decant::RoomState::BuyPanel);
    const int money = PrefsUtils::Money();
    Escape();
    EXPECT_TRUE(Obj("BuyPanel").activeSelf()) << "the coins are paid: only the claim closes it";
    EXPECT_EQ(PrefsUtils::Money(), money);
    ASSERT_TRUE(Until([&] { return Shown("Btn_Claim"); }, 1.f));
    ASSERT_TRUE(Press("Btn_Claim"));
    EXPECT_TRUE(BgController::IsPlaced(2));
}

TEST_F(RoomFlow, EscapeClosesABuyPanelThatHoldsNothingOwed) {
    OpenDecorate();
    ASSERT_TRUE(Press("Btn_Decorate"));
    // As if the purchase were settled elsewhere: nothing paid, no gift.
    engine::Prefs::SetInt(BgController::kPaidKey, 0);
    ASSERT_TRUE(Bg().NothingOwed());
    Escape();
    EXPECT_FALSE(Obj("BuyPanel").activeSelf());
    EXPECT_TRUE(Obj("DecoMode").activeSelf());
    EXPECT_EQ(View().state(), decant::RoomState::Decorate);
}

class GiftOffered : public roomtest::RoomTest {
    void BeforeBuild() override { PrefsUtils::Money(40, "test"); }
};

TEST_F(GiftOffered, EscapeNeitherClosesTheGiftNorLeavesTheBoardUnderIt) {
    ASSERT_TRUE(Press("Btn_NewMode"));
    ASSERT_TRUE(Until([&] { return !refs.levelManager->tubes.empty(); }, 3.f));
    testenv::TestEnv::AdsNow(true);
    // Skip is a video button: it takes the press once the video is ready.
    ASSERT_TRUE(Until([&] { return Btn("Btn_Skip").interactable; }, 3.f));
    ASSERT_TRUE(Press("Btn_Skip"));
    ASSERT_TRUE(Until([&] { return Shown("Btn_Claim"); }, 3.f));
    EXPECT_EQ(refs.roomView->state(), decant::RoomState::BuyPanel);
    EXPECT_FALSE(Obj("Ingame").activeSelf());
    scene->input().QueueKeyDown(engine::Key::Escape);
    Frames(1);
    EXPECT_TRUE(Obj("BuyPanel").activeSelf());
    ASSERT_TRUE(Press("Btn_Claim"));
    EXPECT_TRUE(Item(0).activeSelf());
}

}  // namespace

// ---- what the room shows ------------------------------------------------------------------------

TEST_F(RoomFlow, TheBalanceShowsWhereItIsSpentAndOwnedCellsShowATick) {
    auto amount = [&](const char* screen) {
        return Obj(screen).Find("CoinCounter/Amount")->GetComponent<engine::Label>()->text;
    };
    EXPECT_EQ(amount("HomeView"), "5000");
    OpenDecorate();
    EXPECT_EQ(amount("DecoMode"), "5000");
    for (int k : {0, 1, 2}) {
        auto& cell = Obj("Btn_Cell" + std::to_string(k));
        EXPECT_EQ(cell.Find("Tick")->activeSelf(), k < 2) << k;
        EXPECT_EQ(cell.Find("Price")->activeSelf(), k >= 2) << k;
    }
    PrefsUtils::Money(4640, "test");
    Frames(1);
    EXPECT_EQ(amount("DecoMode"), "4640");
}

class ShortOfCoins : public roomtest::RoomTest {
    void Save() override {
        Place({0, 1});
        PrefsUtils::Money(100, "test");
    }
};

TEST_F(ShortOfCoins, TheDecorateButtonLooksDisabledAndThePressIsRefused) {
    OpenDecorate();
    auto& decorate = Btn("Btn_Decorate");
    EXPECT_FALSE(decorate.interactable);
    EXPECT_EQ(Obj("Btn_Decorate").Find("Icon")->GetComponent<engine::Image>()->sprite, "bt_decorate_grey");
    testenv::TestEnv::AdsNow(true);
    EXPECT_TRUE(Until([&] { return Btn("Btn_WatchAdUpgrade").interactable; }, 3.f))
        << "the video offer stays pressable while a video is ready";
    // The video offer stays inside the screen.
    const auto rect = Btn("Btn_WatchAdUpgrade").Rect();
    EXPECT_LE(rect.max.x, float(scene->ScreenWidth()));
    EXPECT_GE(rect.min.x, 0.f);
}

class Locked : public roomtest::RoomTest {
    void BeforeBuild() override {}
};

TEST_F(Locked, TheRoomButtonSaysWhenItOpens) {
    EXPECT_FALSE(Btn("Btn_DecoMode").interactable);
    EXPECT_EQ(Obj("Btn_DecoMode").Find("Caption")->GetComponent<engine::Label>()->text, "Level 3");
    engine::Prefs::SetInt("Level", 3);
    Frames(1);
    EXPECT_EQ(Obj("Btn_DecoMode").Find("Caption")->GetComponent<engine::Label>()->text, "Room");
}
