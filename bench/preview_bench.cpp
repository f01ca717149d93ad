// Building and drawing the default scene in a process without the tweak and
// in one with it: what the recolouring costs a whole screen, start to picture.
#include <benchmark/benchmark.h>

#include "bench/bench_device.h"
#include "tools/render/renderer.h"
#include "tools/scene/scene.h"

namespace {

bench::BenchDevice& bench() {
    static bench::BenchDevice b;
    return b;
}

void screen(benchmark::State& s, bool inject, bool draw) {
    const scene::Scene sc = scene::builtinScene("generic");
    platform::Device& device = bench().device();
    for (auto _ : s) {
        platform::Process& p = device.launch(sc.app, inject);
        {
            platform::Process::Scope scope(p);
            scene::RunResult run = scene::runScene(sc);
            if (draw) benchmark::DoNotOptimize(render::renderScreen(run.root, sc.screen).get());
        }
        s.PauseTiming();
        device.terminate(p);
        s.ResumeTiming();
    }
}

void BM_BuildAndDrawWithoutTweak(benchmark::State& s) { screen(s, false, true); }
void BM_BuildAndDrawWithTweak(benchmark::State& s) { screen(s, true, true); }
void BM_BuildOnlyWithoutTweak(benchmark::State& s) { screen(s, false, false); }
void BM_BuildOnlyWithTweak(benchmark::State& s) { screen(s, true, false); }

BENCHMARK(BM_BuildAndDrawWithoutTweak)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuildAndDrawWithTweak)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuildOnlyWithoutTweak)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BuildOnlyWithTweak)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
