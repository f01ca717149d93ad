// What the view colour rules and the label rules add to the two hottest sends:
// reading a plain view's background colour, and setting a label's text colour
// in an app and in SpringBoard (where the label rules walk six ancestors),
// each with the tweak injected versus the same process without it.
#include <benchmark/benchmark.h>

#include "bench/bench_device.h"

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/foundation/files.h"
#include "platform/host/device_setup.h"
#include "platform/host/process.h"
#include "platform/runtime/nsobject.h"
#include "platform/uikit/drawing/uicolor.h"
#include "platform/uikit/text/label.h"
#include "platform/uikit/views/view.h"

namespace {

// A provisioned device in a temporary folder, with the built tweak installed
// and SpringBoard not excluded, so that SpringBoard gets the UIKit group.
bench::BenchDevice& host() {
    static bench::BenchDevice h{ns::Dict{{"DisabledApp-com.apple.springboard", false}}};
    return h;
}

// Runs body in a fresh process of that bundle, injected or not, ended afterwards.
template <class Body>
void inProcess(const char* bundleId, bool inject, Body body) {
    platform::Device& device = host().device();
    platform::Process& p = device.launch(std::string(bundleId), inject);
    {
        platform::Process::Scope scope(p);
        body();
    }
    device.terminate(p);
}

void backgroundColor(benchmark::State& s, bool inject) {
    inProcess("com.example.notes", inject, [&] {
        rt::Id view = ui::makeView("UIView");
        msg::setBackgroundColor(view, ui::whiteColor());
        for (auto _ : s) benchmark::DoNotOptimize(msg::backgroundColor(view));
    });
}

// A label `depth` plain views below a table cell (depth 0: a label on its own).
void setTextColor(benchmark::State& s, const char* bundleId, bool inject, int depth) {
    inProcess(bundleId, inject, [&] {
        rt::Id top = ui::makeView("UITableViewCell");
        rt::Id parent = top;
        for (int i = 1; i < depth; ++i) {
            rt::Id next = ui::makeView("UIView");
            msg::addSubview(parent, next);
            parent = next;
        }
        rt::Id label = rt::make("UILabel");
        if (depth > 0) msg::addSubview(parent, label);
        rt::Id red = ui::rgba(1, 0, 0);
        for (auto _ : s) msg::setTextColor(label, red);
    });
}

void BM_BackgroundColorWithoutTweak(benchmark::State& s) { backgroundColor(s, false); }
void BM_BackgroundColorWithTweak(benchmark::State& s) { backgroundColor(s, true); }
void BM_LabelSetTextColorAppWithoutTweak(benchmark::State& s) { setTextColor(s, "com.example.notes", false, 0); }
void BM_LabelSetTextColorAppWithTweak(benchmark::State& s) { setTextColor(s, "com.example.notes", true, 0); }
// Six levels deep the walk finds the cell at its last step: the longest walk that passes.
void BM_LabelSetTextColorSpringBoardSixDeepWithoutTweak(benchmark::State& s) {
    setTextColor(s, "com.apple.springboard", false, 6);
}
void BM_LabelSetTextColorSpringBoardSixDeepWithTweak(benchmark::State& s) {
    setTextColor(s, "com.apple.springboard", true, 6);
}

BENCHMARK(BM_BackgroundColorWithoutTweak);
BENCHMARK(BM_BackgroundColorWithTweak);
BENCHMARK(BM_LabelSetTextColorAppWithoutTweak);
BENCHMARK(BM_LabelSetTextColorAppWithTweak);
BENCHMARK(BM_LabelSetTextColorSpringBoardSixDeepWithoutTweak);
BENCHMARK(BM_LabelSetTextColorSpringBoardSixDeepWithTweak);

}  // namespace

BENCHMARK_MAIN();
