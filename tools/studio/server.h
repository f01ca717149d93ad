// The studio: a local web server with one page and the JSON API of
// tools/studio/api.h over one simulated device. Every request needs the run's
// token (query "token" or header "X-Tintara-Token") and this server's own
// Host (and Origin, when sent); bodies are bounded; every error is JSON.
#pragma once

#include <atomic>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "tools/studio/gate.h"

namespace studio {

class Api;

struct Options {
    std::filesystem::path root;           // the device folder
    std::string listen = "127.0.0.1";     // the address to listen on
    int port = 0;                         // 0: a free port
    GateLimits limits = {};               // connections and timeouts (the body bound is kMaxBodyBytes)
};

// Request bodies above this many bytes are refused (413).
inline constexpr std::size_t kMaxBodyBytes = 16u << 20;

class Server {
public:
    // Opens (or makes) the device and binds the address. Throws
    // std::runtime_error naming what failed.
    explicit Server(const Options& options);
    ~Server();  // stops and waits for the serving thread, if any
    Server(const Server&) = delete;
    Server& operator=(const Server&) = delete;

    int port() const { return port_; }
    const std::string& token() const { return token_; }
    // The address to open: "http://HOST:PORT/?token=...".
    std::string url() const;

    // Serves until stop() is called (from another thread or a signal watcher);
    // returns at once when stop() came first.
    void run();
    // Serves on a thread of its own.
    void start();
    // Ends serving; a stop() that comes before run() begins listening may be
    // missed by it, so a watcher repeats it until run() has returned.
    void stop();

private:
    void routes();

    std::string listen_;
    std::string token_;
    int port_ = 0;
    std::unique_ptr<Api> api_;
    std::unique_ptr<GatedServer> http_;
    std::thread thread_;
    std::atomic<bool> stopping_{false};
};

}  // namespace studio
