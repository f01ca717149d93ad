// averageColor (a scaled draw into one pixel, in passes) against a plain loop
// that sums the same premultiplied pixels, for an icon and a large picture.
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "colour/image_ops.h"
#include "platform/host/process.h"
#include "platform/uikit/uiimage.h"
#include "tools/device/temp_folder.h"

namespace {

// A device in a temporary folder with one UI process made current.
struct Host {
    // Members are built in the order written and destroyed in reverse. The folder must exist
    // before the device opens it, and the process must be launched before the scope can make it
    // current.
    tools::TemporaryFolder root{"tintara-bench"};  // outlives the device
    platform::Device device{root.path()};
    platform::Process::Scope scope{device.launch(std::string("com.example.bench"), false)};
};

Host& host() {
    // Built on the first call and kept until the program exits, so both benchmarks at both sizes
    // share one process.
    static Host h;
    return h;
}

// An opaque picture of pseudo-random pixels.
rt::Id picture(int side) {
    // Called for its effect: the process has to be current before the image object is made at the
    // end of this function.
    host();
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, side, side);
    // Cairo wants a flush before its pixels are touched directly and a mark_dirty afterwards, or
    // it may work from stale data.
    cairo_surface_flush(s);
    unsigned char* data = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s);
    std::uint32_t v = 12345;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            // The unsigned product wraps modulo 2^32. The seed is fixed, so both benchmarks read
            // identical pixels at a given size.
            v = v * 1664525u + 1013904223u;
            // The shift leaves 24 bits for colour and the OR sets alpha to 255: v = 0x12345678
            // gives 0xFF123456. With full alpha, any colour bytes are valid premultiplied values.
            std::uint32_t word = 0xFF000000u | (v >> 8);
            std::memcpy(data + y * stride + 4 * x, &word, 4);
        }
    cairo_surface_mark_dirty(s);
    return ui::makeImage(std::make_shared<const cg::CGImage>(s), cg::CGSize{double(side), double(side)});
}

void BM_averageColor(benchmark::State& state) {
    rt::Id image = picture(int(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(colour::averageColor(image));
    state.SetItemsProcessed(state.iterations() * state.range(0) * state.range(0));
}

void BM_plainSum(benchmark::State& state) {
    rt::Id image = picture(int(state.range(0)));
    // The surface and its data are borrowed from the image, which stays in scope for the whole
    // loop.
    cairo_surface_t* s = msg::CGImage(image)->surface();
    const unsigned char* data = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s);
    const int side = int(state.range(0));
    for (auto _ : state) {
        // The sums start again at zero in each iteration. One channel of the large picture can
        // reach 1024 × 1024 × 255 = 267,386,880.
        std::uint64_t sum[4] = {0, 0, 0, 0};
        for (int y = 0; y < side; ++y) {
            const unsigned char* row = data + y * stride;
            for (int x = 0; x < 4 * side; x += 4)
                for (int c = 0; c < 4; ++c) sum[c] += row[x + c];
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0) * state.range(0));
}

// The argument is the side in pixels, so one iteration covers 59 × 59 = 3,481 or 1024 × 1024 =
// 1,048,576 items.
BENCHMARK(BM_averageColor)->Arg(59)->Arg(1024)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_plainSum)->Arg(59)->Arg(1024)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
