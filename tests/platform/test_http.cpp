// The HTTP client against a real server on 127.0.0.1: what is sent, how answers and failures come
// back, the frame-boundary handover under the simulated clock, cancel and the body bound.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "common/test_server.h"
#include "platform/http.h"
#include "platform/log.h"
#include "platform/scene.h"
#include "platform/time.h"

using engine::Http;
using engine::HttpMethod;
using engine::HttpRequest;
using engine::HttpResponse;
using testserver::Reply;
using testserver::Rule;
using testserver::TestServer;

namespace {

// Each test gets its own server and scene. TearDown runs before these members are destroyed, so
// Settle is called while both still exist.
class HttpClientTest : public ::testing::Test {
  protected:
    // Exchange counts on this clock: it ticks once and expects the answer to be there.
    void SetUp() override { engine::Time::Install(std::make_shared<engine::SimulatedClock>()); }
    void TearDown() override { Http::Client().Settle(); }

    // Sends and returns the answer after the next frame boundary.
    HttpResponse Exchange(HttpRequest req) {
        // The slot and its mutex are shared with the callback by value, so a callback that comes
        // after Exchange has returned still writes to live memory.
        auto got = std::make_shared<std::optional<HttpResponse>>();
        auto m = std::make_shared<std::mutex>();
        Http::Send(std::move(req), [got, m](HttpResponse r) {
            std::lock_guard lock(*m);
            *got = std::move(r);
        });
        scene.Tick();
        std::lock_guard lock(*m);
        // ASSERT cannot be used in a function that returns a value, so a missing answer is
        // recorded here and a default response is returned.
        EXPECT_TRUE(got->has_value()) << "no answer by the next frame";
        return got->value_or(HttpResponse{});
    }

    TestServer server;
    engine::Scene scene;
};

TEST_F(HttpClientTest, SendsEachMethodWithItsBodyAndContentType) {
    struct Case {
        HttpMethod method;
        std::string body;
        const char* verb;
        const char* type;
    };
    // The empty form post must still carry its content type, while the GET must carry none.
    for (const Case& c : {Case{HttpMethod::Get, "", "GET", ""},
                          Case{HttpMethod::PostForm, "", "POST", "application/x-www-form-urlencoded"},
                          Case{HttpMethod::PostForm, "a=1&b=2", "POST", "application/x-www-form-urlencoded"},
                          Case{HttpMethod::PostJson, "{\"k\":[1,2]}", "POST", "application/json"}}) {
        HttpRequest req;
        req.method = c.method;
        req.url = server.Url("/echo?x=1&y=two");
        req.body = c.body;
        HttpResponse r = Exchange(req);
        EXPECT_TRUE(r.Ok()) << r.error;
        EXPECT_EQ(r.body, "{\"status\":1,\"message\":\"ok\"}");
        // Exchange takes each answer before the next case is sent, so the last hit belongs to this
        // case.
        auto hit = server.Hits().back();
        EXPECT_EQ(hit.method, c.verb);
        EXPECT_EQ(hit.target, "/echo?x=1&y=two");
        EXPECT_EQ(hit.body, c.body);
        EXPECT_EQ(hit.contentType, c.type);
    }
}

TEST_F(HttpClientTest, ErrorStatusAndLostConnectionsAreFailures) {
    server.On("/missing", {.status = 404, .body = "not here"});
    server.On("/broken", {.status = 500, .body = "oops"});
    server.On("/cut", {.reply = Reply::Cut, .body = std::string(4000, 'x')});

    HttpRequest req;
    req.url = server.Url("/missing");
    HttpResponse r = Exchange(req);
    EXPECT_FALSE(r.Ok());
    // The server did answer, so a 404 sets the status and the error text but not networkError.
    EXPECT_FALSE(r.networkError);
    EXPECT_EQ(r.status, 404);
    EXPECT_NE(r.error.find("404"), std::string::npos) << r.error;

    req.url = server.Url("/broken");
    r = Exchange(req);
    EXPECT_FALSE(r.Ok());
    EXPECT_EQ(r.status, 500);

    req.url = server.Url("/cut");
    r = Exchange(req);
    EXPECT_FALSE(r.Ok());
    EXPECT_TRUE(r.networkError) << "a body cut short is a lost connection, not an answer";
}

TEST_F(HttpClientTest, OnlyWebAddressesAreSent) {
    for (const char* url : {"", "platform=ANDROID&userid=1", "ftp://127.0.0.1/x", "file:///etc/passwd",
                            "127.0.0.1/x", "http://127.0.0.1/a\nb"}) {
        HttpRequest req;
        req.url = url;
        HttpResponse r = Exchange(req);
        // A refused address still reaches the callback; without that, Exchange would report a
        // missing answer.
        EXPECT_TRUE(r.networkError) << url;
        EXPECT_FALSE(r.error.empty());
    }
    EXPECT_TRUE(server.Hits().empty());
}

TEST_F(HttpClientTest, AServerThatNeverAnswersEndsInATimeOut) {
    server.On("/hang", {.reply = Reply::Hang});
    HttpRequest req;
    req.url = server.Url("/hang");
    req.timeoutSeconds = 0.2;
    HttpResponse r = Exchange(req);
    EXPECT_TRUE(r.networkError);
    // Leaving out the first letter lets both "Timeout" and "timeout" match.
    EXPECT_NE(r.error.find("imeout"), std::string::npos) << r.error;
}

TEST_F(HttpClientTest, AnAnswerLongerThanTheBoundFails) {
    server.On("/big", {.body = std::string(5000, 'b')});
    HttpRequest req;
    req.url = server.Url("/big");
    req.maxBodyBytes = 1000;
    HttpResponse r = Exchange(req);
    EXPECT_TRUE(r.networkError);
    // The bound is inclusive: 5000 bytes pass a limit of 5000, while the same body failed at 1000.
    req.maxBodyBytes = 5000;
    EXPECT_TRUE(Exchange(req).Ok());
}

TEST_F(HttpClientTest, UnderTheSimulatedClockEveryAnswerArrivesByTheNextFrame) {
    std::atomic<int> done{0};
    for (int i = 0; i < 8; ++i) {
        HttpRequest req;
        req.url = server.Url("/n" + std::to_string(i));
        // done goes up by 1 for a good answer and by 0 for a failed one, so reaching 8 proves that
        // all eight succeeded.
        Http::Send(req, [&](HttpResponse r) { done += r.Ok(); });
    }
    // A request counts as in flight until its callback has run, so the sum is 8 even if some
    // answers were already delivered.
    EXPECT_EQ(Http::InFlight() + done.load(), 8u);
    scene.Tick();
    EXPECT_EQ(done.load(), 8);
    EXPECT_EQ(Http::InFlight(), 0u);
}

TEST_F(HttpClientTest, ACancelledRequestNeverCallsBack) {
    server.On("/hang", {.reply = Reply::Hang});
    std::atomic<int> calls{0};
    HttpRequest req;
    req.url = server.Url("/hang");
    auto id = Http::Send(req, [&](HttpResponse) { ++calls; });
    Http::Cancel(id);
    // Cancel takes effect at once, without waiting for a frame; the Tick that follows gives a
    // stray callback its chance to show up.
    EXPECT_EQ(Http::InFlight(), 0u);
    scene.Tick();
    EXPECT_EQ(calls.load(), 0);
}

}  // namespace
