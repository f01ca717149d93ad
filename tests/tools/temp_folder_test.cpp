#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>

#include "tests/support/fixtures.h"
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

}  // namespace
