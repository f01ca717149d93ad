// One thread that does all of the studio's work on the simulated device: the
// platform keeps the current process per thread, so the server's request
// threads hand their jobs to this one and wait for the answer.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <future>
#include <mutex>
#include <thread>

namespace studio {

class Engine {
public:
    Engine();
    ~Engine();  // finishes the job in hand, then ends the thread
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // Runs job on the engine's thread and answers its result; its exception
    // comes back to the caller.
    template <class F>
    auto run(F job) -> decltype(job()) {
        using R = decltype(job());
        std::packaged_task<R()> task(std::move(job));
        std::future<R> result = task.get_future();
        post([&task] { task(); });
        return result.get();
    }

private:
    void post(std::function<void()> job);
    void loop();

    std::mutex mutex_;
    std::condition_variable ready_;
    std::deque<std::function<void()>> jobs_;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace studio
