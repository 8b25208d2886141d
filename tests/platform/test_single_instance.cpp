// The single live instance: the newest one made is T::Instance (or, kept first, the live one), and
// only its own end clears it.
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
struct Survivor : engine::SingleInstance<Survivor> {
    Survivor() : SingleInstance(this, engine::Keep::First) {}
    bool Take() { return TakeInstance(); }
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

TEST(SingleInstance, KeptFirstANewerCopyWaitsUntilTheLiveOneGoes) {
    auto first = std::make_unique<Survivor>();
    auto second = std::make_unique<Survivor>();
    EXPECT_EQ(Survivor::Instance, first.get());
    EXPECT_TRUE(first->Take());
    EXPECT_FALSE(second->Take());  // its Awake destroys its own object
    EXPECT_EQ(Survivor::Instance, first.get());
    second.reset();
    EXPECT_EQ(Survivor::Instance, first.get());
    auto third = std::make_unique<Survivor>();
    first.reset();
    EXPECT_EQ(Survivor::Instance, nullptr);  // nobody steps in on its own
    EXPECT_TRUE(third->Take());              // the next Awake takes the free place
    EXPECT_EQ(Survivor::Instance, third.get());
}

}  // namespace
