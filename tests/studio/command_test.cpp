// `tintara studio` as a user starts it: the address it prints works, Ctrl-C
// (SIGINT) and SIGTERM stop it cleanly, and bad usage or a taken port fail
// with one line.
#include <signal.h>

#include <httplib.h>

#include <fstream>

#include "tests/studio/child.h"
#include "tests/support/fixtures.h"
#include "tests/support/tool.h"

namespace studio_test {
namespace {

struct Started {
    std::unique_ptr<Child> child;
    int port = 0;
    std::string token;
};

// Reads the output until the address line appears, skipping other lines. When the output ends or
// stays silent for 60 seconds first, port stays 0, which the tests check before going on.
Started startStudio(const std::filesystem::path& root, const std::string& errFile,
                    const std::vector<std::string>& extra = {}) {
    std::vector<std::string> args{"studio", "--root", root.string()};
    args.insert(args.end(), extra.begin(), extra.end());
    Started s;
    s.child = std::make_unique<Child>(TINTARA_TOOL, args, errFile);
    while (auto line = s.child->readLine(std::chrono::seconds(60))) {
        const std::string prefix = "open http://127.0.0.1:";
        if (line->rfind(prefix, 0) != 0) continue;
        // stoi stops at the first character that is not a digit, so a rest of "8123/?token=ab"
        // gives 8123.
        s.port = std::stoi(line->substr(prefix.size()));
        // The token runs from after the six characters of "token=" to the end of the line.
        s.token = line->substr(line->find("token=") + 6);
        break;
    }
    return s;
}

TEST(StudioCommand, PrintsItsAddressAndStopsCleanlyOnSignals) {
    for (int sig : {SIGINT, SIGTERM}) {
        SCOPED_TRACE(strsignal(sig));
        // Declared before s, so the folder is removed only after the child has been ended.
        testing_support::TempDir dir;
        Started s = startStudio(dir.path() / "device", (dir.path() / "err").string());
        ASSERT_GT(s.port, 0) << "no address printed";
        httplib::Client client("127.0.0.1", s.port);
        client.set_read_timeout(60, 0);
        // Without the token the server must answer, but with a refusal.
        auto refused = client.Get("/api/state");
        ASSERT_TRUE(refused);
        EXPECT_EQ(refused->status, 403);
        auto state = client.Get("/api/state?token=" + s.token);
        ASSERT_TRUE(state);
        EXPECT_EQ(state->status, 200);
        // Only a normal exit with status 0 passes: a timeout gives no value, and a process killed
        // by an unhandled SIGINT would give 130.
        EXPECT_EQ(s.child->signalAndWait(sig, std::chrono::seconds(30)), 0);
        EXPECT_FALSE(client.Get("/api/state?token=" + s.token)) << "still answering after the signal";
    }
}

TEST(StudioCommand, BadPortAndTakenPortFail) {
    testing_support::TempDir dir;
    // 70000 lies above 65535, the highest TCP port.
    auto bad = testing_support::runTool({"studio", "--root", (dir.path() / "d").string(), "--port", "70000"});
    EXPECT_EQ(bad.status, 2) << bad.err;

    // This studio stays alive to the end of the test and so keeps its port occupied for the second
    // one.
    Started first = startStudio(dir.path() / "d", (dir.path() / "err").string());
    ASSERT_GT(first.port, 0);
    const std::filesystem::path errFile = dir.path() / "taken-err";
    Child taken(TINTARA_TOOL, {"studio", "--root", (dir.path() / "d").string(), "--port", std::to_string(first.port)},
                errFile.string());
    // Signal 0 delivers nothing, so this merely waits for the process to exit by itself.
    EXPECT_EQ(taken.signalAndWait(0, std::chrono::seconds(30)), 1) << "a second studio on a taken port";
    std::ifstream in(errFile);
    const std::string err((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(err.find("cannot listen"), std::string::npos) << err;
    // One newline means the failure was reported as a single line.
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
}

}  // namespace
}  // namespace studio_test
