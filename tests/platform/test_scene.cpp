// The scene's object model: lifecycle order, deferred Awake and Destroy, handles that outlive
// their object, parenting, and changing the scene from inside a frame.
#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <glm/gtc/epsilon.hpp>

#include "platform/routine.h"
#include "scene_fixture.h"

using engine::GameObject;
using engine::KeepWorld;
using engine::ObjectId;
using engine::Weak;
using enginetest::Recorder;
using enginetest::SceneTest;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// Recorder components write "name:Event" entries into the fixture's log, and the tests compare
// that list with the expected order.
class Lifecycle : public SceneTest {
  protected:
    // Hands over the log and leaves it empty, so each check sees only what happened since the one
    // before.
    std::vector<std::string> Take() { return std::exchange(log, {}); }
};

TEST_F(Lifecycle, RunsAwakeEnableStartUpdateThenDisableAndDestroyAtFrameEnd) {
    GameObject& a = scene.CreateObject("a");
    a.AddComponent<Recorder>(log, "a");
    // Nothing has run so far: for an object made between frames, Awake and OnEnable wait for the
    // first frame, which goes on to Start and Update.
    Frames(1);
    EXPECT_THAT(Take(), ElementsAre("a:Awake", "a:OnEnable", "a:Start", "a:Update"));
    Frames(1);
    EXPECT_THAT(Take(), ElementsAre("a:Update"));

    a.SetActive(false);
    EXPECT_THAT(Take(), ElementsAre("a:OnDisable"));
    Frames(1);
    EXPECT_THAT(Take(), IsEmpty());
    a.SetActive(true);  // no second Awake or Start
    EXPECT_THAT(Take(), ElementsAre("a:OnEnable"));

    // OnDisable comes from within the call, while OnDestroy waits for the end of the frame. No
    // Update falls between them.
    scene.Destroy(a);
    EXPECT_THAT(Take(), ElementsAre("a:OnDisable"));
    Frames(1);
    EXPECT_THAT(Take(), ElementsAre("a:OnDestroy"));
}

TEST_F(Lifecycle, ObjectCreatedInactiveAwakesOnlyWhenFirstActivated) {
    GameObject& parent = scene.CreateObject("parent");
    parent.SetActive(false);
    // The child is active in itself but inactive in the hierarchy because of its parent, and the
    // latter is what holds back its Awake.
    GameObject& child = parent.CreateChild("child");
    child.AddComponent<Recorder>(log, "child");
    Frames(3);
    EXPECT_THAT(Take(), IsEmpty());

    parent.SetActive(true);  // activation runs Awake/OnEnable at once, Start waits for the frame
    EXPECT_THAT(Take(), ElementsAre("child:Awake", "child:OnEnable"));
    Frames(1);
    EXPECT_THAT(Take(), ElementsAre("child:Start", "child:Update"));
}

TEST_F(Lifecycle, NeverAwokenBehaviourGetsNoOnDestroy) {
    GameObject& a = scene.CreateObject("a");
    a.SetActive(false);
    a.AddComponent<Recorder>(log, "a");
    // OnDestroy is the counterpart of Awake: a behaviour that never had the one does not get the
    // other, so its cleanup may count on what Awake set up.
    scene.Destroy(a);
    Frames(1);
    EXPECT_THAT(Take(), IsEmpty());
}

TEST_F(Lifecycle, InstantiateAwakesTheWholeTemplateAtOnce) {
    // A template is a function that builds the objects under the given parent and returns their
    // root.
    engine::Template tmpl = [this](engine::Scene& s, GameObject* parent) -> GameObject& {
        GameObject& root = s.CreateObject("fx", parent);
        root.AddComponent<Recorder>(log, "root");
        root.CreateChild("inner").AddComponent<Recorder>(log, "inner");
        return root;
    };
    GameObject& holder = scene.CreateObject("holder");
    // Awake and OnEnable have run when this returns, unlike with a bare CreateObject, where they
    // wait for the frame. The caller can use the new components straight away.
    GameObject& made = scene.Instantiate(tmpl, &holder);
    EXPECT_EQ(made.Parent(), &holder);
    EXPECT_THAT(Take(), ElementsAre("root:Awake", "root:OnEnable", "inner:Awake", "inner:OnEnable"));
    Frames(1);
    // Every Start of the frame comes before the first Update, so an Update can rely on the other
    // object having started.
    EXPECT_THAT(Take(), ElementsAre("root:Start", "inner:Start", "root:Update", "inner:Update"));
}

