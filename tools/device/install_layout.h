// Where the tool finds the files it puts on devices: the tweak library and the
// settings bundle (its library and Resources/).
//
// Installed (cmake --install, the Debian package), the tool is PREFIX/bin/tintara
// and the files sit under PREFIX/lib/tintara/, found from the tool's own
// location, so a prefix moved as a whole keeps working:
//   PREFIX/lib/tintara/libTintara.so
//   PREFIX/lib/tintara/TintaraPreferences.bundle/libTintaraPreferences.so
//   PREFIX/lib/tintara/TintaraPreferences.bundle/Resources/
// Anywhere else (the build folder, the tests) the files are the ones the
// program was built with.
#pragma once

#include <filesystem>

namespace tools {

struct InstallLayout {
    bool installed = false;              // found beside the program, not the build's own
    std::filesystem::path tweakLibrary;  // libTintara.so
    std::filesystem::path prefsLibrary;  // libTintaraPreferences.so
    std::filesystem::path prefsResources;  // the settings bundle's Resources/ folder
};

// The layout for a program at exe: PREFIX/lib/tintara when exe is PREFIX/bin/NAME
// and the tweak library is there, else the build's own files.
InstallLayout layoutFor(const std::filesystem::path& exe);

// The layout of this program (/proc/self/exe), worked out once.
const InstallLayout& installLayout();

// path itself, when it is a regular file (or folder, for a folder); otherwise
// throws naming what is missing and where it was looked for.
const std::filesystem::path& requireInstalled(const std::filesystem::path& path, const char* what, bool folder = false);

}  // namespace tools
