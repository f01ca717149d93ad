/*
 * Lets one polling thread gather request heads and gives a connection to a small pool of workers
 * once its head is whole. The library's accepting thread calls admit, which counts the connection
 * and passes it to pollLoop; toWorkers then queues it or makes it wait behind its client's other
 * requests. A worker runs the library's request handling over a ConnStream and afterwards returns
 * the connection to the poller or closes it. One mutex guards the queues and counts, and an
 * eventfd wakes the poller when there is something new for it.
 */
#include "tools/studio/gate.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace studio {

namespace {

using Clock = std::chrono::steady_clock;

// Set by ConnStream::read and cleared by workLoop before each request, so it speaks only for the
// request this worker took last.
thread_local bool tOverLimit = false;

// The time left in the form poll takes. A moment already past gives 0, so poll checks and returns
// at once; a negative number would make it wait without end. The cap at 60000 keeps the value
// within int.
int msUntil(Clock::time_point t) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(t - Clock::now()).count();
    return left <= 0 ? 0 : static_cast<int>(std::min<long long>(left, 60000));
}

// Waits until fd is ready for events or the deadline passes; true when ready.
bool waitFor(int fd, short events, Clock::time_point deadline) {
    for (;;) {
        pollfd p{fd, events, 0};
        const int r = ::poll(&p, 1, msUntil(deadline));
        if (r > 0) return true;
        if (r == 0 || errno != EINTR) return false;
    }
}

void addressOf(const sockaddr_storage& a, std::string& ip, int& port) {
    char buf[INET6_ADDRSTRLEN] = "";
    if (a.ss_family == AF_INET) {
        const auto& v4 = reinterpret_cast<const sockaddr_in&>(a);
        inet_ntop(AF_INET, &v4.sin_addr, buf, sizeof buf);
        port = ntohs(v4.sin_port);
    } else if (a.ss_family == AF_INET6) {
        const auto& v6 = reinterpret_cast<const sockaddr_in6&>(a);
        inet_ntop(AF_INET6, &v6.sin6_addr, buf, sizeof buf);
        port = ntohs(v6.sin6_port);
    }
    ip = buf;
}

// One client connection and the bytes it sent ahead. It has one holder at a time (the poller, a
// queue or a worker), so its buffer needs no lock. pos stays within buf.size(), which keeps
// pending from wrapping.
struct Conn {
    int fd = -1;
    std::string client;
    std::string buf;  // bytes received and not yet consumed, from pos on
    std::size_t pos = 0;
    Clock::time_point deadline;
    bool started = false;  // a byte of the next request has arrived
    std::size_t served = 0;

    std::size_t pending() const { return buf.size() - pos; }
    void compact() {
        if (pos > 0 && (pos == buf.size() || pos > 4096)) {
            buf.erase(0, pos);
            pos = 0;
        }
    }
    bool headComplete() const {
        const std::string_view v(buf.data() + pos, pending());
        return v.find("\r\n\r\n") != std::string_view::npos || v.find("\n\n") != std::string_view::npos;
    }
    // Takes the Accept-Encoding lines out of the head that has arrived whole:
    // answers go out as they are. The studio serves this machine, and its
    // largest answers are pictures compressed already, which the library would
    // compress again (brotli at its slowest) for ten times the time of drawing them.
    void dropAcceptEncoding() {
        const std::size_t end = std::min(buf.find("\r\n\r\n", pos), buf.find("\n\n", pos));
        if (end == std::string::npos) return;
        std::size_t line = buf.find('\n', pos);
        std::size_t stop = end;
        while (line != std::string::npos && line < stop) {
            const std::size_t start = line + 1, next = buf.find('\n', start);
            constexpr std::string_view kName = "accept-encoding:";
            bool match = buf.size() - start >= kName.size();
            for (std::size_t i = 0; match && i < kName.size(); ++i)
                match = std::tolower(static_cast<unsigned char>(buf[start + i])) == kName[i];
            // A match is erased with its newline, and stop moves back by the same length so that
            // it still marks the end of the head. next may lie past stop because, when lines end
            // in CR LF, the last header's newline sits at stop + 1.
            if (match && next != std::string::npos && next <= stop + 2) {
                buf.erase(start, next + 1 - start);
                stop -= next + 1 - start;
                continue;  // the next line now starts where this one did
            }
            line = next;
        }
    }
};

