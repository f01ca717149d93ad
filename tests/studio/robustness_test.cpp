// The studio against hostile and heavy traffic over loopback sockets: raw bytes
// that are not UTF-8, slow and idle clients beside a burst of requests, and
// bodies over the bound, chunked or not. Every loop is bounded in count and time.
#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/support/fixtures.h"
#include "tools/studio/server.h"

namespace {

using Clock = std::chrono::steady_clock;

// A loopback connection to port from the source address from (when it can be bound).
int connectTo(int port, const char* from = nullptr) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    if (from) {
        // The source port stays zero, so the system picks a free one and only the address is
        // fixed.
        sockaddr_in src{};
        src.sin_family = AF_INET;
        inet_pton(AF_INET, from, &src.sin_addr);
        (void)::bind(fd, reinterpret_cast<sockaddr*>(&src), sizeof src);  // 127.0.0.1 otherwise
    }
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<uint16_t>(port));
    inet_pton(AF_INET, "127.0.0.1", &a.sin_addr);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// A send may take only part of the text, so the loop goes on from where it stopped. MSG_NOSIGNAL
// turns writing to a closed connection into a false result; without it SIGPIPE could end the whole
// test program.
bool sendAll(int fd, const std::string& s) {
    for (std::size_t at = 0; at < s.size();) {
        const ssize_t n = ::send(fd, s.data() + at, s.size() - at, MSG_NOSIGNAL);
        if (n <= 0) return false;
        at += static_cast<std::size_t>(n);
    }
    return true;
}

// Everything the server sends until it closes, or until the time is up.
std::string readAll(int fd, std::chrono::seconds within = std::chrono::seconds(60)) {
    std::string out;
    const auto by = Clock::now() + within;
    char buf[65536];
    while (Clock::now() < by) {
        pollfd p{fd, POLLIN, 0};
        // Waiting at most 200 ms at a time lets the loop look at its deadline again even when the
        // server stays silent.
        if (::poll(&p, 1, 200) <= 0) continue;
        const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
        // Zero is the server closing and a negative result is an error such as a reset. Either way
        // the bytes received so far are returned, so callers judge the answer by its text.
        if (n <= 0) break;
        out.append(buf, static_cast<std::size_t>(n));
    }
    return out;
}

int statusOf(const std::string& answer) {
    // The prefix is nine characters long, so "HTTP/1.1 404 Not Found" is read from "404". An empty
    // or foreign answer gives -1, which the slow-client test uses to mean that no answer came.
    return answer.rfind("HTTP/1.1 ", 0) == 0 ? std::atoi(answer.c_str() + 9) : -1;
}

std::string bodyOf(const std::string& answer) {
    const auto at = answer.find("\r\n\r\n");
    return at == std::string::npos ? "" : answer.substr(at + 4);
}

// Gives each test its own server over a temporary device directory. A test must call start first,
// with limits if it needs special ones, because port, host, request and exchange all use server_,
// which is null until then.
class StudioRobustnessTest : public ::testing::Test {
protected:
    void start(const studio::GateLimits& limits = {}) {
        studio::Options o{dir_.path() / "device", "127.0.0.1", 0};
        o.limits = limits;
        server_ = std::make_unique<studio::Server>(o);
        server_->start();
    }
    int port() const { return server_->port(); }
    std::string host() const { return "127.0.0.1:" + std::to_string(port()); }
    // Extra headers must each end with their own CRLF, since they are pasted in as they are.
    // Connection: close matters to exchange, which reads until the server closes and would
    // otherwise wait on a connection kept alive.
    std::string request(const std::string& method, const std::string& target, const std::string& headers = "") const {
        return method + " " + target + " HTTP/1.1\r\nHost: " + host() + "\r\nX-Tintara-Token: " + server_->token() +
               "\r\n" + headers + "Connection: close\r\n\r\n";
    }
    std::string exchange(const std::string& raw) const {
        const int fd = connectTo(port());
        EXPECT_GE(fd, 0);
        if (fd < 0) return "";
        sendAll(fd, raw);
        std::string answer = readAll(fd);
        ::close(fd);
        return answer;
    }

