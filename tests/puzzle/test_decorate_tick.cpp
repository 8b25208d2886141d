// The completion tick keeps its icon when hidden and shown again quickly, and picks the icon
// again (replaying its animation) after longer.
#include <gtest/gtest.h>

#include "common/test_env.h"
#include "platform/render.h"
#include "platform/scene.h"
#include "puzzle/decorate.h"

TEST(CompletionTick, KeepsItsIconWithinATenthOfASecondAndPicksAgainAfter) {
    testenv::TestEnv env;
    engine::Scene scene;
    auto& o = scene.CreateObject("tick");
    auto& sr = o.AddComponent<engine::SpriteRenderer>();
    auto& tick = o.AddComponent<decant::Decorate>();
    tick.icon = &sr;
    // Each sprite's name carries its index, so the name shows which number SetEnable acted on.
    for (int i = 0; i <= 3; ++i)
        tick.icons.push_back(std::make_shared<engine::Sprite>(engine::Sprite{"deco_" + std::to_string(i)}));
    scene.AwakePending();

    tick.SetEnable(1);
    EXPECT_EQ(sr.sprite->name, "deco_1");
    EXPECT_FALSE(tick.isAnim);
    tick.SetEnable(2);
    EXPECT_EQ(sr.sprite->name, "deco_1") << "a shown tick keeps its icon";

    o.SetActive(false);
    scene.TickSeconds(0.05f);
    o.SetActive(true);
    // The tick was hidden for 0.05 s only. This 0.1 s passes while it is shown and must not count,
    // or the total of 0.15 s would pass the limit and change the icon.
    scene.TickSeconds(0.1f);
    tick.SetEnable(2);
    EXPECT_EQ(sr.sprite->name, "deco_1") << "shown again within 0.1 s";

    o.SetActive(false);
    scene.TickSeconds(0.15f);
    // The flag is set while the object is still inactive, so the wait has to run on without it
    // being shown.
    EXPECT_TRUE(tick.isAnim);
    o.SetActive(true);
    tick.SetEnable(3);
    EXPECT_EQ(sr.sprite->name, "deco_3");
    EXPECT_EQ(o.transform().LocalScale(), glm::vec3(0.f)) << "the appear animation starts again";
}
