// A program the test starts and ends itself (by its own process id), with its
// standard output readable line by line.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace studio_test {

class Child {
public:
    // Starts program (searched in PATH) with args; standard error goes to errFile when given.
    Child(const std::string& program, const std::vector<std::string>& args, const std::string& errFile = "");
    ~Child();  // SIGKILL when still running, then reaped
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    bool started() const { return pid_ > 0; }
    // The next line of its standard output, or nothing at its end or after timeout.
    std::optional<std::string> readLine(std::chrono::milliseconds timeout);
    // Sends sig and waits up to timeout for the exit; the exit status, or nothing.
    std::optional<int> signalAndWait(int sig, std::chrono::milliseconds timeout);

private:
    pid_t pid_ = -1;
    int out_ = -1;
    std::string buffer_;
};

// Whether program is found in PATH.
bool inPath(const std::string& program);
// A TCP port on the loopback address that was free a moment ago.
int freePort();

}  // namespace studio_test
