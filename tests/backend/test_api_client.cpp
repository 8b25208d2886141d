// The backend client: how an answer becomes a callback, OnError or Process; empty settings; the
// request shapes of the endpoints; the push-token registration.
#include <optional>
#include <string>
#include <vector>

#include "backend/api_endpoints.h"
#include "backend/base_api.h"
#include "backend/fir_helper.h"
#include "backend_fixture.h"

using backendtest::BackendTest;
using decant::ApiManager;
using decant::ApiResultOb;
using testserver::Rule;

namespace {

// An endpoint that records what reaches it, in order.
class Probe : public decant::SingleTonApi<Probe, ApiResultOb> {
  public:
    // The overrides below and the request callback in Get all append to this one list, which is
    // what lets the tests check their relative order.
    std::vector<std::string> calls;

  protected:
    void OnError(const std::string& e) override { calls.push_back("error:" + e); }
    void Process(const ApiResultOb& r) override {
        // Status and message are joined into one string, so a decoded status of 1 with message
        // "hi" reads "process:1:hi".
        calls.push_back("process:" + std::to_string(r.status) + ":" + r.message);
    }
};

class ApiClient : public BackendTest {
  protected:
    void TearDown() override {
        // The probe is a singleton that would otherwise outlive the test. It is reset first, while
        // the scene and its manager still exist.
        Probe::ResetForTests();
        BackendTest::TearDown();
    }
    // Sends one GET through the probe and returns everything that reached it, so a test can check
    // both the outcome and the order.
    std::vector<std::string> Get(const std::string& path) {
        Probe& p = Probe::Instance();
        // The instance is shared by successive calls within a test, so entries from the last
        // request have to go first.
        p.calls.clear();
        p.GetRequest(server.Url(path),
                     [&p](bool ok) { p.calls.push_back(ok ? "result:ok" : "result:failed"); });
        // One frame has to be enough for the answer to arrive and its callbacks to run, since the
        // list is returned right after.
        Frames(1);
        return p.calls;
    }
};

TEST_F(ApiClient, ANotFoundAnswerCallsBackOnceWithTheErrorThenOnError) {
    // The body alone would decode as a success, so only the HTTP status can cause the failure.
    server.On("/missing", {.status = 404, .body = "{\"status\":1}"});
    std::vector<std::pair<bool, std::string>> results;
    manager->getRequest(server.Url("/missing"), [&](bool ok, const std::string& text) {
        results.push_back({ok, text});
    });
    // More frames than one answer needs, so that a second callback would show up in the count
    // below.
    Frames(3);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_FALSE(results[0].first);
    EXPECT_NE(results[0].second.find("404"), std::string::npos) << results[0].second;
    EXPECT_TRUE(LogHas(results[0].second + "=" + results[0].second));

    auto calls = Get("/missing");
    // Exactly two entries, the error and then the failed result, so Process did not run.
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].rfind("error:", 0), 0u) << calls[0];
    EXPECT_EQ(calls[1], "result:failed");
}

TEST_F(ApiClient, OnlyABodyThatDecodesReachesProcess) {
    struct Case {
        const char* body;
        const char* first;
    };
    // A wrong type for a known field is an error, but a missing field takes its default and an
    // unknown one is ignored: "{}" gives "process:0:" and the "extra" array does no harm.
    for (const Case& c : {Case{"", "error:"}, Case{"not json", "error:"}, Case{"[1,2]", "error:"},
                          Case{"{\"status\":\"one\"}", "error:"}, Case{"{}", "process:0:"},
                          Case{"{\"status\":1,\"message\":\"hi\",\"extra\":[5]}", "process:1:hi"}}) {
        server.On("/answer", {.status = 200, .body = c.body});
        auto calls = Get("/answer");
        ASSERT_EQ(calls.size(), 2u) << c.body;
        EXPECT_EQ(calls[0].substr(0, std::string(c.first).size()), c.first) << c.body << " -> " << calls[0];
        // The callback reports the transfer, not the decoding, so it is true even for the bodies
        // that ended in OnError.
        EXPECT_EQ(calls[1], "result:ok") << "the request itself succeeded: " << c.body;
    }
    EXPECT_TRUE(LogHas("mysdk: api get request=" + server.Url("/answer")));
    EXPECT_TRUE(LogHas("mysdk: api get complete!"));
    EXPECT_TRUE(LogHas("mysdk: api get content={\"status\":1,\"message\":\"hi\""));
}

TEST_F(ApiClient, WithEmptySettingsNothingIsSentAndTheErrorPathRuns) {
    // Clears the addresses and paths that SetUp filled in, so this has to come before the
    // requests.
    ApiManager::ResetSettings();
    // Seeded with a value so that an empty result at the end proves the callback ran. Had it never
    // been called, the 7 would still be there.
    std::optional<ApiResultOb> got = ApiResultOb{.message = "untouched", .status = 7};
    // Passes no callback, so the failure path is also run with nobody to tell.
    decant::CheckTowerInfoApi::Instance().Check("u1", nullptr);
    decant::UpdatePlayerApi::Instance().submit("u1", "{}", 1, 2, 3, 4, 5, "n",
                                               [&](std::optional<ApiResultOb> r) { got = r; });
    Frames(2);
    EXPECT_FALSE(got.has_value()) << "the caller hears of the failure with an empty result";
    EXPECT_TRUE(LogHas("mysdk: api log err="));
    EXPECT_TRUE(server.Hits().empty());
}

