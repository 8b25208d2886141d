// Purchases stopped half-way: a forked child plays one purchase or reward through the buttons of the
// real game on a file store and is killed (SIGKILL) right after its Nth durable write, for every N
// in turn. After each kill the save must hold the whole change or none of it: the ownership keys
// match their counters, exactly one skin is in use and named, "Decoration" follows the records;
// after the start-up repair (which refunds an unclaimed room payment) the coins plus what the
// owned things cost equal the starting coins plus a prefix of what the uninterrupted run earned.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <numeric>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/game_scene.h"
#include "common/test_env.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/scene.h"
#include "platform/ui.h"
#include "puzzle/game_manager.h"
#include "puzzle/level_manager.h"
#include "save/economy.h"
#include "save/prefs_utils.h"

namespace fs = std::filesystem;
using decant::PrefsUtils;
namespace economy = decant::economy;

namespace {

constexpr int kStartMoney = 8000;

// The game as a player drives it, in the child.
struct Player {
    engine::Scene& scene;
    decant::GameSceneRefs& refs;
    bool Tick(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60.f + 0.5f); ++i) scene.Tick(1.f / 60.f);
        return true;
    }
    bool Until(const std::function<bool()>& cond, float seconds = 10.f) {
        return scene.TickUntil(cond, static_cast<int>(seconds * 60.f), 1.f / 60.f);
    }
    bool Shown(const char* name) { return scene.ui().ButtonPoint(name).has_value(); }
    bool Press(const char* name) {
        if (!Until([&] { return Shown(name); }, 5.f)) return false;
        auto p = scene.ui().ButtonPoint(name);
        scene.input().QueuePointerDown(*p);
        scene.Tick(1.f / 60.f);
        scene.input().QueuePointerUp(*p);
        scene.Tick(1.f / 60.f);
        return true;
    }
    bool Active(const char* name) {
        engine::GameObject* o = scene.Find(name);
        return o && o->activeInHierarchy();
    }
    bool Board() {
        return Press("Btn_NewMode") && Until([&] {
                   return refs.levelManager && !refs.levelManager->tubes.empty() && refs.gameManager &&
                          !refs.gameManager->IsWait();
               });
    }
    // The board reports the win; the win panel's Next opens the chest screen.
    bool WinAndNext() {
        refs.gameManager->OnWin();
        return Press("Btn_Next") && Tick(1.2f);
    }
};

struct Scenario {
    const char* name;
    std::function<void()> seed;                                 // the save before the game starts
    std::function<bool(Player&)> before;                        // up to the purchase, not counted
    std::function<bool(Player&)> purchase;                      // its writes are the ones stopped after
    std::function<bool(const economy::SavedValues&)> finished;  // the whole run's result
};

std::vector<Scenario> Scenarios() {
    auto common = [] {
        engine::Prefs::SetInt("Money", kStartMoney);
        engine::Prefs::SetInt("Level", 5);
        PrefsUtils::CurrentLevel2(5);
    };
    auto placeGifts = [] {
        for (int i : {0, 1}) engine::Prefs::SetInt(economy::UnlockKey(i), i);
        PrefsUtils::LastDecoration(1);
        PrefsUtils::Free(3);
    };
    return {
        {"ShopUnlocksAndSkinChoice", [=] { common(); },
         [](Player& p) { return p.Board() && p.Press("Btn_Shop"); },
         [](Player& p) {
             // Two unlocks (3000, then 3750), then skin 1 put back in use by its cell.
             return p.Press("Btn_ShopRandom") && p.Tick(3.f) && p.Press("Btn_ShopRandom") && p.Tick(3.f) &&
                    p.Press("ShopCell_0") && p.Tick(0.2f);
         },
         [](const economy::SavedValues& v) {
             return v.Get("CountGetTubeRandom", 0) == 2 && v.Get("CurrentTubeId", 0) == 1 &&
                    v.Get("Money", 0) == kStartMoney - 3000 - 3750;
         }},
        {"RoomBuyAndClaim",
         [=] {
             common();
             placeGifts();
         },
         [](Player& p) { return p.Press("Btn_DecoMode") && p.Tick(0.2f); },
         [](Player& p) { return p.Press("Btn_Decorate") && p.Press("Btn_Claim") && p.Tick(2.f); },
         [](const economy::SavedValues& v) {
             return economy::RecordedCount(v) == 3 && v.Get("Money", 0) < kStartMoney;
         }},
        {"GiftClaim",
         [] {
             engine::Prefs::SetInt("Money", kStartMoney);  // level 1, no gift yet
         },
         [](Player& p) { return p.Board(); },
         [](Player& p) {
             return p.WinAndNext() && p.Press("Btn_ChestNext") && p.Press("Btn_Claim") && p.Tick(3.f);
         },
         [](const economy::SavedValues& v) { return economy::Recorded(v, 0) && v.Get("free", 0) == 1; }},
        {"ChestPrizes",
         [=] {
             common();
             placeGifts();
             PrefsUtils::Exp(96);
         },
         [](Player& p) { return p.Board(); },
         [](Player& p) {
             if (!p.WinAndNext() || !p.Until([&] { return p.Active("KeyChests"); }, 5.f)) return false;
             p.Tick(1.5f);
             return p.Press("Chest_0") && p.Tick(0.8f) && p.Press("Chest_4") && p.Tick(0.8f) &&
                    p.Press("Chest_8") && p.Tick(0.8f);
         },
         [](const economy::SavedValues& v) {
             return v.Get("Exp", -1) == 0 && v.Get("Money", 0) > kStartMoney;
         }},
    };
}