    // Declared before server_, so it is destroyed after it: the server is gone before its
    // directory's owner is.
    testing_support::TempDir dir_;
    std::unique_ptr<studio::Server> server_;
};

TEST_F(StudioRobustnessTest, BytesThatAreNotUtf8GetJsonAnswersAndTheServerLives) {
    start();
    const std::string token = server_->token();
    struct Case {
        const char* name;
        std::string raw;
        int status;
    };
    // In the raw path 0xC3 opens a two-byte UTF-8 sequence that "(" cannot continue, and 0xC0 0xAF
    // in the Origin is an overlong form of "/". Bad paths are expected to be not found, bad Host
    // and Origin values to be forbidden.
    const Case cases[] = {
        {"escaped byte in the path", "GET /%ff%fe?token=" + token + " HTTP/1.1\r\nHost: " + host() +
                                         "\r\nConnection: close\r\n\r\n", 404},
        {"raw byte in the path", "GET /\xff\xc3(?token=" + token + " HTTP/1.1\r\nHost: " + host() +
                                     "\r\nConnection: close\r\n\r\n", 404},
        {"raw byte in an api path", request("GET", "/api/\xff"), 404},
        {"Host not UTF-8", "GET /api/state?token=" + token + " HTTP/1.1\r\nHost: \xff\xfe:1\r\nConnection: close\r\n\r\n",
         403},
        {"Origin not UTF-8", request("GET", "/api/state", "Origin: http://\xc0\xaf\r\n"), 403},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string answer = exchange(c.raw);
        EXPECT_EQ(statusOf(answer), c.status) << answer;
        // With exceptions turned off, a body that is not JSON parses to a discarded value, so the
        // is_object check fails with the answer printed instead of an exception ending the test.
        const auto body = nlohmann::json::parse(bodyOf(answer), nullptr, false);
        ASSERT_TRUE(body.is_object()) << answer;
        EXPECT_EQ(body.value("status", 0), c.status);
        EXPECT_FALSE(body.value("error", "").empty());
    }
    EXPECT_EQ(statusOf(exchange(request("GET", "/api/state"))), 200) << "the server still answers";
}

