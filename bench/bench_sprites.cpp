// The sprite atlas at start: every picture the table names painted once, as a renderer asks for
// them on its first frames.
#include <benchmark/benchmark.h>

#include "app/assets/assets.h"
#include "platform/sprite_art.h"

namespace {

void BM_PaintWholeAtlas(benchmark::State& state) {
    decant::assets::InstallArt();
    const auto& names = decant::assets::SpriteNames();
    size_t pixels = 0;
    for (auto _ : state) {
        for (const std::string& name : names) {
            engine::SpriteImage img;
            engine::SpriteArt::Paint(name, img);
            pixels += img.rgba.size() / 4;
            benchmark::DoNotOptimize(img.rgba.data());
        }
    }
    state.counters["sprites"] = double(names.size());
    state.counters["pixels"] = benchmark::Counter(double(pixels), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_PaintWholeAtlas)->Unit(benchmark::kMillisecond);

}  // namespace
