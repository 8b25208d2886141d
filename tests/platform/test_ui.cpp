// The UI takes presses before the world does: buttons are pressed through real pointer input at
// their screen point, panels block, inactive elements do not, the topmost element wins.
#include <gtest/gtest.h>

#include "platform/input.h"
#include "platform/ui.h"
#include "scene_fixture.h"

using engine::Button;
using engine::GameObject;
using engine::Image;
using enginetest::SceneTest;

namespace {

class UITest : public SceneTest {
  protected:
    // A 200x100 button at the screen centre of the 540x960 reference screen.
    Button& MakeButton(const char* name, GameObject* parent = nullptr, int order = 0) {
        GameObject& g = scene.CreateObject(name, parent);
        auto& b = g.AddComponent<Button>();
        b.size = {200.f, 100.f};
        b.order = order;
        b.AddListener([this, name] { clicks.push_back(name); });
        return b;
    }
    void Press(glm::vec2 p) {
        scene.input().QueuePointerDown(p);
        Frames(1);
    }
    void Release(glm::vec2 p) {
        scene.input().QueuePointerUp(p);
        Frames(1);
    }
    bool WorldSawPress() { return scene.input().GetMouseButtonDown(0); }
    glm::vec2 centre{270.f, 480.f};
    std::vector<std::string> clicks;
};

TEST_F(UITest, PressOnAButtonIsTakenFromTheWorldAndTheClickFiresOnRelease) {
    Button& b = MakeButton("Play");
    Press(centre);
    EXPECT_FALSE(WorldSawPress());
    EXPECT_TRUE(scene.input().PointerWentDown());  // the raw press still happened
    EXPECT_TRUE(b.IsPressed());
    EXPECT_TRUE(clicks.empty()) << "clicked on press";
    Release(centre + glm::vec2(50.f, 20.f));  // still over the button
    EXPECT_EQ(clicks, std::vector<std::string>{"Play"});
    EXPECT_FALSE(b.IsPressed());
    // A press beside it goes to the world.
    Press({20.f, 20.f});
    EXPECT_TRUE(WorldSawPress());
}

TEST_F(UITest, ReleaseAwayFromThePressedButtonDoesNotClick) {
    MakeButton("Play");
    Press(centre);
    Release({20.f, 20.f});
    EXPECT_TRUE(clicks.empty());
    // Pressing elsewhere and releasing over the button does not click it either.
    Press({20.f, 20.f});
    Release(centre);
    EXPECT_TRUE(clicks.empty());
}

TEST_F(UITest, PressAndReleaseInOneFrameClicks) {
    MakeButton("Play");
    scene.input().QueuePointerDown(centre);
    scene.input().QueuePointerUp(centre);
    Frames(1);
    EXPECT_EQ(clicks.size(), 1u);
}

TEST_F(UITest, PanelThatIsARaycastTargetBlocksTheWorldButPlainImagesDoNot) {
    GameObject& deco = scene.CreateObject("deco");
    deco.AddComponent<Image>().size = {400.f, 400.f};
    Press(centre);
    EXPECT_TRUE(WorldSawPress());
    Release(centre);

    GameObject& panel = scene.CreateObject("panel");
    auto& img = panel.AddComponent<Image>();
    img.stretch = true;
    img.raycastTarget = true;
    Press({10.f, 900.f});
    EXPECT_FALSE(WorldSawPress());
}

TEST_F(UITest, InactiveOrDisabledButtonsAreNotHit) {
    GameObject& holder = scene.CreateObject("holder");
    holder.AddComponent<Image>().stretch = true;  // layout parent only, not a raycast target
    Button& b = MakeButton("Play", &holder);
    struct Case {
        const char* what;
        std::function<void()> off, on;
    };
    for (const Case& c :
         {Case{"object", [&] { b.gameObject().SetActive(false); }, [&] { b.gameObject().SetActive(true); }},
          Case{"parent", [&] { holder.SetActive(false); }, [&] { holder.SetActive(true); }},
          Case{"component", [&] { b.enabled(false); }, [&] { b.enabled(true); }}}) {
        c.off();
        EXPECT_FALSE(scene.ui().ButtonPoint("Play")) << c.what;
        Press(centre);
        EXPECT_TRUE(WorldSawPress()) << c.what;
        Release(centre);
        EXPECT_TRUE(clicks.empty()) << c.what;
        c.on();
    }
    Press(centre);
    Release(centre);
    EXPECT_EQ(clicks.size(), 1u);
}

TEST_F(UITest, NonInteractableButtonStillBlocksButNeverClicks) {
    Button& b = MakeButton("Play");
    b.interactable = false;
    Press(centre);
    EXPECT_FALSE(WorldSawPress());
    Release(centre);
    EXPECT_TRUE(clicks.empty());
}

TEST_F(UITest, HigherOrderIsOnTopWhateverTheCreationOrder) {
    MakeButton("Top", nullptr, 5);
    MakeButton("Bottom", nullptr, 1);
    Press(centre);
    Release(centre);
    EXPECT_EQ(clicks, std::vector<std::string>{"Top"});

    // A child draws over its parent.
    clicks.clear();
    Button& parent = MakeButton("Parent", nullptr, 9);
    MakeButton("Child", &parent.gameObject());
    Press(centre);
    Release(centre);
    EXPECT_EQ(clicks, std::vector<std::string>{"Child"});
}

// The draw list leaves out roots with no element below them until the tree changes: a button put
// under such a root later (created there, or moved there) must be drawn and hit at once.
TEST_F(UITest, AButtonThatComesUnderARootWithoutElementsIsHitAtOnce) {
    MakeButton("Under");
    GameObject& world = scene.CreateObject("World");  // drawn after Under: on top of it
    scene.CreateObject("Room", &world);
    Press(centre);
    Release(centre);
    EXPECT_EQ(clicks, std::vector<std::string>{"Under"});

    clicks.clear();
    MakeButton("InTheWorld", scene.Find("Room"));
    Press(centre);
    Release(centre);
    EXPECT_EQ(clicks, std::vector<std::string>{"InTheWorld"});

    clicks.clear();
    GameObject& other = scene.CreateObject("Other");
    Frames(1);
    MakeButton("Moved").gameObject().SetParent(&other);
    scene.Destroy(*scene.Find("World"));
    Press(centre);
    Release(centre);
    EXPECT_EQ(clicks, std::vector<std::string>{"Moved"});
    EXPECT_EQ(scene.ui().DrawList().size(), 2u) << "Under and Moved; the destroyed root's button is gone";
}

TEST_F(UITest, ButtonPointFollowsLayoutAndScreenScale) {
    Button& b = MakeButton("Close");
    b.anchor = {1.f, 1.f};
    b.pivot = {1.f, 1.f};
    b.offset = {-20.f, -20.f};
    b.size = {80.f, 80.f};
    auto p = scene.ui().ButtonPoint("Close");
    ASSERT_TRUE(p);
    EXPECT_FLOAT_EQ(p->x, 540.f - 20.f - 40.f);
    EXPECT_FLOAT_EQ(p->y, 960.f - 20.f - 40.f);
    scene.SetScreenSize(1080, 1920);
    p = scene.ui().ButtonPoint("Close");
    EXPECT_FLOAT_EQ(p->x, 1080.f - 120.f);
    Press(*p);
    Release(*p);
    EXPECT_EQ(clicks, std::vector<std::string>{"Close"});
    EXPECT_FALSE(scene.ui().ButtonPoint("Nope"));
}

TEST_F(UITest, ButtonDestroyedWhileHeldDoesNotClick) {
    Button& b = MakeButton("Play");
    Press(centre);
    scene.Destroy(b.gameObject());
    Frames(1);
    Release(centre);
    EXPECT_TRUE(clicks.empty());
}

TEST_F(UITest, ClickHandlerMayChangeTheClickList) {
    Button& b = MakeButton("Play");
    b.AddListener([&] { b.RemoveAllListeners(); });
    b.AddListener([&] { clicks.push_back("third"); });
    Press(centre);
    Release(centre);
    EXPECT_EQ(clicks, (std::vector<std::string>{"Play", "third"}));
    Press(centre);
    Release(centre);
    EXPECT_EQ(clicks.size(), 2u);
}

}  // namespace