// The stream a worker reads one request from and writes its answer to.
class ConnStream final : public httplib::Stream {
public:
    // The read deadline starts when a worker takes the request and covers all its reads together.
    // With the default limits the budget is 65536 + 16777216 = 16842752 bytes for head and body.
    ConnStream(Conn& c, const GateLimits& limits)
        : c_(c),
          limits_(limits),
          readBy_(Clock::now() + limits.read),
          budget_(limits.maxHeadBytes + limits.maxBodyBytes) {}

    bool failed() const { return failed_; }

    bool is_readable() const override { return c_.pending() > 0 || waitFor(c_.fd, POLLIN, readBy_); }
    bool is_writable() const override { return waitFor(c_.fd, POLLOUT, Clock::now() + limits_.write); }

    // Hands out buffered bytes first and turns to the socket only when there are none. Answers a
    // count, 0 at the end of the stream or -1 on failure. Only bytes handed to the library are
    // charged to the budget.
    ssize_t read(char* ptr, size_t size) override {
        if (size == 0) return 0;
        // A request may use its budget to the last byte; it is the next read after that which sets
        // the flag and fails the stream.
        if (used_ >= budget_) {
            tOverLimit = true;
            failed_ = true;
            return -1;
        }
        size = std::min(size, budget_ - used_);
        if (c_.pending() == 0) {
            c_.buf.clear();
            c_.pos = 0;
            if (!waitFor(c_.fd, POLLIN, readBy_)) return fail();
            // Small reads (the library reads heads a byte at a time) go through the buffer.
            char* into = ptr;
            std::size_t want = size;
            std::string chunk;
            // The chunk can pick up the start of the next request. Those bytes stay in the Conn
            // after this stream is gone, which is why pollLoop looks at the buffer before it waits
            // on the socket.
            if (size < 4096) {
                chunk.resize(4096);
                into = chunk.data();
                want = chunk.size();
            }
            ssize_t n;
            do n = ::recv(c_.fd, into, want, 0);
            while (n < 0 && errno == EINTR);
            // poll can report a socket ready and recv still find nothing; the new call waits again
            // under the same readBy_.
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return read(ptr, size);
            if (n <= 0) return n < 0 ? fail() : 0;
            if (into == ptr) {
                used_ += static_cast<std::size_t>(n);
                return n;
            }
            chunk.resize(static_cast<std::size_t>(n));
            c_.buf = std::move(chunk);
        }
        const std::size_t n = std::min(size, c_.pending());
        std::memcpy(ptr, c_.buf.data() + c_.pos, n);
        c_.pos += n;
        used_ += n;
        return static_cast<ssize_t>(n);
    }

    ssize_t write(const char* ptr, size_t size) override {
        // Each call has its own deadline, so a long answer may take longer than limits_.write
        // while the client keeps accepting parts of it. A partial send returns its count and
        // leaves the rest to the caller.
        const auto by = Clock::now() + limits_.write;
        for (;;) {
            if (!waitFor(c_.fd, POLLOUT, by)) return fail();
            const ssize_t n = ::send(c_.fd, ptr, size, MSG_NOSIGNAL);
            if (n >= 0) return n;
            if (errno != EINTR && errno != EAGAIN && errno != EWOULDBLOCK) return fail();
        }
    }

    void get_remote_ip_and_port(std::string& ip, int& port) const override {
        sockaddr_storage a{};
        socklen_t len = sizeof a;
        if (getpeername(c_.fd, reinterpret_cast<sockaddr*>(&a), &len) == 0) addressOf(a, ip, port);
    }
    void get_local_ip_and_port(std::string& ip, int& port) const override {
        sockaddr_storage a{};
        socklen_t len = sizeof a;
        if (getsockname(c_.fd, reinterpret_cast<sockaddr*>(&a), &len) == 0) addressOf(a, ip, port);
    }
    socket_t socket() const override { return c_.fd; }

private:
    ssize_t fail() {
        failed_ = true;
        return -1;
    }

    Conn& c_;
    const GateLimits& limits_;
    Clock::time_point readBy_;
    std::size_t budget_;
    std::size_t used_ = 0;
    bool failed_ = false;
};

// Runs each job at once on the accepting thread: admitting a connection only
// hands it to the gate (or waits while the studio holds as many as it may).
class InlineQueue final : public httplib::TaskQueue {
public:
    explicit InlineQueue(std::shared_ptr<GateImpl> gate);
    void enqueue(std::function<void()> fn) override { fn(); }
    void shutdown() override;

private:
    std::shared_ptr<GateImpl> gate_;
};

}  // namespace

