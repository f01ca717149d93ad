// File safety: bounded reads that never block on FIFOs or read devices without
// end, the writers' lock (no lost update between concurrent read-modify-write
// cycles), and atomic writes that keep the file's mode and leave nothing behind
// even when the writer is killed at any point.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <iostream>
#include <optional>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/foundation/files.h"
#include "platform/foundation/scratch.h"
#include "platform/uikit/images/uiimage.h"
#include "tests/support/fixtures.h"

namespace {

namespace fs = std::filesystem;
using testing_support::TempDir;

std::string slurp(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Names in a folder other than the ones given.
std::vector<std::string> othersIn(const fs::path& dir, const std::vector<std::string>& expected) {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(dir)) {
        const std::string name = e.path().filename().string();
        if (std::find(expected.begin(), expected.end(), name) == expected.end()) out.push_back(name);
    }
    return out;
}

TEST(BoundedReadTest, RefusesWhatIsNotARegularFileOrTooLong) {
    TempDir dir;
    const fs::path fifo = dir.path() / "fifo.png", zero = dir.path() / "zero.png", folder = dir.path() / "folder.png";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    fs::create_symlink("/dev/zero", zero);
    fs::create_directory(folder);
    std::ofstream(dir.path() / "ten") << "0123456789";

    struct Case {
        fs::path file;
        std::size_t bound;
        ns::ReadError error;
    };
    const std::vector<Case> cases = {
        {fifo, 1024, ns::ReadError::NotRegular},   // a FIFO with no writer: would block a plain open forever
        {zero, 1024, ns::ReadError::NotRegular},   // an endless device behind a link
        {folder, 1024, ns::ReadError::NotRegular},
        {dir.path() / "ten", 9, ns::ReadError::TooLarge},
        {dir.path() / "missing", 1024, ns::ReadError::Missing},
    };
    for (const Case& c : cases) {
        ns::ReadError why = ns::ReadError::None;
        EXPECT_FALSE(ns::readFileHost(c.file, c.bound, &why)) << c.file;
        EXPECT_EQ(why, c.error) << c.file;
    }
    ns::ReadError why = ns::ReadError::Missing;
    EXPECT_EQ(ns::readFileHost(dir.path() / "ten", 10, &why), "0123456789") << "exactly the bound";
    EXPECT_EQ(why, ns::ReadError::None);
    EXPECT_EQ(ns::describeReadError(ns::ReadError::TooLarge, 9), "is larger than 9 bytes");

    // The same files as property lists and images read as nothing, at once.
    EXPECT_FALSE(ns::readPlistHost(fifo));
    EXPECT_FALSE(ns::readPlistHost(zero));
}

class ImageFileTest : public testing_support::DeviceTest {
protected:
    void SetUp() override { startBare(); }
};

TEST_F(ImageFileTest, ImagesThatAreFifosOrDevicesAreRefusedWithoutBlocking) {
    const fs::path fifo = dir_.path() / "Icon.png", zero = dir_.path() / "Default.png";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    fs::create_symlink("/dev/zero", zero);
    for (const fs::path& f : {fifo, zero}) {
        ns::ReadError why = ns::ReadError::None;
        EXPECT_EQ(ui::imageWithContentsOfFile(f, &why), nullptr) << f;
        EXPECT_EQ(why, ns::ReadError::NotRegular) << f;
    }
}

// Integers beyond 64 bits make a list malformed, as on the platform; those from
// 2^63 to 2^64-1 read as the large positive numbers they are (a real here, the
// value type having no unsigned integers), never as negative ones.
TEST(PlistIntegerTest, IntegersBeyondTheSignedRangeAreNeverReadAsNegative) {
    auto xml = [](const std::string& number) {
        return "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>k</key><integer>" + number +
               "</integer><key>next</key><integer>-1</integer></dict></plist>";
    };
    struct Case {
        std::string number;
        std::optional<ns::Value> value;  // nothing: the list is refused
    };
    const std::vector<Case> cases = {
        {"100000000000000000000000000", std::nullopt},
        {"18446744073709551616", std::nullopt},
        {"-9223372036854775809", std::nullopt},
        {"18446744073709551615", ns::Value(18446744073709551615.0)},
        {"0xffffffffffffffff", ns::Value(18446744073709551615.0)},
        {"9223372036854775808", ns::Value(9223372036854775808.0)},
        {"9223372036854775807", ns::Value(std::int64_t{INT64_MAX})},
        {"-9223372036854775808", ns::Value(std::int64_t{INT64_MIN})},
        {" 42 ", ns::Value(42)},
    };
    for (const Case& c : cases) {
        const auto dict = ns::parsePlist(xml(c.number));
        ASSERT_EQ(dict.has_value(), c.value.has_value()) << c.number;
        if (!dict) continue;
        EXPECT_EQ(dict->at("k"), *c.value) << c.number;
        EXPECT_EQ(dict->at("next"), ns::Value(-1)) << "the integers after it are read as before";
    }
    // A binary list with a 16-byte integer of 2^64-1 is refused too.
    std::string bin = "bplist00";
    bin += "\xd1\x01\x02";                     // object 0: a dictionary of one pair, key 1, value 2
    bin += "\x51k";                              // object 1: "k"
    bin += std::string("\x14") + std::string(8, '\0') + std::string(8, '\xff');  // object 2
    const std::size_t table = bin.size();
    bin += std::string("\x08\x0b\x0d");
    bin += std::string(6, '\0') + "\x01\x01" + std::string(7, '\0') + "\x03" + std::string(8, '\0') +
           std::string(7, '\0') + static_cast<char>(table);
    EXPECT_FALSE(ns::parsePlist(bin));
    bin[13 + 1 + 8] = '\x7f';  // the low half now fits 63 bits: 0x7fff...ff

    auto ok = ns::parsePlist(bin);
    ASSERT_TRUE(ok);
    EXPECT_EQ(ok->at("k"), ns::Value(std::int64_t{INT64_MAX}));
}

// Found by fuzzing: the property-list library aborts (an assertion) on reading a
// string or key that holds a NUL character. Such lists are refused instead.
TEST(PlistIntegerTest, StringsWithNulCharactersAreRefusedNotFatal) {
    const std::string xml = std::string("<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>k</key><string>a") +
                            '\0' + "b</string></dict></plist>";
    EXPECT_FALSE(ns::parsePlist(xml));
    // Binary: {"k": "a\0b"} with a one-byte offset table.
    std::string bin = "bplist00";
    bin += "\xd1\x01\x02";
    bin += "\x51k";
    bin += std::string("\x53") + "a" + '\0' + "b";
    const std::size_t table = bin.size();
    bin += "\x08\x0b\x0d";
    bin += std::string(6, '\0') + "\x01\x01" + std::string(7, '\0') + "\x03" + std::string(8, '\0') +
           std::string(7, '\0') + static_cast<char>(table);
    EXPECT_FALSE(ns::parsePlist(bin));
    bin[15] = 'x';  // the same list without the NUL reads
    auto ok = ns::parsePlist(bin);
    ASSERT_TRUE(ok);
    EXPECT_EQ(ok->at("k"), ns::Value("axb"));
}

// ---------------------------------------------------------------------------
// The writers' lock.

TEST(FileLockTest, ConcurrentUpdatesOfDifferentKeysAllLand) {
    TempDir dir;
    const fs::path file = dir.path() / "settings.plist";
    constexpr int kWriters = 12, kKeysEach = 25;
    std::vector<std::thread> writers;
    std::atomic<int> failures{0};
    for (int w = 0; w < kWriters; ++w) {
        writers.emplace_back([&, w] {
            for (int k = 0; k < kKeysEach; ++k) {
                const auto result = ns::updatePlistHost(file, [&](ns::Dict& d) {
                    d["w" + std::to_string(w) + "-" + std::to_string(k)] = ns::Value(k);
                    return true;
                });
                if (result != ns::UpdateResult::Written) ++failures;
            }
        });
    }
    for (auto& t : writers) t.join();
    EXPECT_EQ(failures, 0);
    auto stored = ns::readPlistHost(file);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->size(), static_cast<std::size_t>(kWriters * kKeysEach)) << "no update lost";
    EXPECT_EQ(othersIn(dir.path(), {"settings.plist"}), std::vector<std::string>{}) << "no lock or temporary left";
}

