// A private temporary folder, removed with its contents when the object goes:
// the one kind the tool, the tests and the benchmarks use.
#pragma once

#include <filesystem>
#include <string>

namespace tools {

// Where a temporary folder goes. Memory: for short-lived trees of small files
// (a throwaway device), on a file system in memory where there is one, since
// making and removing dozens of files on a busy disk can take longer than the
// work done with them: $TMPDIR when set (the user's choice), else
// $XDG_RUNTIME_DIR, else /dev/shm, else the system's temporary folder.
enum class TempPlace { System, Memory };

class TemporaryFolder {
public:
    // A new folder "<prefix>-XXXXXX" under the system's temporary folder (or
    // as place says), made with mkdtemp (owner-only, never an existing path).
    explicit TemporaryFolder(const std::string& prefix = "tintara", TempPlace place = TempPlace::System);
    ~TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

}  // namespace tools
