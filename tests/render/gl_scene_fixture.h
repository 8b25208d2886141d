#pragma once
// A GL renderer on SDL's offscreen driver (270 x 480) over a scene with its main camera, for the
// tests that compare what the renderer draws; skipped where no GL ES 3 context can be made.
#include <cstdlib>
#include <memory>

#include <gtest/gtest.h>

#include "app/assets/assets.h"
#include "platform/camera.h"
#include "platform/scene.h"
#include "platform/sdl/gl_renderer.h"
#include "platform/window.h"

class GlSceneTest : public ::testing::Test {
  protected:
    // A fixture's own SetUp calls this first and stops when IsSkipped().
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        window = engine::CreateWindow({.mode = engine::WindowMode::Offscreen, .width = 270, .height = 480});
        if (!window)
            GTEST_SKIP() << "no GL ES 3 context could be created (SDL offscreen + EGL/Mesa missing?)";
        ASSERT_TRUE(renderer.Init());
        decant::assets::InstallArt();
        auto& c = scene.CreateObject("Main Camera");
        cam = &c.AddComponent<engine::Camera>();
        cam->backgroundColor = {0.62f, 0.8f, 0.98f, 1.f};
        c.transform().LocalPosition({0.f, 0.f, -10.f});
    }

    std::unique_ptr<engine::Window> window;
    engine::gl::Renderer renderer;
    engine::Scene scene;
    engine::Camera* cam = nullptr;
};
