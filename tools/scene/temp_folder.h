// A private temporary folder, removed with its contents when the object goes:
// the one kind the tool, the tests and the benchmarks use.
#pragma once

#include <filesystem>
#include <string>

namespace tools {

class TemporaryFolder {
public:
    // A new folder "<prefix>-XXXXXX" under the system's temporary folder, made
    // with mkdtemp (owner-only, never an existing path).
    explicit TemporaryFolder(const std::string& prefix = "tintara");
    ~TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

}  // namespace tools
