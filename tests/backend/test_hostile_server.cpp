// The backend client against a server that misbehaves: a redirected POST arrives with its method
// and body or the event stays queued; a status of the wrong JSON type is an error, not a success;
// answers of megabytes do not pile up in the debug log.
#include <string>

#include "backend/log_event_api.h"
#include "backend/log_install_api.h"
#include "backend/log_queue.h"
#include "backend_fixture.h"

using backendtest::BackendTest;
using decant::LogEventApi;
using decant::LogInstallApi;
using decant::MyEventLog;
using testserver::Rule;

namespace {

class HostileServer : public BackendTest {
  protected:
    void SetUp() override {
        BackendTest::SetUp();
        LogEventApi::ResetForTests();
        LogInstallApi::ResetForTests();
    }
    void TearDown() override {
        LogEventApi::ResetForTests();
        LogInstallApi::ResetForTests();
        BackendTest::TearDown();
    }
    static std::string Stored() { return engine::Prefs::GetString("mem_data_log", ""); }
};

TEST_F(HostileServer, ARedirectedEventArrivesAsAPostWithItsBody) {
    for (int status : {301, 302, 303, 307, 308}) {
        SCOPED_TRACE(status);
        server.On("/event", {.status = status, .location = server.Url("/moved?from=event")});
        const size_t before = server.Hits().size();
        LogEventApi::Instance().logPlayLevel(4, 1);
        Frames(2);
        auto hits = server.Hits();
        ASSERT_EQ(hits.size() - before, 2u);
        const auto& moved = hits.back();
        EXPECT_EQ(moved.path, "/moved");
        EXPECT_EQ(moved.method, "POST");
        EXPECT_EQ(moved.body, LogEventApi::CommonParams());
        EXPECT_EQ(Stored(), "") << "delivered, so not queued";
    }
}

TEST_F(HostileServer, AStatusOfTheWrongTypeIsAnErrorNotAReport) {
    for (const char* status : {"true", "1.9", "1.0", "4294967297", "-4294967295", "\"1\"", "[1]"}) {
        SCOPED_TRACE(status);
        LogInstallApi::ResetForTests();
        engine::Prefs::SetInt("key_is_check_install", 0);
        engine::Log::Clear();
        server.On("/install", {.body = std::string("{\"status\":") + status + "}"});
        LogInstallApi::Instance().check();
        Frames(2);
        EXPECT_NE(engine::Prefs::GetInt("key_is_check_install", 0), 10);
        EXPECT_TRUE(LogHas("mysdk: api check install err=")) << "the decoder refused it";
        EXPECT_FALSE(LogHas("mysdk: api check install ok"));
    }
    // An integer still decodes, also one written with an exponent-free sign.
    LogInstallApi::ResetForTests();
    server.On("/install", {.body = "{\"status\":1}"});
    LogInstallApi::Instance().check();
    Frames(2);
    EXPECT_EQ(engine::Prefs::GetInt("key_is_check_install", 0), 10);
}

TEST_F(HostileServer, AnswersOfMegabytesDoNotPileUpInTheLog) {
    // Twenty queued events, each answered with a megabyte: every answer is logged, cut.
    std::vector<decant::LogOb> queued(
        20, decant::LogOb{
                .idlog = 1, .eventLog = MyEventLog::play_level, .param = {}, .data = "{}", .countTry = 1});
    engine::Prefs::SetString("mem_data_log", decant::FormatLogQueue(queued));
    const std::string big = "{\"status\":1,\"message\":\"" + std::string(1u << 20, 'x') + "\"}";
    server.On("/event", {.body = big});
    engine::Log::Clear();
    LogEventApi::Instance().initLog();
    LogEventApi::Instance().startLog();
    Frames(25);
    EXPECT_EQ(server.Hits().size(), 20u);
    EXPECT_EQ(Stored(), "");
    size_t bytes = 0;
    for (const std::string& line : engine::Log::Lines()) {
        bytes += line.size();
        EXPECT_LE(line.size(), engine::Log::kMaxLineBytes + 64);
    }
    EXPECT_LE(bytes, (1u << 20) + engine::Log::kMaxLineBytes + 64);
    EXPECT_EQ(bytes, engine::Log::HistoryBytes());
    EXPECT_TRUE(
        LogHas("(cut, " + std::to_string(big.size() + std::string("mysdk: apicontent=").size()) + " bytes)"));
}

TEST(LogBounds, ALongLineIsCutAtACharacterAndTheHistoryKeepsItsNewestLines) {
    engine::ScopedLogSilence quiet;
    engine::Log::Clear();
    // A three-byte character across the cut point is kept whole or not at all.
    std::string line(engine::Log::kMaxLineBytes - 1, 'a');
    line += "\xE2\x82\xAC";  // the euro sign
    line += std::string(100, 'b');
    engine::Log::Info(line);
    const std::string kept = engine::Log::Lines().back();
    EXPECT_EQ(kept, std::string(engine::Log::kMaxLineBytes - 1, 'a') + "... (cut, " +
                        std::to_string(line.size()) + " bytes)");
    for (int i = 0; i < 2000; ++i) engine::Log::Info(std::string(3000, 'c') + std::to_string(i));
    auto lines = engine::Log::Lines();
    EXPECT_LE(engine::Log::HistoryBytes(), 1u << 20);
    EXPECT_EQ(lines.back(), std::string(3000, 'c') + "1999");
    engine::Log::Clear();
}

}  // namespace
