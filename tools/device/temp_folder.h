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
    // A new folder "<prefix>-<pid>-XXXXXX" under the system's temporary folder
    // (or as place says), made with mkdtemp (owner-only, never an existing
    // path). The process id in the name lets a later run tell a folder whose
    // maker was killed (sweepTemporaryFolders).
    explicit TemporaryFolder(const std::string& prefix = "tintara", TempPlace place = TempPlace::System);
    ~TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
    int slot_ = -1;
};

// A private copy of a device (its folder copied whole, links kept as links) in
// a temporary folder in memory, removed with it. purpose names the copy's
// folder and the error: "cannot copy the device at ROOT for the PURPOSE".
class DeviceCopy {
public:
    DeviceCopy(const std::filesystem::path& root, const std::string& purpose);
    std::filesystem::path path() const { return folder_.path() / "device"; }

private:
    TemporaryFolder folder_;
};

// Makes SIGINT, SIGTERM and SIGHUP remove this process's temporary folders
// before it ends as the signal says. Signals a program already handles, or
// blocks for a watcher thread of its own, are left to it. For programs only,
// not libraries: call it once at the start of main.
void removeTemporaryFoldersOnSignals();

// Removes the folders "tintara...-<pid>-XXXXXX" of this user, in the places
// temporary folders go, whose process is gone (killed before it could remove
// them). A folder of a live process is left alone.
void sweepTemporaryFolders();

}  // namespace tools