TEST(FileLockTest, UpdateNeverReplacesAFileItCannotRead) {
    TempDir dir;
    const fs::path file = dir.path() / "settings.plist";
    std::ofstream(file) << "not a property list";
    bool called = false;
    EXPECT_EQ(ns::updatePlistHost(file, [&](ns::Dict&) { return called = true; }), ns::UpdateResult::Unreadable);
    EXPECT_FALSE(called);
    EXPECT_EQ(slurp(file), "not a property list");

    const fs::path fresh = dir.path() / "fresh.plist";
    EXPECT_EQ(ns::updatePlistHost(fresh, [](ns::Dict&) { return false; }), ns::UpdateResult::Declined);
    EXPECT_FALSE(fs::exists(fresh));
    EXPECT_EQ(ns::updatePlistHost(dir.path() / "no/such/folder.plist", [](ns::Dict&) { return true; }),
              ns::UpdateResult::LockFailed);
}

TEST(FileLockTest, ALockIsExclusiveUntilReleased) {
    TempDir dir;
    const fs::path file = dir.path() / "index.plist";
    std::atomic<bool> secondHeld{false};
    std::thread second;
    {
        auto first = ns::FileLock::acquire(file);
        ASSERT_TRUE(first);
        second = std::thread([&] {
            auto lock = ns::FileLock::acquire(file);
            secondHeld = lock.has_value();
        });
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        EXPECT_FALSE(secondHeld) << "the second holder waits while the first holds the lock";
    }
    second.join();
    EXPECT_TRUE(secondHeld);
    EXPECT_FALSE(fs::exists(dir.path() / ".index.plist.lock")) << "the lock file goes with the last holder";
}

