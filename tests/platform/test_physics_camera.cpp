// Camera rays and raycasts as game code uses them: a tap's screen point through the camera into
// box colliders, filtered by layer and state; screen projection round trips; planes.
#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

#include "platform/camera.h"
#include "platform/physics.h"
#include "scene_fixture.h"

using engine::BoxCollider;
using engine::Camera;
using engine::GameObject;
using engine::LayerBit;
using engine::Physics;
using engine::Plane;
using engine::Ray;
using enginetest::SceneTest;

namespace {

class Raycasts : public SceneTest {
  protected:
    Raycasts() {
        camObj.Tag("MainCamera");
        cam = &camObj.AddComponent<Camera>();
    }
    BoxCollider& Box(const char* name, glm::vec3 at, int layer = 0) {
        GameObject& g = scene.CreateObject(name);
        g.transform().LocalPosition(at);
        g.Layer(layer);
        return g.AddComponent<BoxCollider>();
    }
    glm::vec2 Centre() const { return {scene.ScreenWidth() / 2.f, scene.ScreenHeight() / 2.f}; }
    std::optional<engine::RaycastHit> Tap(glm::vec2 p, uint32_t mask = engine::kAllLayers) {
        return Physics::Raycast(scene, cam->ScreenPointToRay(p), 100.f, mask);
    }
    GameObject& camObj = scene.CreateObject("Main Camera");
    Camera* cam = nullptr;
};

TEST_F(Raycasts, RayThroughTheScreenCentreHitsTheBoxInFrontOfTheCamera) {
    BoxCollider& box = Box("tube", {0.f, 0.f, 10.f});
    EXPECT_EQ(Camera::main(), cam);
    auto hit = Tap(Centre());
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, &box);
    // Rays start on the near plane, as the engine's cameras do.
    EXPECT_NEAR(hit->distance, 9.5f - cam->nearClipPlane, 1e-3f);
    EXPECT_NEAR(hit->point.z, 9.5f, 1e-3f);
    // The box is one unit wide: a tap well to the side misses it.
    EXPECT_FALSE(Tap(Centre() + glm::vec2(200.f, 0.f)));
    // Behind the camera is never hit.
    Box("behind", {0.f, 0.f, -10.f});
    EXPECT_EQ(Tap(Centre())->collider, &box);
}

TEST_F(Raycasts, LayerMaskSelectsWhichCollidersCount) {
    BoxCollider& tube = Box("tube", {0.f, 0.f, 10.f}, 8);
    struct Case {
        uint32_t mask;
        bool hits;
    };
    for (Case c : {Case{engine::kAllLayers, true}, Case{LayerBit(8), true}, Case{LayerBit(9), false},
                   Case{LayerBit(8) | LayerBit(3), true}, Case{0u, false}}) {
        auto hit = Tap(Centre(), c.mask);
        EXPECT_EQ(hit.has_value(), c.hits) << "mask " << c.mask;
        if (hit) {
            EXPECT_EQ(hit->collider, &tube);
        }
    }
}

TEST_F(Raycasts, DisabledColliderOrInactiveObjectIsNotHitAndTheOneBehindIsInstead) {
    BoxCollider& front = Box("front", {0.f, 0.f, 5.f});
    BoxCollider& back = Box("back", {0.f, 0.f, 10.f});
    EXPECT_EQ(Tap(Centre())->collider, &front);
    front.enabled = false;
    EXPECT_EQ(Tap(Centre())->collider, &back);
    front.enabled = true;
    front.gameObject().SetActive(false);
    EXPECT_EQ(Tap(Centre())->collider, &back);
    // Inactive through a parent counts too.
    GameObject& holder = scene.CreateObject("holder");
    back.gameObject().SetParent(&holder);
    holder.SetActive(false);
    EXPECT_FALSE(Tap(Centre()));
}

TEST_F(Raycasts, NearestOfTwoWinsWhateverTheCreationOrder) {
    Box("far", {0.f, 0.f, 20.f});
    BoxCollider& nearBox = Box("near", {0.f, 0.f, 6.f});
    Box("farther", {0.f, 0.f, 30.f});
    EXPECT_EQ(Tap(Centre())->collider, &nearBox);
    // Beyond maxDistance nothing counts.
    EXPECT_FALSE(Physics::Raycast(scene, cam->ScreenPointToRay(Centre()), 5.f));
}

