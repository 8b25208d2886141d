// The waterfall over the ad networks without a scene: the order networks are asked in, and a load
// walk's answers (a network failing, filling, answering late or after a newer request).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads/network_walk.h"

namespace {

using decant::AD_LOAD_FAIL;
using decant::AD_LOAD_OK;
using decant::AD_SHOW;
using decant::AD_SHOW_FAIL;
using decant::AD_State;
using decant::AdCallBack;
using decant::AdKind;
using decant::NetworkWalk;

// Writes a pick as r or f for its list followed by its index, so r1 is the second network of the
// rotation and f0 the first of the fallback.
std::string Name(NetworkWalk::Pick p) {
    return (p.fallback ? "f" : "r") + std::to_string(p.index);
}

// The walk is taken by value, so running it to its end does not move the caller's copy. An empty
// result from Next ends the loop.
std::string Order(NetworkWalk walk) {
    std::string out;
    while (auto p = walk.Next()) out += (out.empty() ? "" : " ") + Name(*p);
    return out;
}

TEST(NetworkWalk, RotationFromItsIndexThenFallbackFromItsStart) {
    struct Case {
        size_t rotation, fallback, index;
        const char* order;
    };
    // The start index is taken modulo the length of the rotation: index 3 of 2 networks gives 1,
    // hence r1 before r0. It has no effect on the fallback, which starts at f0 even when the index
    // is 5.
    const std::vector<Case> cases = {
        {3, 0, 0, "r0 r1 r2"},    {3, 0, 1, "r1 r2 r0"},  // wraps; each network once
        {2, 2, 3, "r1 r0 f0 f1"},                         // an index past the end wraps too
        {0, 2, 5, "f0 f1"},                               // no rotation list: the fallback list alone
        {1, 1, 0, "r0 f0"},       {0, 0, 0, ""},          // no networks at all
    };
    for (const Case& k : cases)
        EXPECT_EQ(Order(NetworkWalk::Over(k.rotation, k.fallback, k.index)), k.order)
            << k.rotation << " in rotation from " << k.index << ", " << k.fallback << " in fallback";
}

// Networks the test answers for: each ask is either answered inside the call or kept for later.
struct Networks {
    // What the n-th ask answers inside the call; AD_NONE keeps the answer for later.
    std::vector<AD_State> script;
    std::vector<std::string> asked;
    // Holds only the answers that were not given inside the call, so a position here counts the
    // pending asks and not all asks.
    std::vector<AdCallBack> later;
    // The walk reads this through its current callback. Setting it to false plays the part of a
    // newer request taking over.
    bool current = true;
    int filled = 0, exhausted = 0;

