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

#include "tools/commands.h"
#include "tools/device.h"
#include "tools/studio/server.h"

extern char** environ;

namespace tools {
namespace {

struct StudioArgs {
    std::string root, listen = "127.0.0.1";
    int port = 0;
    bool open = false;
};

// Opens url in the user's browser without a shell; false when none could be started.
bool openInBrowser(const std::string& url) {
    for (const char* program : {"xdg-open", "sensible-browser", "chromium"}) {
        std::vector<std::string> args{program, url};
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        pid_t pid = 0;
        if (posix_spawnp(&pid, program, nullptr, nullptr, argv.data(), environ) == 0) return true;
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
        if (a.open && !openInBrowser(server.url()))
            std::cerr << "tintara: notice: no browser could be started; open the address above yourself\n";
        server.run();
        served = true;
        pthread_kill(watcher.native_handle(), SIGUSR1);
        watcher.join();
        // Reap a browser helper that has exited (xdg-open returns at once).
        while (waitpid(-1, nullptr, WNOHANG) > 0) {
        }
        return kExitOk;
    } catch (const std::exception& e) {
        std::cerr << "tintara: " << e.what() << "\n";
        return kExitFailed;
    }
}

const CommandRegistration kStudio([](CLI::App& app) {
    auto* cmd = app.add_subcommand("studio", "Pick, preview and manage palettes live in the browser");
    auto a = std::make_shared<StudioArgs>();
    addRootOption(cmd, a->root);
    cmd->add_option("--port", a->port, "Port to listen on (default: a free one)")->check(CLI::Range(0, 65535));
    cmd->add_option("--listen", a->listen,
                    "Address to listen on (default 127.0.0.1, this machine only); the page is then reached by this "
                    "address");
    cmd->add_flag("--open", a->open, "Open the page in the browser");
    cmd->callback([a] { setExitCode(runStudio(*a)); });
});

}  // namespace
}  // namespace tools
