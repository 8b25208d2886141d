// The tweens' completion type: it calls what it was given, copies and moves keep the callable
// (and its captured state) intact, and an empty one stays empty whatever it was made from.
#include <array>
#include <functional>
#include <memory>

#include <gtest/gtest.h>

#include "platform/inline_function.h"

namespace {

using Fn = engine::InlineFunction<int(int), 64>;

TEST(InlineFunction, SmallAndLargeCallablesSurviveCopiesAndMoves) {
    auto counter = std::make_shared<int>(0);
    std::array<int, 40> big{};  // 160 bytes: past the in-place room, kept on the heap
    big[39] = 5;
    struct Case {
        const char* what;
        Fn fn;
        int expect;  // fn(1)
    };
    Case cases[] = {
        {"in place", Fn([counter](int x) { return x + ++*counter * 0; }), 1},
        {"on the heap", Fn([big](int x) { return x + big[39]; }), 6},
        {"from a std::function", Fn(std::function<int(int)>([](int x) { return x * 10; })), 10},
        {"from a function pointer", Fn(+[](int x) { return -x; }), -1},
    };
    for (Case& c : cases) {
        ASSERT_TRUE(c.fn) << c.what;
        EXPECT_EQ(c.fn(1), c.expect) << c.what;
        Fn copy = c.fn;
        EXPECT_EQ(copy(1), c.expect) << c.what << ", copied";
        Fn moved = std::move(copy);
        EXPECT_FALSE(copy) << c.what << ", moved from";  // NOLINT: checking the moved-from state
        EXPECT_EQ(moved(1), c.expect) << c.what << ", moved";
        copy = moved;
        moved = nullptr;
        EXPECT_FALSE(moved) << c.what;
        EXPECT_EQ(copy(1), c.expect) << c.what << ", assigned";
    }
    // Every copy of the in-place lambda was destroyed with its shared state: no leak, no double free.
    for (Case& c : cases) c.fn = nullptr;
    EXPECT_EQ(counter.use_count(), 1);
}

TEST(InlineFunction, EmptySourcesGiveAnEmptyFunctionThatRefusesToRun) {
    Fn none;
    Fn fromEmpty = std::function<int(int)>();
    Fn fromNull = static_cast<int (*)(int)>(nullptr);
    for (const Fn* f : {&none, &fromEmpty, &fromNull}) {
        EXPECT_FALSE(*f);
        EXPECT_THROW((*f)(1), std::bad_function_call);
    }
}

}  // namespace
