// Preference store costs. Goals: a read well under 100 ns (the game reads progress every frame),
// a durable write under 0.5 ms median (one synced WAL commit on a real file).
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "platform/prefs.h"
#include "save/prefs_utils.h"

namespace fs = std::filesystem;

namespace {

// A store in a fresh folder under /tmp (a real disk here, not tmpfs), removed afterwards.
class BenchDir {
  public:
    BenchDir() {
        std::string pattern = "/tmp/decant-bench-prefs-XXXXXX";
        if (char* p = mkdtemp(pattern.data())) path_ = p;
    }
    ~BenchDir() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    std::string str() const { return path_.string(); }

  private:
    fs::path path_;
};

// A save the size of a played-in game: the progress keys plus ownership and decoration keys.
void FillLikeASave(engine::PrefStore& s) {
    for (int i = 0; i < 60; ++i) s.SetInt("unlocked_deco_" + std::to_string(i), i & 1);
    for (int i = 1; i <= 9; ++i) {
        s.SetInt("Tube_" + std::to_string(i), 1);
        s.SetInt("Deco_" + std::to_string(i), 1);
    }
    s.SetInt("Money", 1234);
    s.SetInt("CurrentLevel", 57);
    s.SetString("CurrentLevelUrl", "http://127.0.0.1/levels.txt");
}

void BM_PrefsReadInt(benchmark::State& state) {
    BenchDir dir;
    auto store = engine::OpenPrefStore(dir.str());
    FillLikeASave(*store);
    for (auto _ : state) benchmark::DoNotOptimize(store->GetInt("CurrentLevel", 1));
}
BENCHMARK(BM_PrefsReadInt);

// What game code pays: the facade and a PrefsUtils property.
void BM_PrefsUtilsProperty(benchmark::State& state) {
    BenchDir dir;
    engine::Prefs::Install(engine::OpenPrefStore(dir.str()));
    FillLikeASave(engine::Prefs::Store());
    for (auto _ : state) benchmark::DoNotOptimize(decant::PrefsUtils::CurrentLevel2());
    engine::Prefs::Install(nullptr);
}
BENCHMARK(BM_PrefsUtilsProperty);

void BM_PrefsReadString(benchmark::State& state) {
    BenchDir dir;
    auto store = engine::OpenPrefStore(dir.str());
    FillLikeASave(*store);
    for (auto _ : state) benchmark::DoNotOptimize(store->GetString("CurrentLevelUrl", ""));
}
BENCHMARK(BM_PrefsReadString);

// One committed, synced transaction per iteration; the counters give the per-write median and
// tail, which the mean hides (a WAL checkpoint every thousand writes costs more).
void BM_PrefsDurableWrite(benchmark::State& state) {
    BenchDir dir;
    auto store = engine::OpenPrefStore(dir.str());
    FillLikeASave(*store);
    std::vector<double> us;
    us.reserve(1 << 16);
    int32_t v = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(store->SetInt("Money", ++v));
        us.push_back(
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
    }
    std::sort(us.begin(), us.end());
    if (!us.empty()) {
        state.counters["p50_us"] = us[us.size() / 2];
        state.counters["p99_us"] = us[us.size() * 99 / 100];
        state.counters["max_us"] = us.back();
    }
}
BENCHMARK(BM_PrefsDurableWrite)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

}  // namespace
