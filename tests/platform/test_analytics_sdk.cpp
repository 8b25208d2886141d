/*
 * Checks the two local halves of the analytics layer: the parser, which takes only a JSON object
 * whose values are all strings, and the service, which writes one JSON line per event to
 * analytics.jsonl. The service tests set the persistent data path before Start and call Flush
 * before they look at the file or the log.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "platform/analytics_sdk.h"
#include "platform/log.h"
#include "platform/resources.h"

namespace {

TEST(RemoteConfigText, OnlyAnObjectOfStringsIsAccepted) {
    struct Case {
        const char* text;
        bool ok;
    };
    const Case cases[] = {
        {R"({"config_mode":"1","level_data":"3|http://127.0.0.1/p.txt"})", true},
        {R"({})", true},
        {"{broken", false},
        {R"(["config_mode","1"])", false},
        {R"({"config_mode":1})", false},
        {"", false},
    };
    for (const Case& c : cases) {
        std::string error;
        auto v = engine::ParseRemoteConfig(c.text, error);
        EXPECT_EQ(v.has_value(), c.ok) << c.text;
        if (!c.ok) {
            EXPECT_FALSE(error.empty()) << c.text;
        }
    }
}

TEST(LocalAnalyticsService, WritesEveryEventInOrderOffTheMainThread) {
    auto dir = std::filesystem::temp_directory_path() / ("decant-analytics-" + std::to_string(::getpid()));
    // Lines left by an earlier run under the same process id would upset the count.
    std::filesystem::remove_all(dir);
    engine::Resources::SetPersistentDataPath(dir);
    auto service = engine::MakeLocalAnalyticsService();
    service->Start();
    for (int i = 0; i < 500; ++i) service->LogEvent("event_" + std::to_string(i), 1000 + i);
    service->Flush();
    std::ifstream in(dir / "analytics.jsonl");
    std::string line;
    int n = 0;
    while (std::getline(in, line)) {
        // The running index is also the expected event number, so a lost, repeated or swapped line
        // fails where it occurs: the third line must be event_2 with time 1002.
        EXPECT_EQ(line,
                  "{\"name\":\"event_" + std::to_string(n) + "\",\"time\":" + std::to_string(1000 + n) + "}");
        ++n;
    }
    EXPECT_EQ(n, 500);
    std::filesystem::remove_all(dir);
}

TEST(LocalAnalyticsService, UnwritableFolderIsLoggedNotFatal) {
    engine::ScopedLogSilence quiet;
    auto file =
        std::filesystem::temp_directory_path() / ("decant-analytics-file-" + std::to_string(::getpid()));
    std::ofstream(file) << "x";
    // No directory can be created below a regular file, so this fails whatever rights the user
    // has.
    engine::Resources::SetPersistentDataPath(file / "sub");  // a folder below a regular file
    auto service = engine::MakeLocalAnalyticsService();
    service->Start();
    service->LogEvent("lost", 1);
    service->Flush();
    EXPECT_TRUE(engine::Log::Contains("analytics event(s) could not be written"));
    std::filesystem::remove(file);
}

}  // namespace
