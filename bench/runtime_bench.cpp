// Message dispatch against plain C++ calls, and memory of a million replaced
// calls that each make a new derived colour.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <filesystem>

#include "colour/colour_math.h"
#include "platform/host/process.h"
#include "platform/runtime/class_builder.h"
#include "platform/runtime/nsobject.h"
#include "platform/uikit/uicolor.h"
#include "tools/device/temp_folder.h"

namespace {

namespace m {
inline const rt::Message<int(int)> plain{"benchPlain:"};
inline const rt::Message<int(int)> replaced{"benchReplaced:"};
inline const rt::Message<rt::Id(rt::id)> derive{"benchDerive:"};
}  // namespace m

// The override returns x + 2 where the base returns x + 1, so the two bodies differ and the call
// really depends on the object's type.
struct Base {
    virtual ~Base() = default;
    virtual int call(int x);
};
struct Derived : Base {
    int call(int x) override;
};
int Base::call(int x) { return x + 1; }
int Derived::call(int x) { return x + 2; }
// Without noinline the compiler could fold the addition into the loop, leaving no call to measure.
__attribute__((noinline)) int direct(int x) { return x + 1; }

rt::Saved<int(int)> savedReplaced;
int replacement(rt::id self, rt::SEL cmd, int x) { return savedReplaced(self, cmd, x) + 1; }
rt::Saved<rt::Id(rt::id)> savedDerive;
// Calls the saved implementation for its cost and discards the result, then returns a new colour.
// Darkening by 20 multiplies saturation by 1.2 and brightness by 0.8: the benchmark's base colour
// goes from about 0.667 and 0.6 to 0.8 and 0.48.
rt::Id deriveReplacement(rt::id self, rt::SEL cmd, rt::id colour) {
    savedDerive(self, cmd, colour);
    return colour::darken(colour, 20);
}

// One process for the whole run, with a small class and its replacements.
struct World {
    tools::TemporaryFolder root{"tintara-bench"};  // outlives the device
    platform::Device device{root.path()};
    platform::Process& process = device.launch(std::string("com.example.bench"), false);
    platform::Process::Scope scope{process};
    rt::Id object;
    World() {
        rt::Runtime& rt = process.runtime();
        rt::ClassBuilder(rt, "BenchObject", "NSObject")
            .method(m::plain, [](rt::id, rt::SEL, int x) { return x + 1; })
            .method(m::replaced, [](rt::id, rt::SEL, int x) { return x + 1; })
            .method(m::derive, [](rt::id, rt::SEL, rt::id c) -> rt::Id { return c; });
        // The hooks come after the class is built and before any send, because each one fills the
        // saved implementation that its replacement calls.
        rt::MSHookMessageEx(rt.lookUpClass("BenchObject"), m::replaced, replacement, savedReplaced);
        rt::MSHookMessageEx(rt.lookUpClass("BenchObject"), m::derive, deriveReplacement, savedDerive);
        object = rt::make("BenchObject");
    }
    // Drops the object while the process and its scope still exist, as members are destroyed only
    // after this body.
    ~World() { object = nullptr; }
};
World& world() {
    static World w;
    return w;
}

void BM_DirectCall(benchmark::State& s) {
    int x = 0;
    for (auto _ : s) benchmark::DoNotOptimize(x = direct(x));
}
BENCHMARK(BM_DirectCall);

void BM_VirtualCall(benchmark::State& s) {
    std::unique_ptr<Base> b = std::make_unique<Derived>();
    Base* p = b.get();
    int x = 0;
    for (auto _ : s) {
        // Hides which object p points to, so the compiler cannot work out the dynamic type and
        // turn the virtual call into a direct one.
        benchmark::DoNotOptimize(p);
        benchmark::DoNotOptimize(x = p->call(x));
    }
}
BENCHMARK(BM_VirtualCall);

void BM_SendPlain(benchmark::State& s) {
    rt::id o = world().object;
    int x = 0;
    for (auto _ : s) benchmark::DoNotOptimize(x = m::plain(o, x));
}
BENCHMARK(BM_SendPlain);

void BM_SendReplacedCallingSaved(benchmark::State& s) {
    rt::id o = world().object;
    int x = 0;
    // Each send runs two bodies, the replacement and the saved original, so x grows by 2 where the
    // plain send adds 1.
    for (auto _ : s) benchmark::DoNotOptimize(x = m::replaced(o, x));
}
BENCHMARK(BM_SendReplacedCallingSaved);

// ru_maxrss is a high-water mark that never falls, and Linux gives it in KiB. Memory that was used
// and then freed still counts.
long maxRssKiB() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

// A million replaced calls, each making a new darker colour: memory stays flat.
void BM_MillionDerivedColours(benchmark::State& s) {
    rt::id o = world().object;
    rt::Id base = ui::rgba(0.2, 0.4, 0.6);
    // Read once the world and the base colour exist, so the growth covers only the loop. Zero
    // growth means the loop stayed within a peak already reached.
    long before = maxRssKiB();
    // The returned colour is a temporary that is released at the end of each pass, so the colours
    // do not pile up.
    for (auto _ : s)
        for (int i = 0; i < 1'000'000; ++i) benchmark::DoNotOptimize(m::derive(o, base));
    s.counters["peak_rss_growth_KiB"] = static_cast<double>(maxRssKiB() - before);
    s.counters["peak_rss_KiB"] = static_cast<double>(maxRssKiB());
}
// Fixing the count at one iteration makes the run exactly one million sends, where the library
// would otherwise choose a number itself.
BENCHMARK(BM_MillionDerivedColours)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
