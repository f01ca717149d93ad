#include "tools/device/temp_folder.h"

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace tools {

namespace {

// A folder this process can make folders in.
bool usableParent(const char* dir) {
    struct stat st {};
    return dir && *dir == '/' && ::stat(dir, &st) == 0 && S_ISDIR(st.st_mode) && ::access(dir, W_OK | X_OK) == 0;
}

std::filesystem::path memoryParent() {
    if (const char* tmp = std::getenv("TMPDIR"); tmp && *tmp) return std::filesystem::temp_directory_path();
    for (const char* dir : {static_cast<const char*>(std::getenv("XDG_RUNTIME_DIR")), "/dev/shm"})
        if (usableParent(dir)) return dir;
    return std::filesystem::temp_directory_path();
}

}  // namespace

TemporaryFolder::TemporaryFolder(const std::string& prefix, TempPlace place) {
    auto makeIn = [&](const std::filesystem::path& parent) {
        std::string pattern = (parent / (prefix + "-XXXXXX")).string();
        if (!mkdtemp(pattern.data())) return false;
        path_ = pattern;
        return true;
    };
    // A full or refusing memory file system: the usual place then.
    if (place == TempPlace::Memory && makeIn(memoryParent())) return;
    const std::filesystem::path parent = std::filesystem::temp_directory_path();
    if (!makeIn(parent))
        throw std::runtime_error("cannot make a temporary folder in " + parent.string() + ": " + std::strerror(errno));
}

TemporaryFolder::~TemporaryFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

}  // namespace tools