TEST_F(StudioRobustnessTest, BodiesOverTheBoundAreRefusedWhileTheyArrive) {
    start();
    // Sends up to total bytes of a body behind head, stopping once an answer
    // arrives; answers the status and the bytes of body sent.
    auto push = [&](const std::string& head, std::size_t total, bool chunked) {
        const int fd = connectTo(port());
        EXPECT_GE(fd, 0);
        sendAll(fd, head);
        // A blocking send could hang once the server stops reading and the socket buffers fill.
        // Non-blocking, it takes what fits and the loop gets back to look for an answer.
        fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
        // Chunk sizes are written in hexadecimal, so "10000" announces the 65536 bytes that
        // follow. No zero-length chunk is ever sent, so the chunked body has no end of its own.
        const std::string piece = chunked ? "10000\r\n" + std::string(0x10000, 'x') + "\r\n" : std::string(0x10000, 'x');
        std::size_t sent = 0, at = 0;
        std::string answer;
        const auto by = Clock::now() + std::chrono::seconds(120);
        while (Clock::now() < by) {
            // Room to write is asked for only while body is left to send. Afterwards a writable
            // socket would wake poll at once, over and over, while the loop only waits for the
            // answer.
            pollfd p{fd, static_cast<short>(POLLIN | (sent < total ? POLLOUT : 0)), 0};
            if (::poll(&p, 1, 200) <= 0) continue;
            // Reading comes before writing, and before the hang-up check below, so an answer
            // already waiting is collected before more body is sent or the loop gives up.
            if (p.revents & POLLIN) {
                char buf[4096];
                const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
                if (n <= 0) break;
                answer.append(buf, static_cast<std::size_t>(n));
                continue;
            }
            if (p.revents & POLLOUT) {
                const ssize_t n = ::send(fd, piece.data() + at, piece.size() - at, MSG_NOSIGNAL);
                if (n <= 0) break;
                at += static_cast<std::size_t>(n);
                // Only finished pieces count, and only their body bytes, not the chunk framing.
                // The total of 96 MiB is reached after 1536 pieces of 65536 bytes.
                if (at == piece.size()) at = 0, sent += 0x10000;
            }
            if (p.revents & (POLLERR | POLLHUP)) break;
        }
        ::close(fd);
        return std::make_pair(statusOf(answer), sent);
    };
    const std::size_t total = 96u << 20;  // six times the bound
    const std::string target = "/api/settings?token=" + server_->token();
    const std::string base = "POST " + target + " HTTP/1.1\r\nHost: " + host() + "\r\nContent-Type: application/json\r\n";
    {
        SCOPED_TRACE("chunked");
        auto [status, sent] = push(base + "Transfer-Encoding: chunked\r\n\r\n", total, true);
        EXPECT_EQ(status, 413);
        EXPECT_LT(sent, total) << "the server read the whole body";
    }
    {
        SCOPED_TRACE("declared length");
        auto [status, sent] = push(base + "Content-Length: " + std::to_string(total) + "\r\n\r\n", total, false);
        EXPECT_EQ(status, 413);
        EXPECT_LT(sent, total) << "the server read the whole body";
    }
    EXPECT_EQ(statusOf(exchange(request("GET", "/api/state"))), 200) << "the server still answers";
}

