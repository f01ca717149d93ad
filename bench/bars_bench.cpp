// A navigation bar's layoutSubviews in an app with the tweak injected versus
// the same app without it: the cost that recolouring adds to every bar layout.
#include <benchmark/benchmark.h>

#include "bench/bench_device.h"

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/host/device_setup.h"
#include "platform/host/process.h"
#include "platform/uikit/bars/bars.h"
#include "platform/uikit/drawing/uicolor.h"
#include "platform/uikit/text/label.h"
#include "platform/uikit/views/view.h"

namespace {

// A provisioned device in a temporary folder, with the built tweak installed.
bench::BenchDevice& host() {
    static bench::BenchDevice h{{}};
    return h;
}

void navigationBarLayout(benchmark::State& s, bool inject) {
    platform::Device& device = host().device();
    platform::Process& app = device.launch(std::string("com.example.notes"), inject);
    {
        platform::Process::Scope scope(app);
        rt::Id root = ui::makeView("UIView", cg::CGRectMake(0, 0, 320, 568));
        rt::Id bar = ui::makeView("UINavigationBar", cg::CGRectMake(0, 20, 320, 44));
        msg::setTitleTextAttributes(bar, {{ns::NSFontAttributeName, ui::boldSystemFont(18)},
                                          {ns::NSForegroundColorAttributeName, ui::rgba(1, 0, 0)}});
        msg::addSubview(root, bar);
        for (auto _ : s) msg::layoutSubviews(bar);
    }
    device.terminate(app);
}

void BM_NavigationBarLayoutWithoutTweak(benchmark::State& s) { navigationBarLayout(s, false); }
void BM_NavigationBarLayoutWithTweak(benchmark::State& s) { navigationBarLayout(s, true); }
BENCHMARK(BM_NavigationBarLayoutWithoutTweak)->Unit(benchmark::kNanosecond);
BENCHMARK(BM_NavigationBarLayoutWithTweak)->Unit(benchmark::kNanosecond);

}  // namespace

BENCHMARK_MAIN();