// Runs the scenario in a child on the store in dir; the child ends itself (SIGKILL) right after
// the killAfter-th durable write of the purchase (0: never). Coin changes the child saw saved are
// appended to dir/book; the number of the purchase's writes to dir/writes. Returns the wait status.
int RunChild(const Scenario& s, const fs::path& dir, int killAfter) {
    const pid_t pid = fork();
    if (pid == 0) {
        int code = 1;
        {
            // Left standing: the child ends with _exit, and the analytics writer thread its
            // destructor would wait for may be one the parent started, absent in the child.
            new testenv::TestEnv;
            engine::Prefs::Install(engine::OpenPrefStore(dir.string()));
            int writes = 0;
            bool counting = false;
            engine::SetAfterCommitHook([&] {
                if (counting && ++writes == killAfter) raise(SIGKILL);
            });
            std::ofstream book(dir / "book", std::ios::app);
            engine::ScopedConnection<int, std::string_view> listen(
                PrefsUtils::onMoneyChanged, [&](int delta, std::string_view) { book << delta << std::endl; });
            {
                engine::Scene scene;
                decant::GameSceneRefs refs;
                decant::BuildGameScene(scene, refs);
                Player p{scene, refs};
                p.Tick(0.1f);
                if (s.before(p)) {
                    counting = true;
                    if (s.purchase(p)) code = 0;
                    counting = false;
                }
            }
            listen.reset();
            engine::SetAfterCommitHook(nullptr);
            engine::Prefs::Install(nullptr);
            std::ofstream(dir / "writes") << writes;
        }
        _exit(code);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return status;
}

// What the owned things cost: the shop's unlocks by their counters, the priced room items.
long long Spent(const economy::SavedValues& v) {
    long long spent = 0;
    for (const char* counter : {"CountGetTubeRandom", "CountGetDecoRandom"})
        for (int j = 0; j < v.Get(counter, 0); ++j) spent += 3000 + 750 * j;
    for (int i = 2; i < economy::kItemCount; ++i)
        if (economy::Recorded(v, i)) spent += economy::DecoPrice(v, i);
    return spent;
}

// The broken invariants of the saved values as a kill left them ("" when none).
std::string Broken(const economy::SavedValues& v) {
    std::string out;
    int inUse = 0, skins = 0;
    for (int id = 1; id <= 9; ++id) {
        const int st = v.Get("Tube_" + std::to_string(id), 0);
        inUse += st == 2;
        if (id != 1 && id != 3 && id <= 6) skins += st >= 1;
    }
    if (inUse != 1) out += " skins in use: " + std::to_string(inUse) + ";";
    if (v.Get("Tube_" + std::to_string(v.Get("CurrentTubeId", 1)), 0) != 2)
        out += " CurrentTubeId names a skin not in use;";
    if (v.Get("CountGetTubeRandom", 0) != skins) out += " tube counter is not the skins unlocked;";
    int badges = 0;
    for (int id = 2; id <= 9; ++id) badges += v.Get("Deco_" + std::to_string(id), 0) == 1;
    if (v.Get("CountGetDecoRandom", 0) > badges) out += " badge counter past the badges owned;";
    if (v.Get("Decoration", -1) != economy::RecordedCount(v) - 1) out += " Decoration is not records - 1;";
    return out;
}

economy::SavedValues Snapshot(const fs::path& dir, bool repair, std::vector<std::string>* warnings) {
    testenv::TestEnv env;
    engine::Prefs::Install(engine::OpenPrefStore(dir.string()));
    if (repair) {
        engine::Log::Clear();
        PrefsUtils::RepairEconomy();
        for (const auto& l : engine::Log::Lines())
            if (l.find("PrefsUtils: ") != std::string::npos) warnings->push_back(l);
    }
    economy::SavedValues::Map m;
    for (const char* k : {"Money", "CountGetTubeRandom", "CountGetDecoRandom", "CurrentTubeId", "Decoration",
                          "Price", "deco_paid", "free", "Exp"})
        if (engine::Prefs::HasKey(k)) m[k] = engine::Prefs::GetInt(k);
    for (int id = 1; id <= 9; ++id)
        for (const std::string& k : {"Tube_" + std::to_string(id), "Deco_" + std::to_string(id)})
            if (engine::Prefs::HasKey(k)) m[k] = engine::Prefs::GetInt(k);
    for (int i = 0; i < economy::kItemCount; ++i)
        if (engine::Prefs::HasKey(economy::UnlockKey(i)))
            m[economy::UnlockKey(i)] = engine::Prefs::GetInt(economy::UnlockKey(i));
    engine::Prefs::Install(nullptr);
    return economy::SavedValues::Of(std::move(m));
}

class PurchaseKills : public ::testing::TestWithParam<int> {};

TEST_P(PurchaseKills, LeaveTheSaveBeforeOrAfterTheWholeChange) {
    const Scenario s = Scenarios()[static_cast<size_t>(GetParam())];
    engine::ScopedLogSilence quiet;
    const fs::path root =
        fs::temp_directory_path() / ("decant-kills-" + std::to_string(getpid()) + "-" + s.name);
    auto fresh = [&](const fs::path& dir) {
        fs::remove_all(dir);
        fs::create_directories(dir);
        testenv::TestEnv env;
        engine::Prefs::Install(engine::OpenPrefStore(dir.string()));
        s.seed();
        engine::Prefs::Install(nullptr);
    };

    // The uninterrupted run: how many writes the purchase makes and what it earns, in order.
    const fs::path whole = root / "whole";
    fresh(whole);
    const int status = RunChild(s, whole, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the purchase did not go through";
    int writes = 0;
    std::ifstream(whole / "writes") >> writes;
    ASSERT_GT(writes, 0);
    RecordProperty("durable_writes", writes);
    std::vector<long long> book;
    {
        std::ifstream in(whole / "book");
        for (long long d; in >> d;) book.push_back(d);
    }
    const auto done = Snapshot(whole, false, nullptr);
    EXPECT_EQ(Broken(done), "");
    EXPECT_TRUE(s.finished(done)) << "the purchase did not do what it should";

    for (int n = 1; n <= writes; ++n) {
        SCOPED_TRACE("killed after write " + std::to_string(n) + " of " + std::to_string(writes));
        const fs::path dir = root / std::to_string(n);
        fresh(dir);
        const int st = RunChild(s, dir, n);
        ASSERT_TRUE(WIFSIGNALED(st) && WTERMSIG(st) == SIGKILL) << "status " << st;
        EXPECT_EQ(Broken(Snapshot(dir, false, nullptr)), "") << "as the kill left it";
        std::vector<std::string> warnings;
        const auto after = Snapshot(dir, true, &warnings);
        for (const auto& w : warnings)
            EXPECT_NE(w.find("refunding"), std::string::npos) << "the repair had to mend: " << w;
        // Money + what was bought = the start + what the run had earned up to some point.
        const long long value = after.Get("Money", 0) + Spent(after) - kStartMoney;
        long long earned = 0;
        bool matches = value == 0;
        for (long long d : book) {
            if (d > 0) earned += d;
            matches = matches || value == earned;
        }
        EXPECT_TRUE(matches) << "coins + cost of what is owned - start = " << value;
        EXPECT_EQ(after.Get(economy::kPaidKey, 0), 0);
        fs::remove_all(dir);
    }
    fs::remove_all(root);
}

INSTANTIATE_TEST_SUITE_P(Purchases, PurchaseKills, ::testing::Range(0, 4), [](const auto& info) {
    return std::string(Scenarios()[static_cast<size_t>(info.param)].name);
});

}  // namespace