// ---------------------------------------------------------------------------
// Atomic writes.

// Synced or not, a write replaces the file whole and keeps its permission bits.
TEST(AtomicWriteModeTest, KeepsThePermissionBitsOfTheReplacedFile) {
    for (const ns::WriteSync sync : {ns::WriteSync::Durable, ns::WriteSync::Skip}) {
        TempDir dir;
        const fs::path file = dir.path() / "private.plist";
        ASSERT_TRUE(ns::writeFileHost(file, "one", sync));
        struct stat st {};
        ASSERT_EQ(::stat(file.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, 0644u) << "a new file";
        ASSERT_EQ(::chmod(file.c_str(), 0600), 0);
        ASSERT_TRUE(ns::writeFileHost(file, "two", sync));
        ASSERT_EQ(::stat(file.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, 0600u);
        EXPECT_EQ(slurp(file), "two");
        EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), {}), 1) << "no temporary left";
    }
}

TEST(AtomicWriteModeTest, NeverReplacesWhatIsNotARegularFile) {
    TempDir dir;
    const fs::path fifo = dir.path() / "pipe";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_FALSE(ns::writeFileHost(fifo, "data"));
    EXPECT_TRUE(fs::is_fifo(fifo)) << "a FIFO (or a device such as /dev/null) stays what it is";
    const fs::path folder = dir.path() / "folder";
    fs::create_directory(folder);
    EXPECT_FALSE(ns::writeFileHost(folder, "data"));
    EXPECT_TRUE(fs::is_directory(folder));
}

