#include "tools/device/temp_folder.h"

#include "tools/device/shown_text.h"

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <stdexcept>
#include <vector>

namespace tools {

namespace {

// A folder this process can make folders in.
bool usableParent(const char* dir) {
    struct stat st {};
    return dir && *dir == '/' && ::stat(dir, &st) == 0 && S_ISDIR(st.st_mode) && ::access(dir, W_OK | X_OK) == 0;
}

// The system's temporary folder ($TMPDIR when set), or empty when that is not
// a folder: never throws, since the start-up sweep runs before any handler.
std::filesystem::path systemParent() {
    std::error_code ec;
    std::filesystem::path dir = std::filesystem::temp_directory_path(ec);
    return ec ? std::filesystem::path() : dir;
}

std::filesystem::path memoryParent() {
    if (const char* tmp = std::getenv("TMPDIR"); tmp && *tmp) return systemParent();
    for (const char* dir : {static_cast<const char*>(std::getenv("XDG_RUNTIME_DIR")), "/dev/shm"})
        if (usableParent(dir)) return dir;
    return systemParent();
}

// The live folders, where a signal handler can find them: a fixed table whose
// slots are claimed (1), then filled and published (2); the handler reads only
// published slots.
constexpr int kSlots = 64;
struct Slot {
    std::atomic<int> state{0};
    char path[4096];
};
Slot slots[kSlots];

int publish(const std::string& path) {
    if (path.size() >= sizeof Slot::path) return -1;
    for (int i = 0; i < kSlots; ++i) {
        int free = 0;
        if (!slots[i].state.compare_exchange_strong(free, 1)) continue;
        std::memcpy(slots[i].path, path.c_str(), path.size() + 1);
        slots[i].state.store(2);
        return i;
    }
    return -1;  // more than the table holds: swept at a later start if left
}

// Removes name under dir and all it holds, with async-signal-safe calls only
// (no allocation: the entries are read with getdents64 into the stack).
void removeTreeAt(int dir, const char* name, int depth) {
    if (::unlinkat(dir, name, 0) == 0) return;
    if ((errno != EISDIR && errno != EPERM) || depth > 32) return;
    const int fd = ::openat(dir, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return;
    alignas(8) char buf[2048];
    // Entries removed while listing may shift the rest: a second pass from the
    // start takes what the first missed; a third at most, so it always ends.
    for (int pass = 0; pass < 3;) {
        const long n = ::syscall(SYS_getdents64, fd, buf, sizeof buf);
        if (n <= 0) {
            ++pass;
            ::lseek(fd, 0, SEEK_SET);
            continue;
        }
        for (long at = 0; at < n;) {
            struct Entry {
                std::uint64_t ino;
                std::int64_t off;
                unsigned short reclen;
                unsigned char type;
                char name[1];
            };
            const auto* e = reinterpret_cast<const Entry*>(buf + at);
            at += e->reclen;
            if (std::strcmp(e->name, ".") == 0 || std::strcmp(e->name, "..") == 0) continue;
            removeTreeAt(fd, e->name, depth + 1);
        }
    }
    ::close(fd);
    ::unlinkat(dir, name, AT_REMOVEDIR);
}

void onSignal(int sig) {
    const int saved = errno;
    for (Slot& slot : slots)
        if (slot.state.load() == 2) removeTreeAt(AT_FDCWD, slot.path, 0);
    errno = saved;
    ::signal(sig, SIG_DFL);
    ::raise(sig);
}

// The process id in a name "tintara...-<pid>-XXXXXX", or 0.
pid_t makerOf(const std::string& name) {
    if (name.rfind("tintara", 0) != 0 || name.size() < 16 || name[name.size() - 7] != '-') return 0;
    const std::size_t end = name.size() - 7, dash = name.rfind('-', end - 1);
    if (dash == std::string::npos || dash + 1 >= end || end - dash > 11) return 0;
    long pid = 0;
    for (std::size_t i = dash + 1; i < end; ++i) {
        if (name[i] < '0' || name[i] > '9') return 0;
        pid = pid * 10 + (name[i] - '0');
    }
    return pid > 0 && pid <= INT32_MAX ? static_cast<pid_t>(pid) : 0;
}

}  // namespace

void removeTemporaryFoldersOnSignals() {
    for (int sig : {SIGINT, SIGTERM, SIGHUP}) {
        struct sigaction old {};
        if (::sigaction(sig, nullptr, &old) != 0 || old.sa_handler != SIG_DFL) continue;
        struct sigaction sa {};
        sa.sa_handler = onSignal;
        sigemptyset(&sa.sa_mask);
        ::sigaction(sig, &sa, nullptr);
    }
}

void sweepTemporaryFolders() {
    std::error_code ec;
    std::vector<std::filesystem::path> places{memoryParent(), systemParent()};
    for (const auto& place : places) {
        if (place.empty()) continue;
        for (const auto& entry : std::filesystem::directory_iterator(place, ec)) {
            const pid_t pid = makerOf(entry.path().filename().string());
            struct stat st {};
            if (pid == 0 || ::lstat(entry.path().c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid())
                continue;
            if (::kill(pid, 0) == 0 || errno != ESRCH) continue;  // alive, or not ours to tell
            std::error_code ignored;
            std::filesystem::remove_all(entry.path(), ignored);
        }
    }
}

TemporaryFolder::TemporaryFolder(const std::string& prefix, TempPlace place) {
    auto makeIn = [&](const std::filesystem::path& parent) {
        std::string pattern = (parent / (prefix + "-" + std::to_string(::getpid()) + "-XXXXXX")).string();
        // No signal between making the folder and publishing it for the handler.
        sigset_t stops, before;
        sigemptyset(&stops);
        for (int sig : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&stops, sig);
        ::pthread_sigmask(SIG_BLOCK, &stops, &before);
        const bool made = mkdtemp(pattern.data()) != nullptr;
        const int error = errno;
        if (made) slot_ = publish(pattern);
        ::pthread_sigmask(SIG_SETMASK, &before, nullptr);
        errno = error;
        if (!made) return false;
        path_ = pattern;
        return true;
    };
    // A full or refusing memory file system: the usual place then.
    if (place == TempPlace::Memory) {
        const std::filesystem::path parent = memoryParent();
        if (!parent.empty() && makeIn(parent)) return;
    }
    const std::filesystem::path parent = systemParent();
    if (parent.empty()) {
        const char* tmp = std::getenv("TMPDIR");
        throw std::runtime_error(tmp && *tmp ? "cannot make a temporary folder: TMPDIR " + shownText(tmp) +
                                                   " is not a folder"
                                             : std::string("cannot make a temporary folder: /tmp is not a folder"));
    }
    if (!makeIn(parent))
        throw std::runtime_error("cannot make a temporary folder in " + parent.string() + ": " + std::strerror(errno));
}

TemporaryFolder::~TemporaryFolder() {
    // The slot stays published while the folder goes: a signal that comes
    // meanwhile removes the rest (removing the same files twice is harmless).
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
    if (slot_ >= 0) slots[slot_].state.store(0);
}

DeviceCopy::DeviceCopy(const std::filesystem::path& root, const std::string& purpose)
    : folder_("tintara-" + purpose, TempPlace::Memory) {
    std::error_code ec;
    std::filesystem::copy(root, path(),
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::copy_symlinks, ec);
    if (ec) throw std::runtime_error("cannot copy the device at " + root.string() + " for the " + purpose);
}

}  // namespace tools