TEST_F(Lifecycle, DestroyingAParentDestroysItsChildrenFirst) {
    GameObject& parent = scene.CreateObject("parent");
    parent.AddComponent<Recorder>(log, "parent");
    GameObject& child = parent.CreateChild("child");
    child.AddComponent<Recorder>(log, "child");
    // Kept as an id because the reference to the child is no longer valid after the frame that
    // destroys it.
    ObjectId childId = child.Id();
    Frames(1);
    Take();
    scene.Destroy(parent);
    // Disabling goes from the parent down, destroying from the child up, so a child's OnDestroy
    // still finds its parent.
    EXPECT_THAT(Take(), ElementsAre("parent:OnDisable", "child:OnDisable"));
    Frames(1);
    EXPECT_THAT(Take(), ElementsAre("child:OnDestroy", "parent:OnDestroy"));
    EXPECT_EQ(scene.Get(childId), nullptr);
    EXPECT_TRUE(scene.Roots().empty());
}

// Calls a function from its Update, once per frame.
class OnUpdate : public engine::Behaviour {
  public:
    explicit OnUpdate(std::function<void()> fn) : fn_(std::move(fn)) {}
    void Update() override { fn_(); }

  private:
    std::function<void()> fn_;
};

TEST_F(Lifecycle, ObjectDestroyedEarlierInTheFrameGetsNoUpdate) {
    GameObject& killer = scene.CreateObject("killer");
    GameObject* victim = nullptr;
    int frame = 0;
    killer.AddComponent<OnUpdate>([&] {
        // Waits for the second frame, so that the victim has been through its whole start first.
        // The pointer is filled in after this function is made but before any frame runs it.
        if (++frame == 2) scene.Destroy(*victim);
    });
    victim = &scene.CreateObject("victim");
    victim->AddComponent<Recorder>(log, "victim");
    Frames(1);
    EXPECT_THAT(Take(), ElementsAre("victim:Awake", "victim:OnEnable", "victim:Start", "victim:Update"));
    // The killer is older, so it updates first and the victim must not update after its OnDisable.
    Frames(1);
    EXPECT_THAT(Take(), ElementsAre("victim:OnDisable", "victim:OnDestroy"));
}

TEST_F(Lifecycle, UpdateOrderIsCreationOrderNotHierarchyOrder) {
    GameObject& first = scene.CreateObject("first");
    GameObject& second = scene.CreateObject("second");
    second.AddComponent<Recorder>(log, "second");
    first.CreateChild("child").AddComponent<Recorder>(log, "child");
    // Added last although its object was created first, and it updates last: the order follows the
    // creation of the components, not that of the objects.
    first.AddComponent<Recorder>(log, "first");
    Frames(1);
    Take();
    Frames(1);
    EXPECT_THAT(Take(), ElementsAre("second:Update", "child:Update", "first:Update"));
}

TEST_F(Lifecycle, ObjectsCreatedFromUpdateStartInTheNextFrame) {
    GameObject& spawner = scene.CreateObject("spawner");
    int spawned = 0;
    // Enough spawns to make the scene's lists grow while they are walked.
    spawner.AddComponent<OnUpdate>([&] {
        // Runs in both frames below, 40 objects each time. The numbering continues across frames
        // because spawned is captured by reference.
        for (int i = 0; i < 40; ++i) {
            GameObject& g = scene.CreateObject("spawn" + std::to_string(spawned));
            g.AddComponent<Recorder>(log, "s" + std::to_string(spawned++));
        }
    });
    Frames(1);
    EXPECT_THAT(Take(), IsEmpty());
    Frames(1);
    // The 40 objects of the first frame log Awake, OnEnable, Start and Update. The 40 made during
    // the second frame have logged nothing yet.
    ASSERT_EQ(log.size(), 40u * 4);
    EXPECT_EQ(log[0], "s0:Awake");
    EXPECT_EQ(log.back(), "s39:Update");
    // The spawner and two batches of 40.
    EXPECT_EQ(scene.Roots().size(), 81u);
}

class Handles : public SceneTest {};