// 32 clients that trickle a request a byte at a time and 8 that send nothing,
// from another loopback address, beside 200 requests at once: every request is
// answered, none is reset, and the slow clients are cut off by the read timeout.
TEST_F(StudioRobustnessTest, SlowAndIdleClientsStallNoOneAndAreCutOff) {
    studio::GateLimits limits;
    // At one byte about every 200 ms, roughly seven bytes go out in 1.5 seconds, while the
    // trickled request is over 4000 bytes long. It cannot be complete before the limit, nor within
    // the 90 seconds the loop may last.
    limits.read = std::chrono::milliseconds(1500);
    limits.idle = std::chrono::milliseconds(1500);
    start(limits);

    struct Peer {
        int fd;
        std::string toSend;
        std::size_t at = 0;
        std::string got;
        bool ended = false;
        int error = 0;
    };
    std::vector<Peer> slow, fast;
    const std::string partial = "GET /studio.css?token=" + server_->token() + " HTTP/1.1\r\nHost: " + host() +
                                "\r\nX-Padding: " + std::string(4000, 'p') + "\r\n\r\n";
    // The first 32 peers get a request to trickle and the last 8 an empty one, which keeps them
    // silent throughout.
    for (int i = 0; i < 40; ++i) {
        const int fd = connectTo(port(), "127.0.0.2");
        ASSERT_GE(fd, 0);
        slow.push_back(Peer{fd, i < 32 ? partial : "", 0, {}, false, 0});
    }
    for (int i = 0; i < 200; ++i) {
        const int fd = connectTo(port());
        ASSERT_GE(fd, 0) << "connection " << i << " refused";
        fast.push_back(Peer{fd, request("GET", "/studio.css"), 0, {}, false, 0});
    }
    for (Peer& p : fast) sendAll(p.fd, p.toSend);

    // Takes what is there without waiting. A close ends the peer with error still 0, a reset or
    // other failure also records errno, and "nothing yet" leaves it open. The checks below allow
    // no error on the fast peers but accept either ending for the slow ones.
    auto step = [](Peer& p) {
        char buf[65536];
        const ssize_t n = ::recv(p.fd, buf, sizeof buf, MSG_DONTWAIT);
        if (n > 0) p.got.append(buf, static_cast<std::size_t>(n));
        if (n == 0) p.ended = true;
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) p.ended = true, p.error = errno;
    };
    auto ended = [](const std::vector<Peer>& ps) {
        for (const Peer& p : ps)
            if (!p.ended) return false;
        return true;
    };
    const auto by = Clock::now() + std::chrono::seconds(90);
    auto lastTrickle = Clock::now();
    while (Clock::now() < by && !(ended(fast) && ended(slow))) {
        std::vector<pollfd> fds;
        // Ended peers keep their place with no events asked for, so positions still match: with
        // 200 fast peers, index 205 is slow[5].
        for (Peer& p : fast) fds.push_back({p.fd, static_cast<short>(p.ended ? 0 : POLLIN), 0});
        for (Peer& p : slow) fds.push_back({p.fd, static_cast<short>(p.ended ? 0 : POLLIN), 0});
        ::poll(fds.data(), fds.size(), 100);
        for (std::size_t i = 0; i < fds.size(); ++i)
            if (fds[i].revents) step(i < fast.size() ? fast[i] : slow[i - fast.size()]);
        // One byte per slow client every 200 ms: never idle, never done.
        if (Clock::now() - lastTrickle > std::chrono::milliseconds(200)) {
            lastTrickle = Clock::now();
            // The last byte is always held back, so the request never completes. Writing the test
            // as at + 1 < size also skips the silent peers, whose size is 0, where size - 1 would
            // wrap to a huge number.
            for (Peer& p : slow)
                if (!p.ended && p.at + 1 < p.toSend.size() && ::send(p.fd, &p.toSend[p.at], 1, MSG_NOSIGNAL) == 1) ++p.at;
        }
    }
    for (std::size_t i = 0; i < fast.size(); ++i) {
        SCOPED_TRACE("request " + std::to_string(i));
        EXPECT_EQ(fast[i].error, 0) << std::strerror(fast[i].error);
        EXPECT_EQ(statusOf(fast[i].got), 200) << fast[i].got.substr(0, 200);
    }
    for (std::size_t i = 0; i < slow.size(); ++i) {
        SCOPED_TRACE("slow client " + std::to_string(i));
        EXPECT_TRUE(slow[i].ended) << "still held open after " << slow[i].at << " bytes";
        EXPECT_EQ(statusOf(slow[i].got), -1) << "an unfinished request was answered";
    }
    for (Peer& p : fast) ::close(p.fd);
    for (Peer& p : slow) ::close(p.fd);
    EXPECT_EQ(statusOf(exchange(request("GET", "/api/state"))), 200) << "the server still answers";
}

// Idle and slow connections from the user's own address (on loopback every
// local program shares it) take no turn from the user's request: it is
// answered while they are still open, not once they time out.
TEST_F(StudioRobustnessTest, IdleConnectionsFromTheSameAddressDelayNoOne) {
    start();
    std::vector<int> held;
    for (int i = 0; i < 48; ++i) {
        const int fd = connectTo(port());
        ASSERT_GE(fd, 0);
        // The missing blank line leaves these 8 requests unfinished, while the other 40
        // connections send nothing at all.
        if (i < 8) sendAll(fd, "GET /api/state HTTP/1.1\r\nHost: ");  // a head that never ends
        held.push_back(fd);
    }
    EXPECT_EQ(statusOf(exchange(request("GET", "/api/state"))), 200);
    for (std::size_t i = 0; i < held.size(); ++i) {
        char byte;
        // Done after the request has been answered, this shows that the connections were still
        // open then. EAGAIN means open with nothing to read; 0 would mean the server had closed
        // it, and a byte that it had answered.
        const ssize_t n = ::recv(held[i], &byte, 1, MSG_DONTWAIT);
        EXPECT_TRUE(n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            << "connection " << i << " was closed before the request was answered";
        ::close(held[i]);
    }
}

}  // namespace
