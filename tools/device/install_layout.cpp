/*
 * Picks the tweak library and settings bundle this tool uses, judging by where its executable
 * lies. installLayout resolves the executable's path once and passes it to layoutFor, which takes
 * the files beside the program or falls back to the paths compiled in. Just the tweak library is
 * checked on the way, so a path goes through requireInstalled before it is relied on.
 */
#include "tools/device/install_layout.h"

#include <stdexcept>
#include <system_error>

namespace tools {

namespace {

constexpr const char* kLibraryFolder = "lib/tintara";
constexpr const char* kBundleFolder = "TintaraPreferences.bundle";

// A path whose macro is not defined stays empty, and requireInstalled words its error for that
// case.
InstallLayout buildLayout() {
    InstallLayout l;
#ifdef TINTARA_DYLIB
    l.tweakLibrary = TINTARA_DYLIB;
#endif
#ifdef TINTARA_PREFS_LIBRARY
    l.prefsLibrary = TINTARA_PREFS_LIBRARY;
    l.prefsResources = TINTARA_PREFS_RESOURCES;
#endif
    return l;
}

}  // namespace

InstallLayout layoutFor(const std::filesystem::path& exe) {
    const std::filesystem::path bin = exe.parent_path();
    if (bin.filename() == "bin") {
        const std::filesystem::path lib = bin.parent_path() / kLibraryFolder;
        std::error_code ec;
        // With ec, a path that cannot be examined counts as absent instead of throwing, and the
        // build's files are used.
        if (std::filesystem::is_regular_file(lib / "libTintara.so", ec)) {
            InstallLayout l;
            l.installed = true;
            l.tweakLibrary = lib / "libTintara.so";
            l.prefsLibrary = lib / kBundleFolder / "libTintaraPreferences.so";
            l.prefsResources = lib / kBundleFolder / "Resources";
            return l;
        }
    }
    return buildLayout();
}

const InstallLayout& installLayout() {
    static const InstallLayout layout = [] {
        std::error_code ec;
        const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
        return ec ? buildLayout() : layoutFor(exe);
    }();
    return layout;
}

const std::filesystem::path& requireInstalled(const std::filesystem::path& path, const char* what, bool folder) {
    std::error_code ec;
    const bool there = folder ? std::filesystem::is_directory(path, ec) : std::filesystem::is_regular_file(path, ec);
    if (!there)
        throw std::runtime_error(std::string(what) + " is missing: " +
                                 (path.empty() ? std::string("this program was built without it") : path.string()) +
                                 " (reinstall tintara)");
    // This is the caller's own object, so the reference lasts no longer than the argument.
    return path;
}

}  // namespace tools
