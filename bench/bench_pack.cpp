// The level pack's install on its worker thread: every line through the level load's own test,
// the files written together with one sync. Runs beside the frames, so this is how long a pack
// takes to land, not a frame cost (the window trace shows no stall during it).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/log.h"
#include "platform/resources.h"
#include "save/level_files.h"
#include "shell/load_level.h"

namespace {

// n lines cycling through the packaged new-mode levels.
std::string Pack(int n) {
    std::vector<std::string> levels;
    for (int i = 1; i <= 100; ++i)
        if (auto t = engine::Resources::LoadText(
                decant::LevelFiles::ResourceName(decant::PrefsUtils::PlayMode::New, i)))
            levels.push_back(*t);
    std::string out;
    for (int i = 1; i <= n; ++i) {
        std::string level = levels[static_cast<size_t>(i - 1) % levels.size()];
        while (!level.empty() && (level.back() == '\n' || level.back() == '\r')) level.pop_back();
        out += "Level_" + std::to_string(i) + "|" + level + "\n";
    }
    return out;
}

void BM_InstallPack(benchmark::State& state) {
    engine::Log::SetEcho(engine::Log::Echo::Silent);
    const std::string text = Pack(static_cast<int>(state.range(0)));
    const auto dir = std::filesystem::temp_directory_path() / "decant_bench_pack";
    for (auto _ : state) {
        std::filesystem::remove_all(dir);
        decant::PackInstall r = decant::LoadLevel::InstallPack(text, 2, dir.string(), {true, 2});
        if (!r.installed) state.SkipWithError(r.why.c_str());
    }
    std::filesystem::remove_all(dir);
    state.counters["bytes"] = static_cast<double>(text.size());
    state.counters["lines/s"] =
        benchmark::Counter(static_cast<double>(state.range(0)) * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate);
}
BENCHMARK(BM_InstallPack)->Arg(500)->Arg(5000)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

}  // namespace
