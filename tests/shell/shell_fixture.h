#pragma once
// The real game scene with memory saves, a fresh simulated clock, a temp data folder, recorded
// audio and a local device plugin; buttons are pressed by object name through the UI hit test.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "ads/ads_helper.h"
#include "app/game_scene.h"
#include "backend/delayed_start_launcher.h"
#include "backend/fir_helper.h"
#include "common/test_env.h"
#include "platform/audio.h"
#include "platform/device.h"
#include "platform/input.h"
#include "platform/prefs.h"
#include "platform/random.h"
#include "platform/resources.h"
#include "platform/scene.h"
#include "platform/time.h"
#include "platform/ui.h"

namespace shelltest {

inline constexpr float kFrame = 1.f / 60.f;

// The shared environment, with the analytics service started as at launch.
struct Globals : testenv::TestEnv {
    Globals() { decant::FIRhelper::Start(); }
};

class GameSceneTest : public ::testing::Test {
  protected:
    // Saves are set up before the scene is built, as a launch finds them.
    virtual void BeforeBuild() {}
    void SetUp() override {
        BeforeBuild();
        scene = std::make_unique<engine::Scene>();
        decant::BuildGameScene(*scene, refs);
        Frames(1);
    }
    void TearDown() override { scene.reset(); }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) scene->Tick(kFrame);
    }
    void Seconds(float s) { Frames(static_cast<int>(s / kFrame + 0.5f)); }
    bool Until(const std::function<bool()>& cond, float maxSeconds = 10.f) {
        return scene->TickUntil(cond, static_cast<int>(maxSeconds / kFrame), kFrame);
    }

    // A press and release on the button's screen centre, one frame each. False when no active
    // button has that name.
    bool Press(const std::string& name) {
        auto p = scene->ui().ButtonPoint(name);
        if (!p) return false;
        scene->input().QueuePointerDown(*p);
        Frames(1);
        scene->input().QueuePointerUp(*p);
        Frames(1);
        return true;
    }
    engine::GameObject& Obj(const std::string& name) {
        engine::GameObject* o = scene->Find(name);
        if (!o) throw std::runtime_error("no object " + name);
        return *o;
    }
    engine::Button& Btn(const std::string& name) { return *Obj(name).GetComponent<engine::Button>(); }

    // Analytics events delivered so far (the local service writes one JSON line each).
    std::vector<std::string> Events() const {
        std::vector<std::string> out;
        decant::FIRhelper::Flush();
        std::ifstream in(g.dataDir / "analytics.jsonl");
        for (std::string line; std::getline(in, line);) {
            auto at = line.find("\"name\":\"");
            if (at == std::string::npos) continue;
            at += 8;
            out.push_back(line.substr(at, line.find('"', at) - at));
        }
        return out;
    }
    int Requests(const std::string& what) const {
        int n = 0;
        for (auto& r : g.device->requests) n += r == what;
        return n;
    }

    Globals g;
    std::unique_ptr<engine::Scene> scene;
    decant::GameSceneRefs refs;
};

}  // namespace shelltest
