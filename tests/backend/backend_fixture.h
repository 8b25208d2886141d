#pragma once
// A scene with the dispatcher and the backend's ApiManager, pointed at a real HTTP server on
// 127.0.0.1 that records what it receives. Endpoint paths are set so each endpoint is told apart
// by its path; the server answers {"status":1} unless a test says otherwise.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "backend/api_manager.h"
#include "common/test_env.h"
#include "common/test_server.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/scene.h"
#include "backend/main_thread_dispatcher.h"

namespace backendtest {

class BackendTest : public ::testing::Test {
  protected:
    void SetUp() override {
        scene = std::make_unique<engine::Scene>();
        scene->CreateObject("MainThreadDispatcher").AddComponent<decant::MainThreadDispatcher>();
        manager = &scene->CreateObject("ApiManager").AddComponent<decant::ApiManager>();
        scene->AwakePending();
        decant::ApiManager::SetBaseAddress(server.Url("/"));
        decant::ApiManager::API_LOG_EVENT = "event?";
        decant::ApiManager::API_LOG_INSTALL = "install?";
        decant::ApiManager::UpdateGcmId = "gcm?";
        decant::ApiManager::Login = "login?";
        decant::ApiManager::UpdatePlayerInfo = "player?";
        decant::ApiManager::GetTowerInfo = "tower?";
    }
    void TearDown() override { scene.reset(); }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) scene->Tick();
    }
    void Seconds(float s) { Frames(static_cast<int>(s * 60.f + 0.5f)); }
    std::vector<std::string> Targets() const {
        std::vector<std::string> out;
        for (auto& h : server.Hits()) out.push_back(h.target);
        return out;
    }
    static std::string DeviceId() { return engine::Device::Plugin().DeviceId(); }
    static bool LogHas(const std::string& fragment) { return engine::Log::Contains(fragment); }

    testenv::TestEnv env;
    testserver::TestServer server;
    std::unique_ptr<engine::Scene> scene;
    decant::ApiManager* manager = nullptr;
};

}  // namespace backendtest
