// Where the tool looks for the files it puts on devices: beside itself when it
// is PREFIX/bin/NAME next to PREFIX/lib/tintara, the build's own files otherwise.
#include <gtest/gtest.h>

#include <fstream>

#include "tests/support/fixtures.h"
#include "tools/device/install_layout.h"

namespace {

namespace fs = std::filesystem;

TEST(InstallLayoutTest, FilesBesideAnInstalledToolAreUsedAndOtherwiseTheBuildsOwn) {
    testing_support::TempDir dir;
    const fs::path prefix = dir.path() / "prefix";
    fs::create_directories(prefix / "bin");
    fs::create_directories(prefix / "lib/tintara");
    fs::create_directories(dir.path() / "tools");
    std::ofstream(prefix / "lib/tintara/libTintara.so") << "";

    const tools::InstallLayout installed = tools::layoutFor(prefix / "bin/tintara");
    EXPECT_TRUE(installed.installed);
    EXPECT_EQ(installed.tweakLibrary, prefix / "lib/tintara/libTintara.so");
    EXPECT_EQ(installed.prefsLibrary, prefix / "lib/tintara/TintaraPreferences.bundle/libTintaraPreferences.so");
    EXPECT_EQ(installed.prefsResources, prefix / "lib/tintara/TintaraPreferences.bundle/Resources");

    // Not PREFIX/bin, or no tweak library there (a folder does not count): the build's files.
    fs::create_directories(dir.path() / "bare/bin");
    fs::create_directories(dir.path() / "folder/bin");
    fs::create_directories(dir.path() / "folder/lib/tintara/libTintara.so");
    for (const fs::path& exe : {dir.path() / "tools/tintara", dir.path() / "bare/bin/tintara",
                                dir.path() / "folder/bin/tintara", fs::path("tintara")}) {
        const tools::InstallLayout l = tools::layoutFor(exe);
        EXPECT_FALSE(l.installed) << exe;
        EXPECT_EQ(l.tweakLibrary, fs::path(TINTARA_DYLIB)) << exe;
        EXPECT_EQ(l.prefsResources, fs::path(TINTARA_PREFS_RESOURCES)) << exe;
    }
    // This test program is not installed.
    EXPECT_FALSE(tools::installLayout().installed);
}

TEST(InstallLayoutTest, AMissingFileIsNamedWithWhereItWasLookedFor) {
    testing_support::TempDir dir;
    try {
        tools::requireInstalled(dir.path() / "libTintara.so", "the tweak library");
        ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()), "the tweak library is missing: " + (dir.path() / "libTintara.so").string() +
                                             " (reinstall tintara)");
    }
    EXPECT_THROW(tools::requireInstalled(dir.path(), "the resources"), std::runtime_error);  // a folder, not a file
    EXPECT_EQ(tools::requireInstalled(dir.path(), "the resources", true), dir.path());
}

}  // namespace
