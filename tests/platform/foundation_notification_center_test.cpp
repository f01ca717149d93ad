// The local notification centre: each process's own, observers removed when
// they are freed, while processes on other threads start and end theirs (the
// drawn audit runs two Settings processes at once, each with a centre).
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "platform/foundation/notification_center.h"
#include "platform/host/process.h"
#include "platform/runtime/nsobject.h"
#include "tests/support/fixtures.h"

namespace {

// One thread's work: processes started and ended one after another, each
// centre holding only what this process put in it.
void startAndEndProcesses(const std::filesystem::path& root, int rounds) {
    platform::Device device(root);
    for (int i = 0; i < rounds; ++i) {
        platform::Process& process = device.launch(std::string("com.example.app"), /*inject=*/false);
        {
            platform::Process::Scope scope(process);
            rt::Id centre = ns::defaultCenter();
            rt::Id kept = rt::make("NSObject"), freed = rt::make("NSObject");
            const rt::SEL sel = rt::sel_registerName("description");
            msg::addObserver_selector_name_object(centre, kept, sel, std::string("changed"), nullptr);
            msg::addObserver_selector_name_object(centre, freed, sel, std::string("changed"), nullptr);
            ns::removeObserverOnRelease(freed.get());
            EXPECT_EQ(ns::observerCount(freed.get()), 0u) << "the freed observer was not removed";
            EXPECT_EQ(ns::observerCount(kept.get()), 1u);
            EXPECT_EQ(ns::observerCount(nullptr), 1u);
        }
        device.terminate(process);  // frees the centre
    }
}

TEST(NotificationCenter, EachProcessKeepsItsOwnObserversWhileOthersStartAndEndOnOtherThreads) {
    testing_support::TempDir dir;
    constexpr int kThreads = 4, kRounds = 400;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back(startAndEndProcesses, dir.path() / ("device" + std::to_string(t)), kRounds);
    for (std::thread& t : threads) t.join();
}

}  // namespace
