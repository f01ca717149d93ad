#include "tests/support/tool.h"

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/support/fixtures.h"

namespace testing_support {

std::string shellQuote(const std::string& s) {
    std::string q = "'";
    // A single quote cannot stand inside single quotes, so it closes them, adds an escaped one and
    // reopens: it's becomes 'it'\''s'.
    for (char ch : s) q += ch == '\'' ? std::string("'\\''") : std::string(1, ch);
    return q + "'";
}

ToolRun runTool(const std::vector<std::string>& args, const std::string& envPrefix) {
    TempDir scratch;
    std::filesystem::path errFile = scratch.path() / "stderr";
    // The user's own device lives in a folder of this run unless the caller
    // names one: tests never see or make the device of whoever runs them.
    std::string cmd = "XDG_DATA_HOME=" + shellQuote((scratch.path() / "data").string()) + " " + envPrefix +
                      shellQuote(TINTARA_TOOL);
    for (const auto& a : args) cmd += " " + shellQuote(a);
    cmd += " 2>" + shellQuote(errFile.string());
    FILE* pipe = ::popen(cmd.c_str(), "r");
    if (!pipe) return {-1, {}, {}};
    std::string out;
    char buf[4096];
    for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, pipe)) > 0;) out.append(buf, n);
    int status = ::pclose(pipe);
    std::stringstream err;
    err << std::ifstream(errFile).rdbuf();
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out, err.str()};
}

}  // namespace testing_support
