// Start-up of a process with the tweak injected versus without, and the cost
// of the palette lookups.
#include <benchmark/benchmark.h>

#include "bench/bench_device.h"

#include <filesystem>

#include "platform/foundation/files.h"
#include "platform/host/device_setup.h"
#include "platform/host/process.h"
#include "platform/uikit/drawing/uicolor.h"
#include "tweak/settings/palette.h"

namespace {

bench::BenchDevice& bench() {
    static bench::BenchDevice b;
    return b;
}

void launch(benchmark::State& s, bool inject) {
    // The first call to bench() provisions the folder. This second device then works on the same
    // root, with its own processes.
    platform::Device device(bench().root());
    for (auto _ : s) {
        platform::Process& p = device.launch(std::string("net.whatsapp.WhatsApp"), inject);
        benchmark::DoNotOptimize(&p);
        // Ending the process is left out of the timing, but it happens in every iteration so that
        // launched processes do not accumulate.
        s.PauseTiming();
        device.terminate(p);
        s.ResumeTiming();
    }
}
void BM_StartWhatsAppWithoutTweak(benchmark::State& s) { launch(s, false); }
void BM_StartWhatsAppWithTweak(benchmark::State& s) { launch(s, true); }
BENCHMARK(BM_StartWhatsAppWithoutTweak)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StartWhatsAppWithTweak)->Unit(benchmark::kMicrosecond);

void lookups(benchmark::State& s, bool iconColours, bool icon) {
    platform::Device device(bench().root());
    ns::Dict settings{{"iconColorStyle", iconColours ? 1 : 0}};
    // Written before the launch so that the process starts with the file in place. The style is 1
    // for the icon lookup and 0 for the key lookup.
    bench().writeSettings(settings);
    platform::Process& p = device.launch(std::string("net.whatsapp.WhatsApp"));
    // Locals are destroyed in reverse order, so the scope ends before the device that owns the
    // process goes away.
    platform::Process::Scope scope(p);
    rt::Id given = ui::hsba(0.3, 0.5, 0.6);
    for (auto _ : s) {
        if (icon)
            benchmark::DoNotOptimize(tintara::iconColorForApp(std::string("net.whatsapp.WhatsApp"), given));
        else
            benchmark::DoNotOptimize(tintara::colorForKey("primary"));
    }
    // The folder is shared by the whole program, so a file left here would still be present for
    // benchmarks that run later.
    std::filesystem::remove(bench().root() / "var/mobile/Library/Preferences/com.quillmere.Tintara2.plist");
}
void BM_ColorForKey(benchmark::State& s) { lookups(s, false, false); }
void BM_IconColorForApp(benchmark::State& s) { lookups(s, true, true); }
BENCHMARK(BM_ColorForKey)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_IconColorForApp)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