// Owns each connection from admit to closeConn. It moves from incoming to the poller's own list,
// then to ready or its client's waiting list, then to serving, and from there back to incoming or
// to its close. m guards the queues, counts and stopping; no thread waits on a socket while
// holding it.
struct GateImpl {
    // A client's connections are all read by the polling thread; of those
    // whose request has arrived, activePerClient at most are with the workers
    // (queued or served), the rest wait here, so that one client's requests
    // cannot crowd out another's, and idle or slow ones hold no one's turn.
    struct Client {
        // held counts the client's open connections wherever they are, active those in ready or
        // with a worker. waiting fills only once active has reached its limit.
        std::size_t held = 0, active = 0;
        std::deque<Conn*> waiting;
    };

    GateImpl(GatedServer& owner, const GateLimits& bounds) : server(owner), limits(bounds) {}

    GatedServer& server;
    const GateLimits limits;
    int wake = -1;
    std::mutex m;
    std::condition_variable roomCv, readyCv;
    bool stopping = false;
    std::size_t held = 0;
    std::map<std::string, Client> clients;
    std::vector<Conn*> incoming;  // to the polling thread
    std::deque<Conn*> ready;      // to the workers
    std::set<Conn*> serving;
    std::thread poller;
    std::vector<std::thread> workers;

    void start() {
        std::lock_guard<std::mutex> lock(m);
        stopping = false;
        wake = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
        poller = std::thread([this] { pollLoop(); });
        for (std::size_t i = 0; i < std::max<std::size_t>(1, limits.workers); ++i)
            workers.emplace_back([this] { workLoop(); });
    }

    // The order matters: the flag is set, then the sleepers are woken, then the threads are joined
    // without m, since they need it to see the flag. Only after the joins are the leftover
    // connections closed, when no thread can still be using them.
    void stop() {
        {
            std::lock_guard<std::mutex> lock(m);
            stopping = true;
            // Workers blocked on a client see the end of its stream at once.
            for (Conn* c : serving) ::shutdown(c->fd, SHUT_RDWR);
        }
        poke();
        roomCv.notify_all();
        readyCv.notify_all();
        if (poller.joinable()) poller.join();
        for (auto& t : workers)
            if (t.joinable()) t.join();
        workers.clear();
        std::lock_guard<std::mutex> lock(m);
        for (Conn* c : ready) closeConn(c);
        ready.clear();
        for (Conn* c : incoming) closeConn(c);
        incoming.clear();
        for (auto& [_, client] : clients)
            for (Conn* c : client.waiting) closeConn(c);
        clients.clear();
        held = 0;
        if (wake >= 0) ::close(wake);
        wake = -1;
    }

    void poke() {
        if (wake >= 0) {
            const std::uint64_t one = 1;
            [[maybe_unused]] ssize_t n = ::write(wake, &one, sizeof one);
        }
    }

    static void closeConn(Conn* c) {
        ::close(c->fd);
        delete c;
    }

    void admit(int fd) {
        sockaddr_storage a{};
        socklen_t len = sizeof a;
        std::string ip;
        int port = 0;
        if (getpeername(fd, reinterpret_cast<sockaddr*>(&a), &len) == 0) addressOf(a, ip, port);
        std::unique_lock<std::mutex> lock(m);
        // This blocks the accepting thread itself, so further connections stay in the kernel's
        // listen queue until finish makes room or the gate stops.
        roomCv.wait(lock, [&] { return stopping || held < limits.maxConnections; });
        Client& client = clients[ip];
        if (stopping || client.held >= limits.maxPerClient) {
            if (client.held == 0) clients.erase(ip);
            lock.unlock();
            ::shutdown(fd, SHUT_RDWR);
            ::close(fd);
            return;
        }
        // One thread reads the heads of all connections, so a single recv must not be able to
        // block it.
        fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
        auto* c = new Conn;
        c->fd = fd;
        c->client = ip;
        ++held;
        ++client.held;
        toPoller(c);
    }

    // Called with m held.
    void toPoller(Conn* c) {
        c->deadline = Clock::now() + limits.idle;
        c->started = false;
        incoming.push_back(c);
        poke();
    }