TEST_F(Raycasts, RotatedAndScaledBoxIsHitOnItsWorldFace) {
    BoxCollider& box = Box("long", {0.f, 0.f, 10.f});
    box.transform().LocalScale({1.f, 1.f, 4.f});
    EXPECT_NEAR(Tap(Centre())->point.z, 8.f, 1e-3f);
    box.transform().LocalEulerAngles({0.f, 90.f, 0.f});  // now 4 wide and 1 deep
    EXPECT_NEAR(Tap(Centre())->point.z, 9.5f, 1e-3f);
    box.center = {0.f, 0.f, 0.25f};  // local z is world x after the turn: shifts sideways, not closer
    EXPECT_NEAR(Tap(Centre())->point.z, 9.5f, 1e-3f);
}

TEST_F(Raycasts, WorldToScreenPointAndBackHitsTheSamePoint) {
    camObj.transform().LocalPosition({1.f, 2.f, -5.f});
    camObj.transform().LocalEulerAngles({10.f, 20.f, 0.f});
    const engine::Transform& ct = camObj.transform();
    // Points in view: so far ahead, so far right and up in the camera's own axes.
    for (glm::vec3 v : {glm::vec3(0.5f, 1.f, 4.f), glm::vec3(-1.f, -2.f, 8.f), glm::vec3(3.f, 4.f, 12.f)}) {
        glm::vec3 p = ct.Position() + ct.Right() * v.x + ct.Up() * v.y + ct.Forward() * v.z;
        glm::vec3 s = cam->WorldToScreenPoint(p);
        ASSERT_GT(s.z, 0.f) << "point behind the camera";
        ASSERT_TRUE(s.x >= 0 && s.x <= scene.ScreenWidth() && s.y >= 0 && s.y <= scene.ScreenHeight());
        Ray r = cam->ScreenPointToRay({s.x, s.y});
        // The ray passes through the point, at the reported depth along the camera's forward.
        float along = glm::dot(p - r.origin, r.direction);
        EXPECT_LT(glm::distance(r.GetPoint(along), p), 1e-3f);
        EXPECT_NEAR(s.z, v.z, 1e-3f);

        GameObject& g = scene.CreateObject("target");
        g.transform().LocalPosition(p);
        g.AddComponent<BoxCollider>().size = glm::vec3(0.1f);
        auto hit = Physics::Raycast(scene, r, 100.f);
        ASSERT_TRUE(hit);
        EXPECT_EQ(&hit->collider->gameObject(), &g);
        EXPECT_LT(glm::distance(hit->point, p), 0.1f);
        scene.Destroy(g);
        Frames(1);
    }
}

TEST_F(Raycasts, ScreenPointToRayFollowsTheScreenAxes) {
    // Pixels from the bottom left: right of centre looks right, above centre looks up.
    Ray right = cam->ScreenPointToRay(Centre() + glm::vec2(100.f, 0.f));
    Ray up = cam->ScreenPointToRay(Centre() + glm::vec2(0.f, 100.f));
    EXPECT_GT(right.direction.x, 0.f);
    EXPECT_GT(up.direction.y, 0.f);
    EXPECT_NEAR(glm::length(right.direction), 1.f, 1e-5f);
    // The top edge of the screen is half the vertical field of view up.
    Ray top = cam->ScreenPointToRay({Centre().x, float(scene.ScreenHeight())});
    EXPECT_NEAR(glm::degrees(std::atan2(top.direction.y, top.direction.z)), cam->fieldOfView / 2.f, 1e-2f);
}

TEST(PlaneRaycast, HitsInFrontOnlyAndMissesWhenParallel) {
    Plane floor(glm::vec3(0.f, 1.f, 0.f), glm::vec3(0.f, -1.f, 0.f));
    Ray down{{0.f, 5.f, 0.f}, {0.f, -1.f, 0.f}};
    ASSERT_TRUE(floor.Raycast(down));
    EXPECT_NEAR(*floor.Raycast(down), 6.f, 1e-5f);
    Ray slanted{{0.f, 5.f, 0.f}, glm::normalize(glm::vec3(1.f, -1.f, 0.f))};
    EXPECT_NEAR(slanted.GetPoint(*floor.Raycast(slanted)).x, 6.f, 1e-4f);
    EXPECT_FALSE(floor.Raycast(Ray{{0.f, 5.f, 0.f}, {0.f, 1.f, 0.f}}));  // pointing away
    EXPECT_FALSE(floor.Raycast(Ray{{0.f, 5.f, 0.f}, {1.f, 0.f, 0.f}}));  // parallel
    // From below, facing up, the same plane is hit too.
    EXPECT_NEAR(*floor.Raycast(Ray{{0.f, -3.f, 0.f}, {0.f, 1.f, 0.f}}), 2.f, 1e-5f);
}

}  // namespace