// Below a scratch folder writes skip fsync but stay whole replacements; the
// mark covers the folder by path elements, relative paths included, and goes
// with its object.
TEST(AtomicWriteModeTest, ScratchFoldersCoverTheirOwnTreeOnlyWhileMarked) {
    TempDir dir;
    const fs::path scratchDir = dir.path() / "dev";
    fs::create_directories(scratchDir / "sub");
    fs::create_directories(dir.path() / "device");
    {
        ns::ScratchFolder scratch(scratchDir / "");
        EXPECT_TRUE(ns::inScratchFolder(scratchDir));
        EXPECT_TRUE(ns::inScratchFolder(scratchDir / "sub/../sub/x.plist"));
        EXPECT_FALSE(ns::inScratchFolder(dir.path() / "device/x.plist")) << "a name that only starts alike";
        EXPECT_FALSE(ns::inScratchFolder(dir.path()));
        const fs::path here = fs::current_path();
        fs::current_path(scratchDir);
        EXPECT_TRUE(ns::inScratchFolder("sub/y.plist"));
        fs::current_path(here);

        const fs::path file = scratchDir / "sub/a.plist";
        ASSERT_TRUE(ns::writeFileHost(file, "one"));
        ASSERT_EQ(::chmod(file.c_str(), 0600), 0);
        ASSERT_TRUE(ns::writeFileHost(file, "two"));
        EXPECT_EQ(slurp(file), "two");
        struct stat st {};
        ASSERT_EQ(::stat(file.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, 0600u);
        EXPECT_EQ(std::distance(fs::directory_iterator(scratchDir / "sub"), {}), 1) << "no temporary left";
    }
    EXPECT_FALSE(ns::inScratchFolder(scratchDir / "sub/a.plist"));
}

// A temporary file of a writer whose process is gone is removed by the next
// write; one of a writer still running is not touched.
TEST(AtomicWriteModeTest, StaleTemporaryFilesOfDeadWritersAreRemoved) {
    TempDir dir;
    const pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    ASSERT_GT(child, 0);
    ::waitpid(child, nullptr, 0);
    const std::string dead = ".a.plist.tmp-" + std::to_string(child) + "-0-1";
    const std::string alive = ".a.plist.tmp-" + std::to_string(::getpid()) + "-999-1";
    const std::string otherFile = ".b.plist.tmp-" + std::to_string(child) + "-0-1";
    for (const auto& n : {dead, alive, otherFile}) std::ofstream(dir.path() / n) << "partial";
    ASSERT_TRUE(ns::writeFileHost(dir.path() / "a.plist", "whole"));
    EXPECT_FALSE(fs::exists(dir.path() / dead));
    EXPECT_TRUE(fs::exists(dir.path() / alive));
    EXPECT_TRUE(fs::exists(dir.path() / otherFile)) << "only the temporaries of the file written";
}

// Kills a writer at random points, hundreds of times: the file always reads as
// the old or the new content, and what a killed writer leaves is gone after the
// next write.
TEST(AtomicWriteKillTest, AKilledWriterLeavesTheOldOrTheNewFileAndNothingElse) {
    TempDir dir;
    const fs::path file = dir.path() / "com.example.plist";
    // Contents large enough that writing and syncing take a while.
    const std::string a(256 * 1024, 'a'), b(256 * 1024, 'b');
    ASSERT_TRUE(ns::writeFileHost(file, a));
    // Kill points are spread over the time a whole write takes from the fork,
    // measured first, so that they fall before, during and after the write.
    auto writeInChild = [&](const std::string& content) {
        const pid_t child = ::fork();
        if (child == 0) {
            ns::writeFileHost(file, content);
            ::_exit(0);
        }
        return child;
    };
    long longestUs = 1;
    for (int i = 0; i < 5; ++i) {
        const auto start = std::chrono::steady_clock::now();
        const pid_t child = writeInChild(a);
        ASSERT_GT(child, 0);
        ::waitpid(child, nullptr, 0);
        longestUs = std::max<long>(longestUs, std::chrono::duration_cast<std::chrono::microseconds>(
                                                  std::chrono::steady_clock::now() - start)
                                                  .count());
    }
    // On a loaded machine a write may take long; kills past 100 ms add nothing.
    longestUs = std::min(longestUs, 100000L);
    std::mt19937 random(12345);
    std::uniform_int_distribution<long> delayUs(0, longestUs * 5 / 4);
    constexpr int kKills = 300;
    int leftBehind = 0, completed = 0, replaced = 0;
    for (int i = 0; i < kKills; ++i) {
        const std::string before = slurp(file);
        const std::string& next = before == a ? b : a;
        const pid_t child = writeInChild(next);
        ASSERT_GT(child, 0);
        std::this_thread::sleep_for(std::chrono::microseconds(delayUs(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        if (WIFEXITED(status)) ++completed;
        const std::string after = slurp(file);
        ASSERT_TRUE(after == before || after == next) << "kill " << i << ": a torn file of " << after.size() << " bytes";
        replaced += after == next;
        const auto extra = othersIn(dir.path(), {file.filename().string()});
        if (!extra.empty()) {
            ++leftBehind;
            // The next write (here, of the same content) removes it.
            ASSERT_TRUE(ns::writeFileHost(file, after));
            EXPECT_EQ(othersIn(dir.path(), {file.filename().string()}), std::vector<std::string>{}) << "kill " << i;
        }
    }
    std::cout << "[ figures  ] " << kKills << " kills over " << longestUs << " us writes: " << completed
              << " writers finished first, " << replaced << " files replaced, " << leftBehind
              << " left a named temporary file (removed by the next write)\n";
    EXPECT_EQ(othersIn(dir.path(), {file.filename().string()}), std::vector<std::string>{});
}

}  // namespace
