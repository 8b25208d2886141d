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

#include "backend/delayed_start_launcher.h"
#include "backend/fir_helper.h"
#include "platform/audio.h"
#include "platform/device.h"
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
        decant::DelayedStartLauncher::ResetForTests();
        decant::FIRhelper::ResetForTests();
    }
    ~TestEnv() {
        decant::DelayedStartLauncher::ResetForTests();
        engine::SystemTimers::StopAllForShutdown();
        decant::FIRhelper::Flush();
        engine::Resources::SetRoot(resourceRoot);
        std::error_code ec;
        std::filesystem::remove_all(dataDir, ec);
        engine::Log::SetEcho(engine::Log::Echo::Stderr);
    }
    TestEnv(const TestEnv&) = delete;
    TestEnv& operator=(const TestEnv&) = delete;

    std::filesystem::path dataDir;
    std::filesystem::path resourceRoot;  // put back at the end: a test may serve its own
    std::shared_ptr<engine::RecordingAudioDevice> audio;
    std::shared_ptr<engine::LocalDevicePlugin> device;
};

}  // namespace testenv
