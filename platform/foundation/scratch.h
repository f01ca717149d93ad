// Scratch folders: host folders whose files need not survive a crash of the
// machine, such as a device made for one preview and removed after it. Writes
// below them (writeFileHost) stay atomic (a new file renamed over the old) but
// skip the fsync calls that make them durable, which cost most of a short run
// on a busy disk.
#pragma once

#include <filesystem>

namespace ns {

// Marks folder (and everything below it) as scratch while the object lives.
class ScratchFolder {
public:
    explicit ScratchFolder(const std::filesystem::path& folder);
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

private:
    std::filesystem::path folder_;
};

// Whether path lies in a folder marked as scratch (compared as absolute,
// lexically normal paths).
bool inScratchFolder(const std::filesystem::path& path);

}  // namespace ns
