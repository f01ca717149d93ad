// Runs the built tintara tool as a person or a script would.
#pragma once

#include <string>
#include <vector>

namespace testing_support {

struct ToolRun {
    int status;       // exit status, -1 when it did not exit normally
    std::string out;  // standard output
    std::string err;  // standard error
};

std::string shellQuote(const std::string& s);
// Runs TINTARA_TOOL with args; envPrefix is put before the command ("NO_COLOR=1 ").
ToolRun runTool(const std::vector<std::string>& args, const std::string& envPrefix = "");

}  // namespace testing_support
