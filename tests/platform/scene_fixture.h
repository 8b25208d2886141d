#pragma once
// Shared setup for the engine tests: a fresh simulated clock, then a scene, per test.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/log.h"
#include "platform/object.h"
#include "platform/scene.h"
#include "platform/time.h"

namespace enginetest {

inline constexpr float kFrame = 1.f / 60.f;

// Installs the clock before the scene exists, so the scene never sees a clock of another test.
struct FreshClock {
    FreshClock() { engine::Time::Install(std::make_shared<engine::SimulatedClock>()); }
};

class SceneTest : public ::testing::Test {
  protected:
    void Frames(int n) {
        for (int i = 0; i < n; ++i) scene.Tick(kFrame);
    }
    FreshClock clock_;
    std::vector<std::string> log;  // declared before the scene: OnDestroy still writes to it
    engine::Scene scene;
};

// Writes every lifecycle call as "<who>:<Call>" into a shared log.
class Recorder : public engine::Behaviour {
  public:
    Recorder(std::vector<std::string>& log, std::string who) : log_(log), who_(std::move(who)) {}
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

  private:
    void Note(const char* what) { log_.push_back(who_ + ":" + what); }
    std::vector<std::string>& log_;
    std::string who_;
};

}  // namespace enginetest