TEST_F(Handles, DestroyedObjectIdAndWeakResolveToNullAndSlotReuseBumpsGeneration) {
    GameObject& a = scene.CreateObject("a");
    auto& rec = a.AddComponent<engine::Behaviour>();
    ObjectId id = a.Id();
    Weak<engine::Behaviour> weakRec(&rec);
    Weak<GameObject> weakObj(&a);

    scene.Destroy(a);
    // Until the frame ends the object still exists, but handles already treat it as gone.
    EXPECT_EQ(scene.Get(id), &a);
    // An id lookup still finds the object at this stage, so code that asks whether it is alive
    // must use IsDestroyed or a Weak.
    EXPECT_TRUE(a.IsDestroyed());
    EXPECT_FALSE(a.activeInHierarchy());
    EXPECT_FALSE(weakRec);
    EXPECT_EQ(weakObj.Get(), nullptr);
    Frames(1);
    EXPECT_EQ(scene.Get(id), nullptr);

    GameObject& b = scene.CreateObject("b");
    // The new object takes over the freed slot. The higher generation is what keeps the old id
    // from resolving to it.
    EXPECT_EQ(b.Id().index, id.index);
    EXPECT_GT(b.Id().generation, id.generation);
    EXPECT_EQ(scene.Get(id), nullptr);
    EXPECT_EQ(weakObj.Get(), nullptr);
    EXPECT_EQ(scene.Get(b.Id()), &b);
}

TEST_F(Handles, DestroyTwiceInAFrameIsHarmless) {
    GameObject& a = scene.CreateObject("a");
    scene.Destroy(a);
    // The object exists until the frame ends, so the reference is still valid and the call finds
    // it already marked as destroyed.
    scene.Destroy(a);
    Frames(2);
    EXPECT_TRUE(scene.Roots().empty());
}

// Counts the frames its routine has seen.
class Counter : public engine::Behaviour {
  public:
    int ticks = 0;
    void Start() override { engine::StartCoroutine(*this, Count()); }
    engine::Routine Count() {
        for (;;) {
            // Counts before it waits, so starting the routine already gives the first tick.
            ++ticks;
            co_await engine::NextFrame();
        }
    }
};

TEST_F(Lifecycle, DeactivatingStopsRoutinesAndReactivatingDoesNotResumeThem) {
    GameObject& a = scene.CreateObject("a");
    auto& c = a.AddComponent<Counter>();
    Frames(3);
    int before = c.ticks;
    EXPECT_GE(before, 2);
    EXPECT_EQ(scene.routines().RunningCount(), 1u);
    a.SetActive(false);
    // The routine is dropped inside SetActive, without waiting for a frame.
    EXPECT_EQ(scene.routines().RunningCount(), 0u);
    a.SetActive(true);
    Frames(3);
    // Start is the only place that launches the routine, and it does not run a second time, so the
    // count stays where it was.
    EXPECT_EQ(c.ticks, before);
}

TEST_F(Lifecycle, InvokeRunsOnAnInactiveObjectAndIsDroppedOnDestroy) {
    GameObject& a = scene.CreateObject("a");
    auto& b = a.AddComponent<engine::Behaviour>();
    int calls = 0;
    // A delayed call depends on its behaviour still existing, not on it being active; a routine
    // would have been stopped by the line that follows. The delay of 0.1 s is 6 frames, so 10 are
    // enough.
    b.Invoke([&] { ++calls; }, 0.1f);
    a.SetActive(false);
    Frames(10);
    EXPECT_EQ(calls, 1);

    GameObject& doomed = scene.CreateObject("doomed");
    auto& d = doomed.AddComponent<engine::Behaviour>();
    d.Invoke([&] { ++calls; }, 0.1f);
    scene.Destroy(doomed);
    Frames(10);
    // Still the 1 from the first object: the call of the destroyed one was dropped.
    EXPECT_EQ(calls, 1);
}

TEST_F(Lifecycle, InvokeDueInTheFrameItsObjectIsDestroyedDoesNotRun) {
    GameObject& a = scene.CreateObject("a");
    auto& b = a.AddComponent<engine::Behaviour>();
    int calls = 0;
    b.Invoke([&] { ++calls; }, 0.05f);
    // Destroyed from an Update in the very frame the call falls due (routines run after Update).
    GameObject& killer = scene.CreateObject("killer");
    int frame = 0;
    killer.AddComponent<OnUpdate>([&] {
        if (++frame == 2) scene.Destroy(a);
    });
    Frames(1);
    EXPECT_EQ(calls, 0);
    // Runs well past the delay of 0.05 s, or 3 frames, so a call that outlived its object would
    // show up here.
    Frames(5);
    EXPECT_EQ(calls, 0);
}