TEST_F(ApiClient, LoginSendsTheIdPartOnlyForKnownTypes) {
    // Login takes its gcm parameter from this saved setting, not from an argument.
    engine::Prefs::SetString("get_gcm_id", "tok");
    struct Case {
        int type;
        std::string part;
    };
    // Types 1 to 3 each have their own parameter name for the id. The values on either side, 0 and
    // 4, leave the id out and still send the login.
    for (const Case& c : {Case{0, ""}, Case{1, "&googleid=U7"}, Case{2, "&gamecenterid=U7"},
                          Case{3, "&fbid=U7"}, Case{4, ""}}) {
        std::optional<decant::LoginResultOb> got;
        server.On("/login",
                  {.body = "{\"status\":1,\"currentcoin\":40,\"playerbuilding\":[{\"id\":2,\"level\":3}]}"});
        decant::LoginApi::Instance().login(c.type, "U7", "Ann B&c",
                                           [&](std::optional<decant::LoginResultOb> r) { got = r; });
        Frames(1);
        // Hits pile up over the rounds, so the last one belongs to this case. The whole target is
        // compared, including parameter order, and the ampersand in the name must be escaped or it
        // would start a new parameter.
        EXPECT_EQ(server.Hits().back().target, "/login?platform=ANDROID&deviceid=" + DeviceId() + c.part +
                                                   "&username=Ann%20B%26c&gcm=tok");
        ASSERT_TRUE(got.has_value());
        EXPECT_EQ(got->currentcoin, 40);
        ASSERT_EQ(got->playerbuilding.size(), 1u);
        EXPECT_EQ(got->playerbuilding[0].level, 3);
    }
}

TEST_F(ApiClient, FormAndJsonPostsCarryTheirBodies) {
    // The type of the body picks the overload: a string goes out as a form, a byte vector as JSON.
    manager->postRequest(server.Url("/form"), std::string("a=1&b=2"), nullptr);
    manager->postRequest(server.Url("/json"), std::vector<uint8_t>{'{', '}'}, nullptr);
    Frames(1);
    auto hits = server.Hits();
    ASSERT_EQ(hits.size(), 2u);
    // Each hit is judged by its path, so the two posts may arrive in either order.
    for (auto& h : hits) {
        EXPECT_EQ(h.method, "POST");
        EXPECT_EQ(h.body, h.path == "/form" ? "a=1&b=2" : "{}");
        EXPECT_EQ(h.contentType,
                  h.path == "/form" ? "application/x-www-form-urlencoded" : "application/json");
    }
    EXPECT_TRUE(LogHas("mysdk: api Form upload complete!"));
}

TEST_F(ApiClient, APushTokenIsRegisteredFiveSecondsLaterAndNeverLogged) {
    const std::string token = "push-secret-93ab";
    decant::FIRhelper::OnTokenReceived(token);
    Frames(1);
    EXPECT_EQ(engine::Prefs::GetString("get_gcm_id", ""), token);
    // At 60 frames a second this is 288 frames, 289 with the one above, just short of the 300 that
    // make five seconds. The 24 frames that follow cross that mark.
    Seconds(4.8f);
    EXPECT_TRUE(server.Hits().empty());
    Seconds(0.4f);
    ASSERT_EQ(server.Hits().size(), 1u);
    EXPECT_EQ(server.Hits()[0].target, "/gcm?platform=ANDROID&userid=" + DeviceId() + "&gcm=" + token);
    // The server's default answer has status 1, which counts as confirmation and sets the flag
    // that stops later sends.
    EXPECT_EQ(engine::Prefs::GetInt("mem_send_gcm_ok", 0), 1);

    // Confirmed once: a later token is kept but not sent again.
    decant::FIRhelper::OnTokenReceived(token + "2");
    // Longer than the five-second delay, so an unchanged count means the second token was dropped
    // from sending and is not merely pending.
    Seconds(6.f);
    EXPECT_EQ(server.Hits().size(), 1u);
    EXPECT_TRUE(LogHas("mysdk: Token: "));
    EXPECT_TRUE(LogHas("gcm=<hidden>"));
    // The second token begins with the first, so this one search finds either of them in the log.
    for (const std::string& line : engine::Log::Lines())
        EXPECT_EQ(line.find(token), std::string::npos) << line;
}

TEST_F(ApiClient, ATokenTheServerDoesNotConfirmIsSentAgainNextTime) {
    // The request itself succeeds here; only the status in the body withholds the confirmation.
    server.On("/gcm", {.body = "{\"status\":0}"});
    decant::FIRhelper::OnTokenReceived("tok-1");
    Seconds(5.5f);
    EXPECT_EQ(server.Hits().size(), 1u);
    // The flag stays unset, which is why the same token can be sent again below. The single hit so
    // far shows there was no retry within this time without a new token event.
    EXPECT_EQ(engine::Prefs::GetInt("mem_send_gcm_ok", 0), 0);
    decant::FIRhelper::OnTokenReceived("tok-1");
    Seconds(5.5f);
    EXPECT_EQ(server.Hits().size(), 2u);
}

}  // namespace