    // Closes a connection (one not with the workers).
    void finish(Conn* c) {
        // The name is copied because closeConn deletes c and the count is looked up afterwards.
        // The caller must not hold m, which is taken here.
        const std::string client = c->client;
        closeConn(c);
        std::lock_guard<std::mutex> lock(m);
        --held;
        auto it = clients.find(client);
        if (it != clients.end() && --it->second.held == 0) clients.erase(it);
        roomCv.notify_one();
    }

    // A connection whose request has arrived: to the workers, or to wait for
    // its client's turn.
    void toWorkers(Conn* c) {
        c->dropAcceptEncoding();
        std::lock_guard<std::mutex> lock(m);
        Client& client = clients[c->client];
        if (client.active >= limits.activePerClient) {
            client.waiting.push_back(c);
            return;
        }
        ++client.active;
        ready.push_back(c);
        readyCv.notify_one();
    }

    // Called with m held: a worker is done with c; the next waiting request of
    // its client takes the turn.
    void leaveWorkers(Conn* c) {
        // The turn passes on directly: with a limit of 32, active drops to 31 and returns to 32
        // with the oldest waiting request. c itself stays with the worker, which returns or closes
        // it.
        auto it = clients.find(c->client);
        if (it == clients.end()) return;
        Client& client = it->second;
        --client.active;
        if (!client.waiting.empty() && !stopping) {
            Conn* next = client.waiting.front();
            client.waiting.pop_front();
            ++client.active;
            ready.push_back(next);
            readyCv.notify_one();
        }
    }

    void pollLoop() {
        std::vector<Conn*> reading;
        std::vector<pollfd> fds;
        for (;;) {
            {
                std::lock_guard<std::mutex> lock(m);
                if (stopping) break;
                reading.insert(reading.end(), incoming.begin(), incoming.end());
                incoming.clear();
            }
            // Requests already whole in the buffer (sent behind the last one) go on at once.
            std::vector<Conn*> still;
            for (Conn* c : reading) (c->headComplete() ? toWorkers(c) : still.push_back(c));
            reading.swap(still);

            fds.assign(1, pollfd{wake, POLLIN, 0});
            Clock::time_point next = Clock::now() + std::chrono::seconds(1);
            for (Conn* c : reading) {
                fds.push_back(pollfd{c->fd, POLLIN, 0});
                next = std::min(next, c->deadline);
            }
            const int r = ::poll(fds.data(), fds.size(), msUntil(next));
            if (r < 0 && errno != EINTR) break;
            // Reading an eventfd sets its counter back to 0, so several pokes cost one wake-up.
            // The next read then fails, as the descriptor is non-blocking, and ends the loop.
            if (fds[0].revents) {
                std::uint64_t n;
                while (::read(wake, &n, sizeof n) > 0) {
                }
            }
            const auto now = Clock::now();
            still.clear();
            for (std::size_t i = 0; i < reading.size(); ++i) {
                Conn* c = reading[i];
                bool keep = true;
                // fds[0] is the wake-up descriptor, so reading[i] belongs to fds[i + 1]. After an
                // interrupted poll, revents still holds the zeros set above.
                if (fds[i + 1].revents) keep = receive(c, now);
                if (keep && c->headComplete()) {
                    toWorkers(c);
                    continue;
                }
                if (keep && now >= c->deadline) keep = false;
                if (keep && c->pending() >= limits.maxHeadBytes) {
                    static const char kTooLarge[] =
                        "HTTP/1.1 431 Request Header Fields Too Large\r\nConnection: close\r\nContent-Length: 0\r\n\r\n";
                    [[maybe_unused]] ssize_t n = ::send(c->fd, kTooLarge, sizeof kTooLarge - 1, MSG_NOSIGNAL);
                    keep = false;
                }
                if (keep)
                    still.push_back(c);
                else
                    finish(c);
            }
            reading.swap(still);
        }
        // This list is known to this thread alone, so stop cannot close its connections. The
        // counts are left as they are because stop clears them after the join.
        for (Conn* c : reading) closeConn(c);
    }