    // The callbacks capture this object by pointer, and answers kept in later may lead back to
    // them, so the object must stay in place for as long as the walk can be answered.
    void Run(AdKind kind, NetworkWalk cursor) {
        decant::RunLoadWalk(decant::LoadWalkDef{
            .kind = kind,
            .cursor = cursor,
            .ask =
                [this](NetworkWalk::Pick p, AdCallBack answer) {
                    // The number is taken before the name is added, so the first ask reads
                    // script[0]. An ask past the end of the script counts as AD_NONE and is kept
                    // for later.
                    const size_t n = asked.size();
                    // The name is recorded before the answer is given, because an answer inside
                    // the call can make the walk ask the next network before this one returns.
                    asked.push_back(Name(p));
                    const AD_State s = n < script.size() ? script[n] : decant::AD_NONE;
                    if (s == decant::AD_NONE)
                        later.push_back(std::move(answer));
                    else
                        answer(s);
                },
            .current = [this] { return current; },
            .filled = [this] { ++filled; },
            .exhausted = [this] { ++exhausted; },
        });
    }
    std::string Asked() const {
        std::string out;
        for (const auto& a : asked) out += (out.empty() ? "" : " ") + a;
        return out;
    }
};

TEST(LoadWalk, AnswersMoveTheWalkOnOrEndIt) {
    struct Case {
        const char* name;
        AdKind kind;
        std::vector<AD_State> script;
        const char* asked;
        int filled, exhausted;
    };
    // Each case walks two rotation networks and one fallback network, so the full order is r0 r1
    // f0. A filled count of 0 for a rewarded load is expected even when a network fills, because
    // that success is not announced. The last case has one scripted answer, so r1 stays pending
    // and neither count moves.
    const std::vector<Case> cases = {
        {"interstitial: the first fails, the second fills",
         AdKind::Full,
         {AD_LOAD_FAIL, AD_LOAD_OK},
         "r0 r1",
         1,
         0},
        {"interstitial: every network fails",
         AdKind::Full,
         {AD_LOAD_FAIL, AD_LOAD_FAIL, AD_LOAD_FAIL},
         "r0 r1 f0",
         0,
         1},
        {"interstitial: any answer but a fill moves on",
         AdKind::Full,
         {AD_SHOW_FAIL, AD_LOAD_OK},
         "r0 r1",
         1,
         0},
        {"rewarded: a fill ends the walk and nobody hears of it",
         AdKind::Gift,
         {AD_LOAD_FAIL, AD_LOAD_OK},
         "r0 r1",
         0,
         0},
        {"rewarded: every network fails",
         AdKind::Gift,
         {AD_LOAD_FAIL, AD_LOAD_FAIL, AD_LOAD_FAIL},
         "r0 r1 f0",
         0,
         1},
        {"banner: the second network shows it", AdKind::Banner, {AD_LOAD_FAIL, AD_SHOW}, "r0 r1", 0, 0},
        {"a network that has not answered yet holds the walk", AdKind::Full, {AD_LOAD_FAIL}, "r0 r1", 0, 0},
    };
    for (const Case& k : cases) {
        Networks nets;
        nets.script = k.script;
        nets.Run(k.kind, NetworkWalk::Over(2, 1, 0));
        EXPECT_EQ(nets.Asked(), k.asked) << k.name;
        EXPECT_EQ(nets.filled, k.filled) << k.name;
        EXPECT_EQ(nets.exhausted, k.exhausted) << k.name;
    }
}

// With both lists empty there is nobody to wait for, so exhausted must have been called once by
// the time Run returns.
TEST(LoadWalk, NoNetworksIsExhaustedInsideTheRequest) {
    Networks nets;
    nets.Run(AdKind::Full, NetworkWalk::Over(0, 0, 0));
    EXPECT_TRUE(nets.asked.empty());
    EXPECT_EQ(nets.exhausted, 1);
}

TEST(LoadWalk, ALateAnswerMovesTheWalkOnWhenItComes) {
    Networks nets;  // nobody answers inside the call
    // Starting at index 1 of two networks, the order is r1 and then, after the wrap, r0.
    nets.Run(AdKind::Full, NetworkWalk::Over(2, 0, 1));
    ASSERT_EQ(nets.Asked(), "r1");
    ASSERT_EQ(nets.later.size(), 1u);
    nets.later[0](AD_LOAD_FAIL);
    EXPECT_EQ(nets.Asked(), "r1 r0") << "the next network only after the first answered";
    ASSERT_EQ(nets.later.size(), 2u);
    nets.later[1](AD_LOAD_OK);
    EXPECT_EQ(nets.filled, 1);
    EXPECT_EQ(nets.exhausted, 0);
}

TEST(LoadWalk, AnAnswerAfterANewerRequestIsDropped) {
    // Both late answers are tried because each would do different harm if it were accepted: a fill
    // would report to the old caller, and a failure would send the walk on to r1.
    for (AD_State late : {AD_LOAD_OK, AD_LOAD_FAIL}) {
        Networks nets;
        nets.Run(AdKind::Full, NetworkWalk::Over(2, 0, 0));
        ASSERT_EQ(nets.later.size(), 1u);
        nets.current = false;  // a newer request of the kind took over
        nets.later[0](late);
        EXPECT_EQ(nets.Asked(), "r0") << "no further network is asked";
        // Neither count can go below zero, so a sum of 0 proves that both are 0.
        EXPECT_EQ(nets.filled + nets.exhausted, 0) << "the old caller hears nothing";
    }
}

}  // namespace
