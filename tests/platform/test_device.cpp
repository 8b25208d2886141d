/*
 * Drives the local device plugin and reads the outcome from what it leaves behind, the log for
 * refused store addresses and the requests list for calls made.
 */
#include <gtest/gtest.h>

#include "platform/device.h"
#include "platform/log.h"

namespace {

TEST(LocalDevicePlugin, StorePageOnlyOpensPlainWebAddresses) {
    engine::ScopedLogSilence quiet;
    struct Case {
        const char* url;
        const char* logged;
    };
    const Case cases[] = {
        {"", "no store address set"},
        {"file:///etc/passwd", "not a plain http(s) address"},
        {"https://example.invalid/a b", "not a plain http(s) address"},
        {"https://example.invalid/a\n--help", "not a plain http(s) address"},
        {"javascript:alert(1)", "not a plain http(s) address"},
    };
    for (const Case& c : cases) {
        // Several rows expect the same message, so a line left from the previous row would let the
        // next one pass.
        engine::Log::Clear();
        engine::LocalDevicePlugin plugin;
        plugin.storeUrl = c.url;
        plugin.OpenStorePage();
        EXPECT_TRUE(engine::Log::Contains(c.logged)) << c.url;
    }
}

TEST(LocalDevicePlugin, ReviewFallsBackToTheStorePage) {
    engine::ScopedLogSilence quiet;
    engine::LocalDevicePlugin plugin;
    plugin.RequestReview();
    ASSERT_EQ(plugin.requests.size(), 2u);
    // The review is recorded before the store page it falls back to.
    EXPECT_EQ(plugin.requests[0], "review");
    EXPECT_EQ(plugin.requests[1], "store");
}

}  // namespace
