// The event log against a real server: what each event sends, the persisted queue of failed events
// (order, bound, tries, the stored text) and how the queue drains.
#include <string>
#include <vector>

#include "backend/log_event_api.h"
#include "backend/log_queue.h"
#include "backend_fixture.h"

using backendtest::BackendTest;
using decant::LogEventApi;
using decant::LogOb;
using decant::MyEventLog;

namespace {

// Drives the event log singleton against the fixture's local server and looks at an event in three
// places: the requests the server recorded, the in-memory listLogEvent and the text stored under
// mem_data_log. Answers are handled as frames run, so the tests call Frames before they look. A
// failed event joins the queue and the stored text follows it; initLog reads that text back and
// startLog sends the entries one by one. Tests that begin with a stored queue therefore write the
// text first, then call initLog, then startLog.
class EventLog : public BackendTest {
  protected:
    LogEventApi& api() { return LogEventApi::Instance(); }
    // A key that was never written and a queue that has drained both read as an empty string.
    std::string Stored() const { return engine::Prefs::GetString("mem_data_log", ""); }
    // The event name and its parameters come in together as rest, so comparing the whole target
    // also fixes the order of the parameters.
    std::string EventUrl(const std::string& rest) const {
        return "/event?deviceid=" + DeviceId() + "&eventname=" + rest;
    }
    // The 500 answer stays until a test sets another rule for the same prefix, which replaces this
    // one.
    void Failing() { server.On("/event", {.status = 500, .body = "down"}); }
};

// Some arguments choose the event instead of being sent: the second one of logBuyItem picks
// buy_skin (0) or buy_gun (1), and only buy_gun carries the gunsku. logLoseLevel(7, 2) is expected
// to send typelevel=0, not 2. The braces in {nameitemid} are part of the parameter name as it is
// sent.
TEST_F(EventLog, EachCallSendsItsEventAndParameters) {
    struct Case {
        std::function<void(LogEventApi&)> call;
        std::string rest;
    };
    const std::vector<Case> cases = {
        {[](LogEventApi& a) { a.logPlayLevel(4, 1); }, "play_level&level=4&typelevel=1"},
        {[](LogEventApi& a) { a.logWinLevel(5, 2); }, "win_level&level=5&typelevel=2"},
        {[](LogEventApi& a) { a.logLoseLevel(7, 2); }, "lose_level&level=7&typelevel=0"},
        {[](LogEventApi& a) { a.logDeathLevel(9); }, "death_level&level=9"},
        {[](LogEventApi& a) { a.logAttack(true); }, "attack_win"},
        {[](LogEventApi& a) { a.logAttack(false); }, "attack_lose"},
        {[](LogEventApi& a) { a.logBuyItem(3, 0, "abc"); }, "buy_skin&{nameitemid}=3"},
        {[](LogEventApi& a) { a.logBuyItem(3, 1, "gun1"); }, "buy_gun&{nameitemid}=3&gunsku=gun1"},
        {[](LogEventApi& a) { a.logBuildTower(4, 2); }, "build_tower&towerid=4&towerlevel=2"},
        {[](LogEventApi& a) { a.logRepairTower(6, 1); }, "repair_tower&towerid=6&towerlevel=1"},
        {[](LogEventApi& a) { a.logUpgrade(0, 2); }, "upgrade_atk&level=2"},
        {[](LogEventApi& a) { a.logUpgrade(1, 3); }, "upgrade_def&level=3"},
        {[](LogEventApi& a) { a.logUpgrade(5, 4); }, "upgrade_money&level=4"},
    };
    for (const Case& c : cases) {
        c.call(api());
        // One frame for each call, so the last recorded hit belongs to this case and not to the
        // one before.
        Frames(1);
        ASSERT_FALSE(server.Hits().empty());
        EXPECT_EQ(server.Hits().back().target, EventUrl(c.rest));
        EXPECT_EQ(server.Hits().back().method, "POST");
    }
    EXPECT_TRUE(api().listLogEvent.empty());
}

// The body is compared as one string, so the order of the keys counts as well as the values.
// u_coin is the sum of the two spending counters, 40 + 2 = 42. The two levels left unset are sent
// as 1, and the unset counters as 0.
TEST_F(EventLog, TheBodyIsTheCommonCountersInTheirOrder) {
    engine::Prefs::SetInt("ATK_Level", 3);
    engine::Prefs::SetInt("Current_Coin_Player", 250);
    engine::Prefs::SetInt("analy_pr_spendMoneyBuySkin", 40);
    engine::Prefs::SetInt("analy_pr_spendMoneyOther", 2);
    engine::Prefs::SetInt("analy_pr_countShowAdsGift", 6);
    engine::Prefs::SetInt("analy_pr_countGiftUpgrade", 1);
    api().logDeathLevel(1);
    Frames(1);
    EXPECT_EQ(
        server.Hits().back().body,
        "{\"country\":\"\",\"powerlevel\":3,\"moneylevel\":1,\"armorlevel\":1,\"c_coin\":250,\"u_coin\":42,"
        "\"g_coin\":0,\"total_ads_full\":0,\"total_ads_gift\":6,\"count_level_lose\":0,"
        "\"count_battle_lose\":0,\"count_gift_get_money_endgame\":0,\"count_gift_get_key\":0,"
        "\"count_gift_get_box\":0,\"count_gift_get_money_inskin\":0,\"count_gift_upgrade\":1}");
}

// A stored entry is the idlog, the event name, the number of tries, then p: with the parameters
// and d: with the body; a semicolon separates entries. The first failed send already counts as a
// try, hence the 1 after each name.
TEST_F(EventLog, FailedEventsAreQueuedInTheOrderMadeAndStored) {
    Failing();
    api().logPlayLevel(1, 1);
    api().logWinLevel(2, 1);
    api().logDeathLevel(3);
    Frames(2);
    ASSERT_EQ(api().listLogEvent.size(), 3u);
    for (const LogOb& log : api().listLogEvent) EXPECT_EQ(log.countTry, 1);
    // Built after the events, yet equal to the body each of them stored, because the test changes
    // no counter in between.
    const std::string body = LogEventApi::CommonParams();
    EXPECT_EQ(Stored(), "1,play_level,1,p:level=1&typelevel=1,d:" + body +
                            ";1,win_level,1,p:level=2&typelevel=1,d:" + body +
                            ";1,death_level,1,p:level=3,d:" + body);
}

// Levels 1 to 101 fail in turn and the queue holds 100, so level 1 is gone, level 2 is at the
// front and level 101 at the back.
TEST_F(EventLog, TheHundredAndFirstFailureDropsTheOldest) {
    Failing();
    for (int level = 1; level <= 101; ++level) api().logDeathLevel(level);
    Frames(2);
    ASSERT_EQ(api().listLogEvent.size(), LogEventApi::kMaxQueue);
    EXPECT_EQ(api().listLogEvent.front().param[0].second, "2");
    EXPECT_EQ(api().listLogEvent.back().param[0].second, "101");
    EXPECT_EQ(decant::ParseLogQueue(Stored()).entries.size(), 100u);
}

// Of the five entries, "garbage" and the unknown name nosuch are the two unreadable ones.
// WIN_LEVEL is readable but has 5 tries, so it is left out without being counted there. The last
// entry has neither p: nor d: and still loads.
TEST_F(EventLog, LoadingKeepsEntriesTriedAtMostFourTimes) {
    engine::Prefs::SetString("mem_data_log",
                             "garbage;1,play_level,4,p:level=1,d:{\"a\":1};1,WIN_LEVEL,5,d:{};1,nosuch,1;"
                             "1,death_level,0");
    api().initLog();
    ASSERT_EQ(api().listLogEvent.size(), 2u);
    EXPECT_EQ(api().listLogEvent[0].eventLog, MyEventLog::play_level);
    EXPECT_EQ(api().listLogEvent[0].countTry, 4);
    EXPECT_EQ(api().listLogEvent[1].eventLog, MyEventLog::death_level);
    EXPECT_TRUE(LogHas("2 stored entries unreadable"));
}

// The body of odd contains each separator of the stored format and even a piece that looks like
// the start of a win_level entry. Odd stands both before another entry and at the end of the text,
// so the end of its body must be found in either position.
TEST_F(EventLog, AnEntryWhoseBodyHoldsSeparatorsReadsBackWhole) {
    LogOb odd{.idlog = 1,
              .eventLog = MyEventLog::buy_skin,
              .param = {{"{nameitemid}", "3"}, {"gunsku", "x-1"}},
              .data = "{\"country\":\"a,b&c=d;e\",\"list\":[1,2];1,win_level,1 is text, not an entry}",
              .countTry = 2};
    LogOb plain{.idlog = 1, .eventLog = MyEventLog::win_level, .param = {}, .data = "", .countTry = 1};
    auto parsed = decant::ParseLogQueue(decant::FormatLogQueue({odd, plain, odd}));
    ASSERT_EQ(parsed.entries.size(), 3u);
    EXPECT_EQ(parsed.dropped, 0);
    for (int i : {0, 2}) {
        EXPECT_EQ(parsed.entries[i].data, odd.data);
        EXPECT_EQ(parsed.entries[i].param, odd.param);
        EXPECT_EQ(parsed.entries[i].countTry, 2);
    }
    EXPECT_EQ(parsed.entries[1].eventLog, MyEventLog::win_level);
    EXPECT_TRUE(parsed.entries[1].param.empty());
    EXPECT_TRUE(parsed.entries[1].data.empty());
}

TEST_F(EventLog, TheQueueDrainsOneRequestAfterAnother) {
    engine::Prefs::SetString("mem_data_log",
                             "1,play_level,1,p:level=1,d:{\"q\":1};1,win_level,2,p:level=2,d:{\"q\":2}");
    api().initLog();
    api().startLog();
    api().startLog();  // one queued event on its way at a time
    EXPECT_EQ(engine::Http::InFlight(), 1u);
    // Each answer sends the next entry in the frame it arrives.
    Frames(1);
    EXPECT_EQ(api().listLogEvent.size(), 1u);
    EXPECT_EQ(engine::Http::InFlight(), 1u);
    Frames(1);
    EXPECT_TRUE(api().listLogEvent.empty());
    auto hits = server.Hits();
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].target, EventUrl("play_level&level=1"));
    // The stored body is sent as it was saved, not built again from the current counters.
    EXPECT_EQ(hits[0].body, "{\"q\":1}");
    EXPECT_EQ(hits[1].target, EventUrl("win_level&level=2"));
    EXPECT_EQ(hits[1].body, "{\"q\":2}");
    Frames(2);
    EXPECT_EQ(server.Hits().size(), 2u);
    EXPECT_TRUE(api().listLogEvent.empty());
    EXPECT_EQ(Stored(), "");
}

// The try count goes from 2 to 3 and the entry waits, however many frames pass.
TEST_F(EventLog, AQueuedEventThatFailsAgainCountsTheTryAndWaits) {
    Failing();
    engine::Prefs::SetString("mem_data_log", "1,play_level,2,d:{}");
    api().initLog();
    api().startLog();
    Frames(3);
    EXPECT_EQ(server.Hits().size(), 1u) << "not retried in this run by itself";
    EXPECT_EQ(Stored(), "1,play_level,3,d:{}");

    // A later success sends it again.
    server.On("/event", {});
    api().logAttack(true);
    Frames(3);
    // One failed send, the attack event and the resent play_level make three.
    EXPECT_EQ(server.Hits().size(), 3u);
    EXPECT_EQ(Stored(), "");
}

}  // namespace
