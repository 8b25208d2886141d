// The single live instance: the newest one made is T::Instance, and only its own end clears it.
#include <gtest/gtest.h>

#include <memory>

#include "platform/single_instance.h"

namespace {

struct Controller : engine::SingleInstance<Controller> {
    Controller() : SingleInstance(this) {}
};
struct Other : engine::SingleInstance<Other> {
    Other() : SingleInstance(this) {}
};

TEST(SingleInstance, TheNewestIsTheInstanceAndAnOlderOneGoingLeavesIt) {
    auto first = std::make_unique<Controller>();
    EXPECT_EQ(Controller::Instance, first.get());
    auto second = std::make_unique<Controller>();
    Other other;
    EXPECT_EQ(Controller::Instance, second.get());
    EXPECT_EQ(Other::Instance, &other);  // each type has its own
    first.reset();
    EXPECT_EQ(Controller::Instance, second.get());
    second.reset();
    EXPECT_EQ(Controller::Instance, nullptr);
    EXPECT_EQ(Other::Instance, &other);
}

}  // namespace
