// Building and drawing the default scene in a process without the tweak and
// in one with it: what the recolouring costs a whole screen, start to picture.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "bench/bench_device.h"
#include "platform/uikit/drawing/blur.h"
#include "platform/uikit/images/uiimage.h"
#include "tools/engine/render/renderer.h"
#include "tools/engine/scene.h"

namespace {

// Provisioned once, on first use. The variants with and without the tweak launch from the same
// folder, so they differ only in injection.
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
            scene::RunResult run = scene::runScene(sc, p);
            if (draw) benchmark::DoNotOptimize(render::renderScreen({p}, run.root, sc.screen).get());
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

// Encoding the drawn screen (with the tweak) as the preview's PNG file is.
void BM_EncodeScreenPNG(benchmark::State& s) {
    const scene::Scene sc = scene::builtinScene("generic");
    platform::Device& device = bench().device();
    platform::Process& p = device.launch(sc.app, true);
    render::Surface image;
    {
        platform::Process::Scope scope(p);
        scene::RunResult run = scene::runScene(sc, p);
        image = render::renderScreen({p}, run.root, sc.screen);
    }
    device.terminate(p);
    std::size_t bytes = 0;
    for (auto _ : s) {
        std::string out;
        if (!ui::encodePNG(image.get(), out)) s.SkipWithError("encoding failed");
        bytes = out.size();
    }
    s.counters["file_bytes"] = static_cast<double>(bytes);
}

// The box blur of a backdrop's size (a bar at scale 2) over varied pixels.
void BM_BoxBlurBar(benchmark::State& s) {
    const int w = 640, h = 200;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    const int stride = cairo_image_surface_get_stride(surface);
    // Holds a pristine copy laid out with the surface's own stride, so that one memcpy can restore
    // the whole picture. With 2,560 bytes to a row, that is 512,000 bytes.
    std::string original(static_cast<std::size_t>(stride) * h, '\0');
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // The arithmetic is unsigned and wraps modulo 2^32. For x = 1 and y = 0 the product is
            // 0x9E3779B1, which gives the opaque pixel 0xFF9E3779.
            const std::uint32_t px = 0xff000000u | (static_cast<std::uint32_t>(x * 2654435761u + y * 40503u) >> 8);
            std::memcpy(&original[static_cast<std::size_t>(y) * stride + x * 4], &px, 4);
        }
    for (auto _ : s) {
        // The blur works in place, so without this reset each iteration would blur an already
        // smoothed picture. The copy is kept out of the timing, and the flush and mark_dirty tell
        // cairo about the direct write.
        s.PauseTiming();
        cairo_surface_flush(surface);
        std::memcpy(cairo_image_surface_get_data(surface), original.data(), original.size());
        cairo_surface_mark_dirty(surface);
        s.ResumeTiming();
        cg::boxBlur(surface, 20);
    }
    cairo_surface_destroy(surface);
}

BENCHMARK(BM_BuildAndDrawWithoutTweak)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuildAndDrawWithTweak)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuildOnlyWithoutTweak)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BuildOnlyWithTweak)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EncodeScreenPNG)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BoxBlurBar)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
