#pragma once
// Everything global that a game scene reads, made fresh before the scene exists and put back after
// it is gone: the simulated clock, an in-memory save, a temporary data folder, recorded audio, a
// local device plugin, and the singletons of the timed actions and analytics. The ad and session
// flags live on their components and start fresh with each scene. Declare it before the scene so
// it outlives it.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "backend/api_endpoints.h"
#include "backend/api_manager.h"
#include "backend/delayed_start_launcher.h"
#include "backend/fir_helper.h"
#include "platform/ads_sdk.h"
#include "backend/log_event_api.h"
#include "backend/log_install_api.h"
#include "platform/audio.h"
#include "platform/device.h"
#include "platform/http.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/random.h"
#include "platform/resources.h"
#include "platform/time.h"
#include "platform/timers.h"

namespace testenv {

class TestEnv {
  public:
    TestEnv() {
        engine::Log::SetEcho(engine::Log::Echo::Silent);
        engine::Log::Clear();
        engine::Time::Install(std::make_shared<engine::SimulatedClock>());
        engine::Prefs::Install(engine::MakeMemoryPrefStore());
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = info ? std::string(info->test_suite_name()) + "_" + info->name() : "env";
        for (char& c : name)
            if (c == '/') c = '_';
        dataDir =
            std::filesystem::temp_directory_path() / ("decant_" + std::to_string(::getpid()) + "_" + name);
        std::filesystem::remove_all(dataDir);
        std::filesystem::create_directories(dataDir);
        engine::Resources::SetPersistentDataPath(dataDir);
        resourceRoot = engine::Resources::Root();
        audio = std::make_shared<engine::RecordingAudioDevice>();
        engine::Audio::Install(audio);
        device = std::make_shared<engine::LocalDevicePlugin>();
        engine::Device::Install(device);
        engine::Random::Seed(7);
        engine::Ads::ResetForTests();
        UseAds(false);
        decant::DelayedStartLauncher::ResetForTests();
        decant::FIRhelper::ResetForTests();
        ResetBackend();
    }
    ~TestEnv() {
        // Answers still on their way must not reach the next test's scene.
        if (engine::Http::InFlight() > 0) engine::Http::Client().Settle();
        ResetBackend();
        decant::DelayedStartLauncher::ResetForTests();
        engine::SystemTimers::StopAllForShutdown();
        engine::Ads::ResetForTests();
        decant::FIRhelper::Flush();
        engine::Resources::SetRoot(resourceRoot);
        std::error_code ec;
        std::filesystem::remove_all(dataDir, ec);
        engine::Log::SetEcho(engine::Log::Echo::Stderr);
    }
    // The local ad networks of the scene about to be built: they fill every load (or none) after
    // 50 ms, and an automatic viewer watches each card to its end (or closes rewarded cards
    // early). Cards are short, and shows of one format may follow each other at once.
    static void UseAds(bool fill, bool closeEarly = false) {
        engine::Ads::UseLocalSettings(TestAds(fill, closeEarly));
        engine::Prefs::SetInt("cf_giftDeltatime", 0);
        engine::Prefs::SetInt("cf_fullDeltatime", 0);
    }
    // The same for the networks of the scene that runs: later loads and shows follow the new
    // settings, and when they fill a rewarded video is ready at once.
    static void AdsNow(bool fill, bool closeEarly = false) {
        engine::Ads::UpdateLocalSettings(TestAds(fill, closeEarly));
    }
    static engine::LocalAdSettings TestAds(bool fill, bool closeEarly) {
        engine::LocalAdSettings s;
        s.fillRate = fill ? 1.0 : 0.0;
        s.loadLatencyMs = 50;
        s.autoViewer = true;
        s.viewSeconds = 0.2;
        s.rewardedSeconds = 0.5;
        s.earlyCloseRate = closeEarly ? 1.0 : 0.0;
        s.rewardAfterClose = 0.0;
        return s;
    }

    static void ResetBackend() {
        decant::ApiManager::ResetSettings();
        decant::LogEventApi::ResetForTests();
        decant::LogInstallApi::ResetForTests();
        decant::UpdateGcmApi::ResetForTests();
    }
    TestEnv(const TestEnv&) = delete;
    TestEnv& operator=(const TestEnv&) = delete;

    std::filesystem::path dataDir;
    std::filesystem::path resourceRoot;  // put back at the end: a test may serve its own
    std::shared_ptr<engine::RecordingAudioDevice> audio;
    std::shared_ptr<engine::LocalDevicePlugin> device;
};

}  // namespace testenv
