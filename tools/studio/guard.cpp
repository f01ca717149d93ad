/*
 * Makes the run's token and decides whether a request may go on. The server draws one token at
 * start, then passes it to refusal with the allowed hosts and the request's own values. The tests
 * run in the order host, origin, fetch site, token, and the first that fails gives the reason.
 * Nothing is kept here between calls.
 */
#include "tools/studio/guard.h"

#include <sys/random.h>

#include <algorithm>
#include <cerrno>
#include <stdexcept>

namespace studio {

std::string newToken() {
    unsigned char bytes[32];
    std::size_t got = 0;
    // getrandom may return fewer bytes than asked, or be interrupted by a signal, so the loop
    // continues from what it has.
    while (got < sizeof bytes) {
        const ssize_t n = getrandom(bytes + got, sizeof bytes - got, 0);
        if (n < 0) {
            if (errno == EINTR) continue;
            throw std::runtime_error("no random bytes for the studio's token");
        }
        got += static_cast<std::size_t>(n);
    }
    static const char digits[] = "0123456789abcdef";
    std::string token;
    for (unsigned char b : bytes) {
        token += digits[b >> 4];
        token += digits[b & 15];
    }
    return token;
}

bool sameToken(std::string_view a, std::string_view b) {
    // Every byte of the longer one is looked at, whatever the lengths.
    const std::size_t n = std::max(a.size(), b.size());
    // The shorter string is padded with zeros below, so without this bit "ab" would equal "ab"
    // plus a zero byte.
    unsigned diff = a.size() == b.size() ? 0u : 1u;
    for (std::size_t i = 0; i < n; ++i) {
        const unsigned char x = i < a.size() ? static_cast<unsigned char>(a[i]) : 0;
        const unsigned char y = i < b.size() ? static_cast<unsigned char>(b[i]) : 0;
        diff |= static_cast<unsigned>(x ^ y);
    }
    return diff == 0 && !a.empty();
}

std::vector<std::string> allowedHosts(const std::string& listenAddress, int port) {
    const std::string p = ":" + std::to_string(port);
    std::vector<std::string> hosts{"127.0.0.1" + p, "localhost" + p, "[::1]" + p};
    if (!listenAddress.empty() && listenAddress != "127.0.0.1" && listenAddress != "localhost" &&
        listenAddress != "::1") {
        const bool v6 = listenAddress.find(':') != std::string::npos;
        // An IPv6 address needs brackets before the port: fe80::1 with 8080 becomes
        // [fe80::1]:8080.
        hosts.push_back((v6 ? "[" + listenAddress + "]" : listenAddress) + p);
    }
    return hosts;
}

std::string refusal(const std::string& expectedToken, const std::vector<std::string>& hosts, const std::string& token,
                    const std::string& host, const std::string& origin, const std::string& fetchSite) {
    if (std::find(hosts.begin(), hosts.end(), host) == hosts.end())
        return "the Host header \"" + host + "\" is not this studio's address";
    if (!origin.empty()) {
        bool ours = false;
        for (const std::string& h : hosts) ours = ours || origin == "http://" + h;
        if (!ours) return "requests from the page at " + origin + " are refused";
    }
    // An absent header passes here; the token is still checked next.
    if (!fetchSite.empty() && fetchSite != "same-origin" && fetchSite != "none")
        return "requests from another site are refused";
    if (!sameToken(token, expectedToken)) return "a valid token is required (open the address the studio printed)";
    return {};
}

}  // namespace studio
