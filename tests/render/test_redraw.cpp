// A window keeps its last frame only while the picture would not change: a change of any field the
// renderer draws is drawn with no input to wake it (a change of UI elements alone within 1/20 s,
// the rate such a part is drawn at), and what a covering element hides changes nothing.
#include <cstdlib>
#include <functional>
#include <memory>

#include <gtest/gtest.h>

#include "platform/camera.h"
#include "platform/render.h"
#include "platform/scene.h"
#include "platform/ui.h"
#include "platform/window.h"

namespace {

class Redraw : public ::testing::Test {
  protected:
    void SetUp() override {
        // A window as the player gets one (it skips unchanged frames), on a display-less driver.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        window = engine::CreateWindow(
            {.mode = engine::WindowMode::Window, .width = 270, .height = 480, .vsync = false});
        if (!window)
            GTEST_SKIP() << "no GL ES 3 context could be created (SDL offscreen + EGL/Mesa missing?)";
        scene.SetScreenSize(window->Width(), window->Height());

        auto& cam = scene.CreateObject("Main Camera");
        cam.Tag("MainCamera");
        cam.AddComponent<engine::Camera>();
        cam.transform().LocalPosition({0.f, 0.f, -10.f});
        auto& sp = scene.CreateObject("Sprite");
        sprite = &sp.AddComponent<engine::SpriteRenderer>();
        sprite->sprite = std::make_shared<engine::Sprite>(engine::Sprite{.name = "coin"});

        auto& canvas = scene.CreateObject("Canvas");
        canvas.AddComponent<engine::UIElement>().stretch = true;
        auto& bo = scene.CreateObject("Btn_Test", &canvas);
        button = &bo.AddComponent<engine::Button>();
        button->size = {200.f, 80.f};
        button->offset = {0.f, 200.f};
        auto& io = scene.CreateObject("Plain", &canvas);
        image = &io.AddComponent<engine::Image>();
        image->size = {200.f, 80.f};
        auto& lo = scene.CreateObject("Label", &canvas);
        label = &lo.AddComponent<engine::Label>();
        label->text = "Level 1";
        label->offset = {0.f, -200.f};
        label->size = {300.f, 80.f};
        scene.AwakePending();
    }

    // One frame as the loop runs it: the scene steps, then the window presents.
    engine::Present Frame() {
        scene.Tick();
        return window->Render(scene);
    }

    // A change of UI elements alone is drawn (as a part) at a part's rate: within four frames of
    // 1/60 s. What the frame was drawn as, or Unchanged.
    engine::Present DrawnSoon() {
        for (int i = 0; i < 4; ++i)
            if (engine::Present p = Frame(); p != engine::Present::Unchanged) return p;
        return engine::Present::Unchanged;
    }

    std::unique_ptr<engine::Window> window;
    engine::Scene scene;
    engine::SpriteRenderer* sprite = nullptr;
    engine::Button* button = nullptr;
    engine::Image* image = nullptr;
    engine::Label* label = nullptr;
};

TEST_F(Redraw, AChangeOfOnlyAButtonsInteractableStateIsDrawnWithoutInput) {
    Frame();
    ASSERT_EQ(Frame(), engine::Present::Unchanged);
    button->interactable = false;
    EXPECT_EQ(DrawnSoon(), engine::Present::Part);
    EXPECT_EQ(Frame(), engine::Present::Unchanged);
    button->interactable = true;
    EXPECT_EQ(DrawnSoon(), engine::Present::Part);
}

TEST_F(Redraw, EveryDrawnFieldChangeIsDrawnAndNothingElseIs) {
    struct Case {
        const char* what;
        std::function<void()> change;
    };
    const Case cases[] = {
        {"sprite size",
         [&] {
             sprite->size = {2.f, 2.f};
         }},
        {"sprite sorting order", [&] { sprite->sortingOrder = 3; }},
        {"sprite disabled", [&] { sprite->enabled = false; }},
        {"label font size", [&] { label->fontSize = 40.f; }},
        {"label outline",
         [&] {
             label->outline = {0.f, 0.f, 0.f, 1.f};
         }},
        {"label bold", [&] { label->bold = !label->bold; }},
        {"label alignment", [&] { label->align = engine::TextAlign::Left; }},
        {"image corner radius", [&] { image->cornerRadius = 20.f; }},
        {"image gradient",
         [&] {
             image->gradientTop = {1.f, 0.f, 0.f, 1.f};
         }},
        {"button normal sprite", [&] { button->normalSprite = "button_blue"; }},
    };
    Frame();
    for (const Case& c : cases) {
        ASSERT_EQ(Frame(), engine::Present::Unchanged) << "before " << c.what;
        c.change();
        EXPECT_NE(DrawnSoon(), engine::Present::Unchanged) << c.what;
    }
    // What the renderer does not draw keeps the frame: a click list, a button's raycast flag.
    button->AddListener([] {});
    button->raycastTarget = false;
    EXPECT_EQ(Frame(), engine::Present::Unchanged);
}

TEST_F(Redraw, WhatAnOpaqueFullScreenElementHidesChangesNothing) {
    auto& coverObj = scene.CreateObject("Cover");
    auto& cover = coverObj.AddComponent<engine::Image>();
    cover.stretch = true;
    cover.order = 200;
    cover.color = {0.2f, 0.2f, 0.4f, 1.f};
    cover.gradientTop = {0.4f, 0.5f, 0.9f, 1.f};
    auto& barObj = scene.CreateObject("Bar", &coverObj);
    auto& bar = barObj.AddComponent<engine::ProgressBar>();
    bar.size = {200.f, 30.f};
    scene.AwakePending();
    Frame();
    ASSERT_EQ(Frame(), engine::Present::Unchanged);
    // The world and the UI under the cover move: nothing to draw.
    sprite->size = {3.f, 3.f};
    label->text = "Level 2";
    EXPECT_EQ(Frame(), engine::Present::Unchanged);
    // What lies on the cover still shows.
    bar.value = 0.5f;
    EXPECT_EQ(DrawnSoon(), engine::Present::Part);
    // Not opaque any more: what lay under it shows again, drawn at the next frame.
    cover.color.a = 0.9f;
    EXPECT_EQ(Frame(), engine::Present::Drawn);
    EXPECT_EQ(Frame(), engine::Present::Unchanged);
}

}  // namespace
