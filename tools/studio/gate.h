// The studio's connections, kept so that no client can stall it: a request's
// head is gathered by one polling thread before a worker sees it, so slow or
// idle connections hold no worker; every connection has idle, read and write
// timeouts; connections are bounded in all and per client address (a client's
// requests beyond its share of the workers wait their turn, they are not
// dropped, and idle or slow connections take no share); and a
// request's bytes, chunked bodies included, are bounded while they are read.
#pragma once

#include <httplib.h>

#include <chrono>
#include <cstddef>
#include <memory>

namespace studio {

struct GateLimits {
    std::size_t maxConnections = 512;    // held at once; beyond it new ones wait in the listen queue
    std::size_t maxPerClient = 256;      // held per client address; more are closed at once
    std::size_t activePerClient = 32;    // of one client's requests, with the workers at once; the rest wait
    std::chrono::milliseconds idle{5000};   // a connection with no request under way is closed after it
    std::chrono::milliseconds read{5000};   // to receive a whole request (head and body) once it began
    std::chrono::milliseconds write{5000};  // to hand any part of an answer to the client
    std::size_t maxHeadBytes = 64u << 10;   // request line and headers
    std::size_t maxBodyBytes = 16u << 20;   // raw body bytes, chunk framing included
    std::size_t workers = 4;
    std::size_t requestsPerConnection = 100;
    int listenQueue = 1024;
};

// True, on a worker thread, while the request it serves went over the byte
// bound: its read was cut off and its answer is 413.
bool requestOverLimit();

class GatedServer : public httplib::Server {
public:
    explicit GatedServer(const GateLimits& limits);
    ~GatedServer() override;
    // Deepens the listen queue; call after binding.
    void widenListenQueue();

private:
    // Called by the library's accept loop for each new connection.
    bool process_and_close_socket(socket_t sock) override;
    // Serves one request of a connection whose head has arrived.
    friend struct GateImpl;
    bool serveOne(httplib::Stream& strm, bool closeAfter, bool& closed);

    std::shared_ptr<struct GateImpl> impl_;
};

}  // namespace studio
