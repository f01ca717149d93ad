#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/fixtures.h"
#include "tests/support/tool.h"
#include "tools/device/temp_folder.h"

namespace {

// Sets or clears an environment variable for the life of the object.
class EnvVar {
public:
    EnvVar(const char* name, const std::optional<std::string>& value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) ::setenv(name, value->c_str(), 1);
        else ::unsetenv(name);
    }
    ~EnvVar() {
        if (old_) ::setenv(name_, old_->c_str(), 1);
        else ::unsetenv(name_);
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

// A folder in memory goes where TMPDIR says when it is set, else to the
// runtime folder, else to /dev/shm; it is made fresh and goes with its object.
TEST(TemporaryFolderTest, MemoryFoldersFollowTmpdirThenTheRuntimeFolder) {
    testing_support::TempDir chosen, runtime;
    {
        EnvVar tmp("TMPDIR", chosen.path().string());
        EnvVar run("XDG_RUNTIME_DIR", runtime.path().string());
        tools::TemporaryFolder f("probe", tools::TempPlace::Memory);
        EXPECT_EQ(f.path().parent_path(), chosen.path());
    }
    std::filesystem::path made;
    {
        EnvVar tmp("TMPDIR", std::nullopt);
        EnvVar run("XDG_RUNTIME_DIR", runtime.path().string());
        tools::TemporaryFolder f("probe", tools::TempPlace::Memory);
        made = f.path();
        EXPECT_EQ(made.parent_path(), runtime.path());
        EXPECT_EQ(made.filename().string().rfind("probe-", 0), 0u) << made;
        std::ofstream(made / "file") << "x";
        tools::TemporaryFolder second("probe", tools::TempPlace::Memory);
        EXPECT_NE(second.path(), made);
    }
    EXPECT_FALSE(std::filesystem::exists(made)) << "removed with what it held";
    {
        // A runtime folder that is missing is passed over.
        EnvVar tmp("TMPDIR", std::nullopt);
        EnvVar run("XDG_RUNTIME_DIR", (runtime.path() / "missing").string());
        tools::TemporaryFolder f("probe", tools::TempPlace::Memory);
        EXPECT_TRUE(std::filesystem::is_directory(f.path()));
        EXPECT_NE(f.path().parent_path(), runtime.path() / "missing");
    }
}

// The folders "tintara..." directly in dir.
std::vector<std::string> toolFolders(const std::filesystem::path& dir) {
    std::vector<std::string> out;
    for (const auto& e : std::filesystem::directory_iterator(dir))
        if (e.path().filename().string().rfind("tintara", 0) == 0) out.push_back(e.path().filename().string());
    return out;
}

// Starts `tintara preview` with TMPDIR set to tmp, waits until its private
// device copy exists, then sends sig. Answers how the tool ended (wait status),
// or -1 when it finished before the signal could catch it at work.
int previewStoppedBy(int sig, const std::filesystem::path& tmp) {
    const std::string out = (tmp / "out.png").string(), tmpdir = "TMPDIR=" + tmp.string();
    std::vector<char*> env;
    for (char** e = environ; *e; ++e)
        if (std::strncmp(*e, "TMPDIR=", 7) != 0) env.push_back(*e);
    env.push_back(const_cast<char*>(tmpdir.c_str()));
    env.push_back(nullptr);
    const char* argv[] = {TINTARA_TOOL, "preview", "--app", "com.apple.springboard", "--primary", "#336699",
                          "-o", out.c_str(), nullptr};
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::execve(TINTARA_TOOL, const_cast<char* const*>(argv), env.data());
        ::_exit(127);
    }
    const auto by = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    int status = 0;
    while (toolFolders(tmp).empty() && std::chrono::steady_clock::now() < by) {
        if (::waitpid(pid, &status, WNOHANG) == pid) return -1;
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    // A moment more, so that the copy is being filled, not just made.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ::kill(pid, sig);
    ::waitpid(pid, &status, 0);
    return WIFSIGNALED(status) && WTERMSIG(status) == sig ? status : -1;
}

// Ctrl-C or SIGTERM in the middle of a preview leaves no private copy behind;
// the copy of a run killed outright is removed at the next start, and the
// folders of live runs are left alone.
TEST(TemporaryFolderTest, FoldersGoWithInterruptedRunsAndKilledOnesAtTheNextStart) {
    testing_support::TempDir tmp;
    for (int sig : {SIGINT, SIGTERM}) {
        SCOPED_TRACE(sig);
        int status = -1;
        for (int attempt = 0; attempt < 10 && status == -1; ++attempt) status = previewStoppedBy(sig, tmp.path());
        ASSERT_NE(status, -1) << "the preview never ran long enough to be interrupted";
        EXPECT_TRUE(toolFolders(tmp.path()).empty()) << toolFolders(tmp.path()).front();
    }

    int status = -1;
    for (int attempt = 0; attempt < 10 && status == -1; ++attempt) status = previewStoppedBy(SIGKILL, tmp.path());
    ASSERT_NE(status, -1);
    ASSERT_FALSE(toolFolders(tmp.path()).empty()) << "a killed run cannot clean up";
    const std::filesystem::path live = tmp.path() / ("tintara-device-" + std::to_string(::getpid()) + "-abcdef");
    std::filesystem::create_directory(live);
    const auto run = testing_support::runTool({"--version"}, "TMPDIR=" + testing_support::shellQuote(tmp.path().string()) + " ");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(toolFolders(tmp.path()), std::vector<std::string>{live.filename().string()});
}

// A signal that arrives while a folder is being removed at the end of a run
// (the removal of a device copy takes a while) still removes all of it.
TEST(TemporaryFolderTest, ASignalDuringTheFinalRemovalLeavesNothing) {
    // Not a TemporaryFolder: the child inherits this process's table of live
    // folders, and its handler would remove those too.
    std::string pattern = (std::filesystem::temp_directory_path() / "signal-test-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    const std::filesystem::path tmp = pattern;
    const std::filesystem::path marker = tmp / "made";
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::setenv("TMPDIR", tmp.c_str(), 1);
        tools::removeTemporaryFoldersOnSignals();
        auto* folder = new tools::TemporaryFolder("tintara-probe");
        for (int i = 0; i < 20000; ++i) std::ofstream(folder->path() / std::to_string(i)) << i;
        std::ofstream(marker) << folder->path().string();
        std::atomic<bool> removing{false};
        std::thread remover([&] {
            removing = true;
            delete folder;
        });
        while (!removing) std::this_thread::yield();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        ::kill(::getpid(), SIGTERM);
        remover.join();
        ::_exit(3);  // the removal ended before the signal came: no proof either way
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    const std::vector<std::string> left = toolFolders(tmp);
    const bool made = std::filesystem::exists(marker);
    std::filesystem::remove_all(tmp);
    ASSERT_TRUE(made) << "the child ended with status " << status;
    if (WIFEXITED(status) && WEXITSTATUS(status) == 3) GTEST_SKIP() << "the removal was done before the signal";
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << status;
    EXPECT_TRUE(left.empty()) << left.front();
}

}  // namespace
