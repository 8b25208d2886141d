// Signals: slots run in connection order, a handle removes exactly its slot, and a slot that
// changes the list while the signal emits neither crashes nor runs a removed slot.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/signal.h"

namespace {

using engine::ScopedConnection;
using engine::Signal;

TEST(Signal, RunsSlotsInConnectionOrderWithTheArguments) {
    Signal<int, const std::string&> s;
    std::vector<std::string> heard;
    s.connect([&](int n, const std::string& w) { heard.push_back("a" + std::to_string(n) + w); });
    s.connect([&](int n, const std::string& w) { heard.push_back("b" + std::to_string(n) + w); });
    s.emit(1, "x");
    s(2, "y");
    EXPECT_EQ(heard, (std::vector<std::string>{"a1x", "b1x", "a2y", "b2y"}));
}

TEST(Signal, DisconnectRemovesOnlyThatHandleAndOnlyOnce) {
    Signal<> s;
    std::string heard;
    const auto a = s.connect([&] { heard += 'a'; });
    const auto b = s.connect([&] { heard += 'b'; });
    EXPECT_NE(a, b);
    EXPECT_TRUE(s.disconnect(a));
    EXPECT_FALSE(s.disconnect(a));
    EXPECT_FALSE(s.disconnect(0));
    s.emit();
    EXPECT_EQ(heard, "b");
    EXPECT_EQ(s.connect(nullptr), 0u);  // an empty slot is refused, not called
    EXPECT_EQ(s.size(), 1u);
}

// Who disconnects what from inside the first slot, and what that emit and the next one call.
struct ChangeDuringEmit {
    const char* name;
    int removes;  // index of the slot the first slot disconnects (0 itself, 1 the next, -1 none)
    bool addsOne;
    const char* firstEmit;
    const char* secondEmit;
};

class SignalChangedDuringEmit : public ::testing::TestWithParam<ChangeDuringEmit> {};

TEST_P(SignalChangedDuringEmit, NeverRunsARemovedSlotAndRunsANewOneNextTime) {
    const auto& c = GetParam();
    Signal<> s;
    std::string heard;
    std::vector<Signal<>::Handle> h(2);
    h[0] = s.connect([&] {
        heard += 'a';
        if (c.removes >= 0) s.disconnect(h[static_cast<size_t>(c.removes)]);
        if (c.addsOne) s.connect([&] { heard += 'n'; });
    });
    h[1] = s.connect([&] { heard += 'b'; });
    s.emit();
    EXPECT_EQ(heard, c.firstEmit);
    heard.clear();
    if (c.addsOne) s.disconnect(h[0]);  // stop adding more
    s.emit();
    EXPECT_EQ(heard, c.secondEmit);
}

INSTANTIATE_TEST_SUITE_P(Cases, SignalChangedDuringEmit,
                         ::testing::Values(ChangeDuringEmit{"itself", 0, false, "ab", "b"},
                                           ChangeDuringEmit{"the_next", 1, false, "a", "a"},
                                           ChangeDuringEmit{"adds", -1, true, "ab", "bn"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Signal, DisconnectAllFromInsideASlotStopsTheRestOfThatEmit) {
    Signal<> s;
    std::string heard;
    s.connect([&] {
        heard += 'a';
        s.disconnectAll();
    });
    s.connect([&] { heard += 'b'; });
    s.emit();
    s.emit();
    EXPECT_EQ(heard, "a");
    EXPECT_TRUE(s.empty());
}

TEST(ScopedConnection, CutsOnDestructionAndFollowsAMove) {
    Signal<int> s;
    int sum = 0;
    {
        ScopedConnection<int> c(s, [&](int v) { sum += v; });
        s.emit(1);
        std::optional<ScopedConnection<int>> moved;
        moved.emplace(std::move(c));
        s.emit(10);  // still connected once, through the moved-to owner
        EXPECT_EQ(s.size(), 1u);
    }
    s.emit(100);
    EXPECT_EQ(sum, 11);
    EXPECT_TRUE(s.empty());
}

}  // namespace