    // Reads what has arrived; false when the connection ended.
    bool receive(Conn* c, Clock::time_point now) {
        c->compact();
        char chunk[16384];
        // Room goes one byte beyond the limit: with 65536 allowed and 60000 pending it is 5537. At
        // least 1 is asked for, because a recv of size 0 returns 0, which would read as the end of
        // the connection.
        const std::size_t room = limits.maxHeadBytes + 1 > c->pending() ? limits.maxHeadBytes + 1 - c->pending() : 0;
        const ssize_t n = ::recv(c->fd, chunk, std::min(sizeof chunk, std::max<std::size_t>(room, 1)), 0);
        if (n == 0) return false;
        if (n < 0) return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR;
        c->buf.append(chunk, static_cast<std::size_t>(n));
        // Only the first byte of a request replaces the idle deadline with the read deadline.
        // Later bytes do not extend it, so a head sent a byte at a time must still be whole in
        // time.
        if (!c->started) {
            c->started = true;
            c->deadline = now + limits.read;
        }
        return true;
    }

    void drain(Conn* c) {
        const auto by = Clock::now() + limits.read;
        char scratch[65536];
        for (std::size_t got = 0; got < limits.maxBodyBytes && waitFor(c->fd, POLLIN, by);) {
            const ssize_t n = ::recv(c->fd, scratch, sizeof scratch, 0);
            if (n == 0 || (n < 0 && errno != EINTR && errno != EAGAIN)) break;
            if (n > 0) got += static_cast<std::size_t>(n);
        }
    }

    void workLoop() {
        for (;;) {
            Conn* c = nullptr;
            {
                std::unique_lock<std::mutex> lock(m);
                readyCv.wait(lock, [&] { return stopping || !ready.empty(); });
                if (stopping) return;
                c = ready.front();
                ready.pop_front();
                // Entered under the same lock that checked stopping: either stop finds c here and
                // shuts its socket down, or this worker sees the flag and takes no connection.
                serving.insert(c);
            }
            const bool closeAfter = ++c->served >= limits.requestsPerConnection;
            bool closed = false, ok = false;
            tOverLimit = false;
            ConnStream strm(*c, limits);
            try {
                ok = server.serveOne(strm, closeAfter, closed);
            } catch (...) {
                ok = false;
            }
            // After a failed read or a cut-off body, the bytes that follow need not be the start
            // of a request, so such a connection is not used again.
            bool again = ok && !closed && !closeAfter && !strm.failed() && !tOverLimit;
            {
                std::lock_guard<std::mutex> lock(m);
                // c leaves serving before it can be closed, so stop does not call shutdown on a
                // descriptor number that is already closed.
                serving.erase(c);
                leaveWorkers(c);
                again = again && !stopping;
                if (again) toPoller(c);
            }
            if (!again) {
                ::shutdown(c->fd, SHUT_WR);
                // Closing with a body still arriving would reset the connection
                // before the client reads the answer: drain it for a moment.
                if (tOverLimit) drain(c);
                finish(c);
            }
        }
    }
};

namespace {

// Creating the queue starts the gate's threads, so they are running before the first connection is
// enqueued; shutdown stops and joins them.
InlineQueue::InlineQueue(std::shared_ptr<GateImpl> gate) : gate_(std::move(gate)) { gate_->start(); }
void InlineQueue::shutdown() { gate_->stop(); }

}  // namespace

bool requestOverLimit() { return tOverLimit; }

GatedServer::GatedServer(const GateLimits& limits) : impl_(std::make_shared<GateImpl>(*this, limits)) {
    set_payload_max_length(limits.maxBodyBytes);
    // These timeouts are given in whole seconds. One is added so that they do not fall below the
    // gate's own: 5000 ms gives 6, and so does 5500 ms.
    set_read_timeout(std::chrono::duration_cast<std::chrono::seconds>(limits.read).count() + 1);
    set_write_timeout(std::chrono::duration_cast<std::chrono::seconds>(limits.write).count() + 1);
    new_task_queue = [impl = impl_] { return new InlineQueue(impl); };
}

GatedServer::~GatedServer() = default;

void GatedServer::widenListenQueue() {
    const socket_t s = svr_sock_;
    if (s != INVALID_SOCKET) ::listen(s, impl_->limits.listenQueue);
}

// The gate owns the socket from here on and closes it itself; the return does not mean that a
// request was served.
bool GatedServer::process_and_close_socket(socket_t sock) {
    impl_->admit(sock);
    return true;
}

bool GatedServer::serveOne(httplib::Stream& strm, bool closeAfter, bool& closed) {
    return process_request(strm, closeAfter, closed, nullptr);
}

}  // namespace studio