class Parenting : public SceneTest {};

// True only if every axis is within eps by itself.
bool Near(glm::vec3 a, glm::vec3 b, float eps = 1e-4f) {
    return glm::all(glm::epsilonEqual(a, b, eps));
}
bool SameRotation(glm::quat a, glm::quat b) {
    // A quaternion and its negative describe the same rotation, hence the absolute value. For unit
    // quaternions 1 means equal, and this limit allows a difference of about half a degree.
    return std::abs(glm::dot(a, b)) > 1.f - 1e-5f;
}

TEST_F(Parenting, SetParentKeepsTheWorldPoseUnlessAskedNotTo) {
    GameObject& parent = scene.CreateObject("parent");
    // The parent is moved, turned and scaled, so each part of the pose has to be compensated. The
    // scale is the same on all axes; an uneven one combined with a rotation could skew the child,
    // which position, rotation and scale cannot express.
    parent.transform().LocalPosition({1.f, 2.f, 3.f});
    parent.transform().LocalEulerAngles({0.f, 90.f, 0.f});
    parent.transform().LocalScale(glm::vec3(2.f));
    GameObject& obj = scene.CreateObject("obj");
    obj.transform().LocalPosition({5.f, 0.f, -1.f});
    obj.transform().LocalEulerAngles({30.f, 45.f, 0.f});
    glm::vec3 wp = obj.transform().Position();
    glm::quat wr = obj.transform().Rotation();

    obj.SetParent(&parent);
    EXPECT_EQ(obj.Parent(), &parent);
    EXPECT_TRUE(Near(obj.transform().Position(), wp)) << "world position changed";
    EXPECT_TRUE(SameRotation(obj.transform().Rotation(), wr)) << "world rotation changed";
    // Under a parent of scale 2 the local scale has to become 0.5 for this to stay at 1.
    EXPECT_TRUE(Near(obj.transform().LossyScale(), glm::vec3(1.f)));

    // Back to the root: the world pose survives the round trip.
    obj.SetParent(nullptr);
    EXPECT_TRUE(Near(obj.transform().Position(), wp));
    EXPECT_TRUE(SameRotation(obj.transform().Rotation(), wr));

    glm::vec3 local = obj.transform().LocalPosition();
    // Here the local numbers are kept and the world pose gives way: the same local position is now
    // read in the parent's space.
    obj.SetParent(&parent, KeepWorld::No);
    EXPECT_TRUE(Near(obj.transform().LocalPosition(), local));
    EXPECT_TRUE(Near(obj.transform().Position(), parent.transform().TransformPoint(local)));
}

TEST_F(Parenting, ParentingUnderADescendantIsRefused) {
    engine::ScopedLogSilence quiet;
    GameObject& a = scene.CreateObject("a");
    GameObject& b = a.CreateChild("b");
    // Accepting this would close a loop, with each object the ancestor of the other. The refusal
    // must leave both existing links as they were.
    a.SetParent(&b);
    EXPECT_EQ(a.Parent(), nullptr);
    EXPECT_EQ(b.Parent(), &a);
}

TEST_F(Parenting, MovingUnderAnInactiveParentRunsOnDisable) {
    GameObject& hidden = scene.CreateObject("hidden");
    hidden.SetActive(false);
    GameObject& obj = scene.CreateObject("obj");
    obj.AddComponent<Recorder>(log, "obj");
    // Needed to awaken and enable the object; the move can only disable what has been enabled.
    Frames(1);
    log.clear();
    obj.SetParent(&hidden);
    EXPECT_THAT(log, ElementsAre("obj:OnDisable"));
    EXPECT_FALSE(obj.activeInHierarchy());
}

TEST_F(Parenting, FindByNameAndByPath) {
    GameObject& root = scene.CreateObject("Canvas");
    GameObject& panel = root.CreateChild("Panel");
    GameObject& btn = panel.CreateChild("Play");
    // A plain name is searched at any depth, here two levels down, whereas a path has to match the
    // chain from parent to child, so the reversed one finds nothing.
    EXPECT_EQ(root.Find("Play"), &btn);
    EXPECT_EQ(root.Find("Panel/Play"), &btn);
    EXPECT_EQ(root.Find("Play/Panel"), nullptr);
    EXPECT_EQ(scene.Find("Play"), &btn);
    EXPECT_EQ(scene.Find("Nope"), nullptr);
}

}  // namespace
