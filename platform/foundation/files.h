// Foundation's file services over the current device's root: property-list
// dictionaries read (XML or binary) and written atomically, and the file manager.
// Paths are device paths ("/var/mobile/..."); only these functions know the root.
#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/foundation/strings.h"
#include "platform/foundation/value.h"
#include "platform/runtime/runtime.h"

namespace ns {

// Where a device path lives on the host, for the current process's device.
// The functions below on device paths never leave the device: each reaches its
// path from the device root without passing a link that leads out of it (such
// a path reads as missing and is never written or removed; the link is named
// in lastFileRefusal()).
std::filesystem::path hostPath(std::string_view devicePath);

// A dictionary read from a property-list file, XML or binary; nothing when the
// file is missing, unreadable, malformed, or its root is not a dictionary.
// Lists nested more than 512 containers deep, binary lists whose shared objects
// expand past a million, and files over 64 MiB are refused as malformed.
std::optional<Dict> dictionaryWithContentsOfFile(std::string_view devicePath);
// Writes an XML property list atomically (temporary file beside it, flush,
// rename) while holding the file's lock (see FileLock); answers NO on failure,
// leaving any previous file intact.
bool writeToFile(const Dict& dict, std::string_view devicePath);

// The same on host paths, for tools and the platform itself.
std::optional<Dict> readPlistHost(const std::filesystem::path& hostFile);

// Writes bytes to a host file atomically: into an unnamed file beside the
// target, synced, then given a name and renamed over the target, so readers see
// the old file or the whole new one. The new file keeps the replaced file's
// permission bits (0644 for a new file). A writer killed part way leaves at most
// a hidden ".NAME.tmp-PID-..." file, which the next write beside it removes once
// its process is gone. Answers NO on failure, leaving any previous file intact,
// and for a target that is a device, FIFO, socket or folder, which it never replaces.
// WriteSync::Skip leaves out the syncs of the file and its folder (as below a
// scratch folder): for output that is made again at will, such as a picture
// drawn from other files. Readers still see the old file or the whole new one;
// only a crash of the machine soon after may lose the new one.
enum class WriteSync { Durable, Skip };
bool writeFileHost(const std::filesystem::path& hostFile, std::string_view bytes,
                   WriteSync sync = WriteSync::Durable);
// writeFileHost of a dictionary as an XML property list.
bool writePlistHost(const Dict& dict, const std::filesystem::path& hostFile, WriteSync sync = WriteSync::Durable);

// Why the last file service on this thread refused, where the reason is worth
// a line to the user and the service's own answer cannot carry it: a lock held
// by another writer past the wait, or a path that leads out of the device
// through a link. Empty when nothing was noted since clearFileRefusal().
const std::string& lastFileRefusal();
void clearFileRefusal();

// Bounded reads: every file the system or the tool reads goes through here.
enum class ReadError { None, Missing, NotRegular, TooLarge, Unreadable, Outside };
// The default bound of a file read (64 MiB).
inline constexpr std::size_t kMaxFileBytes = 64u << 20;
// The whole of a regular file of at most maxBytes. A FIFO, device, socket or
// folder in its place is refused without blocking (NotRegular), a longer file
// (or one that grows past the bound while read) is TooLarge. why, when given,
// tells the reason for nothing. With within, the file opened must lie inside
// that folder (its real path, as the open descriptor names it, so that a link
// switched after a check cannot lead out), else Outside.
std::optional<std::string> readFileHost(const std::filesystem::path& hostFile, std::size_t maxBytes = kMaxFileBytes,
                                        ReadError* why = nullptr, const std::filesystem::path* within = nullptr);
// A short phrase for messages: "is not a regular file", "is larger than N bytes"...
std::string describeReadError(ReadError why, std::size_t maxBytes = kMaxFileBytes);

// How long a writer waits for another writer's lock before it gives up.
inline constexpr std::chrono::milliseconds kLockWait{5000};

// An advisory lock serialising the writers of one file: flock on the hidden
// file ".NAME.lock" beside it (the file itself is replaced on every write, so it
// cannot carry the lock; for the longest names the lock file's name is cut
// short and ends in a hash of the whole name). Held from acquire until the
// object is destroyed, which removes the lock file again; the holder writes its
// process id into it. acquire waits while another holder (thread or process)
// has it, at most `wait`; then it gives up, noting the file and the holder in
// lastFileRefusal(). Readers need no lock: writes are atomic. Nothing when the
// lock file cannot be made (no such folder, no permission) or the wait ran out.
class FileLock {
public:
    static std::optional<FileLock> acquire(const std::filesystem::path& hostFile,
                                           std::chrono::milliseconds wait = kLockWait);
    // The same, naming the file as shownAs in the message of a wait that ran out.
    static std::optional<FileLock> acquire(const std::filesystem::path& hostFile, std::string_view shownAs,
                                           std::chrono::milliseconds wait = kLockWait);
    FileLock(FileLock&& other) noexcept;
    FileLock& operator=(FileLock&&) = delete;
    FileLock(const FileLock&) = delete;
    ~FileLock();
    // The lock file's name in the locked file's folder. A holder that empties
    // that folder leaves this file there: removing it would let the next
    // writer in while the holder is still at work.
    const std::string& lockFileName() const { return lockFile_; }

private:
    FileLock(int fd, int dirFd, std::string lockFile) : fd_(fd), dirFd_(dirFd), lockFile_(std::move(lockFile)) {}
    int fd_ = -1;
    int dirFd_ = -1;  // the folder of the lock file
    std::string lockFile_;
};

// Read-modify-write of a property-list dictionary, with the file's lock held
// from the read to the end of the write, so that concurrent updates of
// different keys all land. change receives the stored dictionary (empty when
// the file does not exist) and answers whether to write it back.
enum class UpdateResult {
    Written,
    Declined,     // change answered false; nothing written
    Unreadable,   // the file exists but is not a readable property-list dictionary; left alone
    LockFailed,   // the lock file could not be opened
    WriteFailed,  // the atomic write failed; the previous file is intact
};
UpdateResult updatePlistHost(const std::filesystem::path& hostFile, const std::function<bool(Dict&)>& change);
// The same on a device path.
UpdateResult updateFile(std::string_view devicePath, const std::function<bool(Dict&)>& change);
// The lock of a device path's file, for a writer that changes it together with
// other files as one step (and so holds it across them).
std::optional<FileLock> lockFile(std::string_view devicePath);
// updateFile by a writer that holds the file's lock already (from lockFile).
UpdateResult updateFile(std::string_view devicePath, const std::function<bool(Dict&)>& change, const FileLock& held);
// Parses property-list bytes (XML or binary); nothing when malformed or not a dictionary.
std::optional<Dict> parsePlist(std::string_view bytes);

// The bytes of a regular file at a device path, bounded and checked as
// readFileHost; Outside when the path leads out of the device.
std::optional<std::string> contentsAtPath(std::string_view devicePath, std::size_t maxBytes = kMaxFileBytes,
                                          ReadError* why = nullptr);
// Writes bytes to a device path atomically under the file's lock, as writeToFile.
bool writeContentsAtPath(std::string_view devicePath, std::string_view bytes);

// NSFileManager defaultManager.
bool fileExistsAtPath(std::string_view devicePath);
bool isDirectoryAtPath(std::string_view devicePath);
// Creates one directory; with intermediates NO the parent must exist. Answers success.
bool createDirectoryAtPath(std::string_view devicePath, bool withIntermediateDirectories);
// Removes a file or a whole directory; answers success.
bool removeItemAtPath(std::string_view devicePath);
// Removes a directory only while it is empty (rmdir); answers success.
bool removeEmptyDirectoryAtPath(std::string_view devicePath);
// Names of the entries of a directory, sorted; empty when it cannot be read.
std::vector<std::string> contentsOfDirectoryAtPath(std::string_view devicePath);

// The class NSFileManager, whose shared defaultManager answers the messages
// below over the functions above. Nil paths answer NO and change nothing.
void registerFileManagerClass(rt::Runtime& rt);

}  // namespace ns

namespace msg {
inline const rt::Message<rt::Id()> defaultManager{"defaultManager"};
inline const rt::Message<bool(ns::Str)> fileExistsAtPath{"fileExistsAtPath:"};
// Attributes are not modelled (pass nil); the error output, when given, is set to nil.
inline const rt::Message<bool(ns::Str, bool, rt::id, rt::id*)> createDirectoryAtPath_withIntermediateDirectories_attributes_error{
    "createDirectoryAtPath:withIntermediateDirectories:attributes:error:"};
}  // namespace msg
