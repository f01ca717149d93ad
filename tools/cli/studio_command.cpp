// tintara studio: the palette studio, a page in the browser served by a local
// web server over the user's device (see tools/studio/).
#include <pthread.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <atomic>
#include <chrono>
#include <iostream>
#include <thread>

#include "tools/cli/commands.h"
#include "tools/device/device.h"
#include "tools/studio/server.h"

extern char** environ;

namespace tools {
namespace {

struct StudioArgs {
    std::string root, listen = "127.0.0.1";
    int port = 0;
    bool open = false;
};

// Opens url in the user's browser without a shell: the first opener that
// does not fail within a few seconds (xdg-open returns at once when it has
// handed the address on, and fails when it has nowhere to hand it).
bool openInBrowser(const std::string& url) {
    for (const char* program : {"xdg-open", "sensible-browser", "chromium"}) {
        std::vector<std::string> args{program, url};
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        // The browser starts with no signal blocked, whatever this thread blocks.
        posix_spawnattr_t attr;
        posix_spawnattr_init(&attr);
        sigset_t none;
        sigemptyset(&none);
        posix_spawnattr_setsigmask(&attr, &none);
        posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK);
        pid_t pid = 0;
        const int spawned = posix_spawnp(&pid, program, nullptr, &attr, argv.data(), environ);
        posix_spawnattr_destroy(&attr);
        if (spawned != 0) continue;
        int status = 0;
        pid_t done = 0;
        for (int i = 0; i < 50 && (done = waitpid(pid, &status, WNOHANG)) == 0; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        if (done == 0 || (done == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0)) return true;
    }
    return false;
}

int runStudio(const StudioArgs& a) {
    // SIGINT and SIGTERM go to a watcher thread only, which stops the server;
    // every thread made from here on inherits the mask.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    sigaddset(&signals, SIGUSR1);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    try {
        studio::Server server({deviceRoot(a.root), a.listen, a.port});
        std::atomic<bool> served{false};
        std::thread watcher([&] {
            int sig = 0;
            sigwait(&signals, &sig);
            if (sig != SIGUSR1) std::cerr << "tintara: stopping the studio\n";
            while (!served) {
                server.stop();
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
        });
        std::cout << "Tintara studio for the device " << deviceRoot(a.root).string() << "\n"
                  << "open " << server.url() << "\n"
                  << "(Ctrl-C stops it)" << std::endl;
        if (a.listen != "127.0.0.1" && a.listen != "::1" && a.listen != "localhost")
            std::cerr << "tintara: notice: listening on " << a.listen
                      << ", not only this machine's loopback address; anyone who has the address with its token can "
                         "change the device\n";
        std::thread opener;
        if (a.open)
            opener = std::thread([url = server.url()] {
                if (!openInBrowser(url))
                    std::cerr << "tintara: notice: no browser could be started; open the address above yourself\n";
            });
        server.run();
        if (opener.joinable()) opener.join();
        served = true;
        pthread_kill(watcher.native_handle(), SIGUSR1);
        watcher.join();
        return kExitOk;
    } catch (const std::exception& e) {
        std::cerr << "tintara: " << e.what() << "\n";
        return kExitFailed;
    }
}

}  // namespace

void addStudioCommand(CLI::App& app, int& status) {
    auto* cmd = app.add_subcommand("studio", "Pick, preview and manage palettes live in the browser");
    auto a = std::make_shared<StudioArgs>();
    addRootOption(cmd, a->root);
    cmd->add_option("--port", a->port, "Port to listen on (default: a free one)")->check(CLI::Range(0, 65535));
    cmd->add_option("--listen", a->listen,
                    "Address to listen on (default 127.0.0.1, this machine only); the page is then reached by this "
                    "address");
    cmd->add_flag("--open", a->open, "Open the page in the browser");
    cmd->callback([a, &status] { status = runStudio(*a); });
}

}  // namespace tools
