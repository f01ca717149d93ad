// The studio's checks on every request: the per-run token, and the Host and
// Origin headers that keep other pages in the same browser (cross-site
// requests, DNS rebinding) away from the device's files.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace studio {

// A new random token: 32 bytes from the kernel's generator (getrandom), as 64
// hexadecimal digits. Throws std::runtime_error when no random bytes can be had.
std::string newToken();

// a == b, in a time that does not depend on where they differ.
bool sameToken(std::string_view a, std::string_view b);

// The host names the server answers to ("127.0.0.1", "localhost", "[::1]",
// or the address given to --listen) with the port.
std::vector<std::string> allowedHosts(const std::string& listenAddress, int port);

// Why a request is refused, or empty when it may go on. token is what the
// request carried (query or header), host and origin its headers (empty when
// absent), fetchSite its Sec-Fetch-Site header.
std::string refusal(const std::string& expectedToken, const std::vector<std::string>& hosts, const std::string& token,
                    const std::string& host, const std::string& origin, const std::string& fetchSite);

}  // namespace studio
