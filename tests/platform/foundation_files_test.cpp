// Foundation's file services: property lists read (XML and binary) and written
// atomically under the device root, bad input refused, and the file manager.
#include <gtest/gtest.h>
#include <plist/plist.h>
#include <signal.h>
#include <sys/resource.h>

#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/foundation/files.h"
#include "tests/support/fixtures.h"

namespace {

namespace fs = std::filesystem;
using namespace ns;

// Both are device paths: they reach the disk through hostPath or the file services, which place
// them under the test's own root. SetUp creates the folder but not the file, so a test starts with
// no settings list.
constexpr const char* kFolder = "/var/mobile/Library/Preferences";
constexpr const char* kFile = "/var/mobile/Library/Preferences/com.example.plist";

// A binary property list assembled by hand: each object's encoded bytes, then
// the offset table (8-byte offsets) and the trailer (4-byte object references).
void appendBigEndian(std::string& out, std::uint64_t v, int bytes) {
    // Writes the most significant byte first: v = 0x0102 with bytes = 4 gives 00 00 01 02. Bits
    // above the given width are dropped silently, so the caller picks a width that fits.
    for (int k = bytes - 1; k >= 0; --k) out += static_cast<char>((v >> (8 * k)) & 0xFF);
}
// An object's position in the vector is the number other objects refer to it by, and top picks the
// root. For a dictionary of one pair, "k" and "v", the dictionary takes 9 bytes after the 8-byte
// header, so the offsets are 8, 17 and 19 and the table starts at 21. References are not checked
// here, which lets tests build cycles and dangling ones.
std::string binaryPlist(const std::vector<std::string>& objects, std::uint64_t top = 0) {
    std::string out = "bplist00";
    std::vector<std::uint64_t> offsets;
    for (const std::string& o : objects) {
        offsets.push_back(out.size());
        out += o;
    }
    const std::uint64_t table = out.size();
    for (std::uint64_t off : offsets) appendBigEndian(out, off, 8);
    // The trailer must come to exactly 32 bytes, because readers find it by counting back from the
    // end: 6 unused bytes, two size bytes, then three 8-byte numbers.
    out += std::string(6, '\0');
    out += static_cast<char>(8);
    out += static_cast<char>(4);
    appendBigEndian(out, objects.size(), 8);
    appendBigEndian(out, top, 8);
    appendBigEndian(out, table, 8);
    return out;
}
// The marker byte has the kind in its high half and the count in its low half; 15 there means that
// the count follows as an integer object. The count is passed apart from refs because a dictionary
// holds two references per entry: one pair {1, 2} becomes D1 00000001 00000002.
std::string container(unsigned kind, const std::vector<std::uint32_t>& refs, std::size_t count) {
    std::string out;
    if (count < 15) {
        out += static_cast<char>((kind << 4) | count);
    } else {
        out += static_cast<char>((kind << 4) | 0xF);
        out += static_cast<char>(0x12);  // a 4-byte integer holds the count
        appendBigEndian(out, count, 4);
    }
    for (std::uint32_t r : refs) appendBigEndian(out, r, 4);
    return out;
}
std::string arrayOf(const std::vector<std::uint32_t>& refs) { return container(0xA, refs, refs.size()); }
// All keys come first, then all values in the same order, so the list needs an even length: {1, 2}
// maps object 1 to object 2.
std::string dictOf(const std::vector<std::uint32_t>& keysThenValues) {
    return container(0xD, keysThenValues, keysThenValues.size() / 2);
}
// The length goes into the low four bits with no extended form, so this holds only for strings of
// up to 14 characters. "k" becomes 51 6B.
std::string ascii(const std::string& s) { return static_cast<char>(0x50 | s.size()) + s; }

// The body is inserted unescaped, so callers supply finished markup and can also pass broken
// markup on purpose.
std::string xmlPlist(const std::string& body) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n" + body + "\n</plist>\n";
}

// Takes over the tree: root and everything attached to it are freed here, so callers must not
// touch them afterwards. The bytes are copied into the string before the library's buffer is
// released.
std::string libraryBinary(plist_t root) {
    char* bytes = nullptr;
    std::uint32_t length = 0;
    plist_to_bin(root, &bytes, &length);
    std::string out(bytes, length);
    plist_to_bin_free(bytes);
    plist_free(root);
    return out;
}

// Tests plant and inspect raw bytes with put and contents, which use plain host streams instead of
// the file services under test.
class FoundationFilesTest : public testing_support::DeviceTest {
protected:
    void SetUp() override {
        startBare();
        // Needed before any write: neither writeToFile nor the stream in put creates a missing
        // folder, and put would not report the failure.
        fs::create_directories(device().hostPath(kFolder));
    }
    void put(const std::string& devicePath, const std::string& bytes) {
        // The temporary stream closes at the end of this statement, so the bytes are in the file
        // before the next line reads it.
        std::ofstream(device().hostPath(devicePath), std::ios::binary) << bytes;
    }
    std::string contents(const std::string& devicePath) {
        std::ifstream in(device().hostPath(devicePath), std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
};

TEST_F(FoundationFilesTest, XmlRoundTripKeepsEveryValueType) {
    Data bytes;
    for (int b = 0; b < 256; ++b) bytes.bytes.push_back(static_cast<std::uint8_t>(b));
    const Dict dict{
        {"yes", true},
        {"no", false},
        {"negative", std::int64_t{-5}},
        {"large", std::int64_t{INT64_MAX}},
        {"real", 0.1},
        {"text", "a&b<c> \xC3\xA9 #10b6ec:0.5"},
        {"empty", ""},
        {"data", bytes},
        {"date", Date{441763200}},  // XML keeps whole seconds
        {"list", Array{1, "two", 3.5, Array{}, Dict{}}},
        {"nested", Dict{{"inner", Dict{{"deep", true}}}}},
    };
    ASSERT_TRUE(writeToFile(dict, kFile));
    // Searching backwards from position 0 can match only at the very start, so this is a "starts
    // with" test.
    EXPECT_EQ(contents(kFile).rfind("<?xml", 0), 0u) << "settings are written as XML";
    EXPECT_TRUE(fs::exists(dir_.path() / "var/mobile/Library/Preferences/com.example.plist"))
        << "device paths live under the device root";
    EXPECT_EQ(dictionaryWithContentsOfFile(kFile), dict);
}

TEST_F(FoundationFilesTest, ReadsBinaryListsMadeByTheLibrary) {
    plist_t root = plist_new_dict();
    plist_dict_set_item(root, "enabled", plist_new_bool(0));
    plist_dict_set_item(root, "statusBarStyle", plist_new_uint(2));
    // The library call takes an unsigned number, so -7 goes in as 2^64 - 7 and is expected to come
    // back negative.
    plist_dict_set_item(root, "negative", plist_new_uint(static_cast<std::uint64_t>(-7)));
    plist_dict_set_item(root, "alpha", plist_new_real(0.25));
    plist_dict_set_item(root, "primary", plist_new_string("#10b6ec"));
    // 12 seconds and 250000 microseconds: the binary form keeps the fraction, hence 12.25 below.
    plist_dict_set_item(root, "when", plist_new_date(12, 250000));
    // The length is given explicitly because the data begins with a NUL byte.
    plist_dict_set_item(root, "blob", plist_new_data("\0\x01\xFF", 3));
    plist_t list = plist_new_array();
    plist_array_append_item(list, plist_new_string("x"));
    plist_array_append_item(list, plist_new_bool(1));
    // The dictionary now owns the array, so freeing root frees it too.
    plist_dict_set_item(root, "list", list);

    put(kFile, libraryBinary(root));
    const Dict expected{
        {"enabled", false},
        {"statusBarStyle", 2},
        {"negative", -7},
        {"alpha", 0.25},
        {"primary", "#10b6ec"},
        {"when", Date{12.25}},
        {"blob", Data{{0x00, 0x01, 0xFF}}},
        {"list", Array{"x", true}},
    };
    EXPECT_EQ(dictionaryWithContentsOfFile(kFile), expected);

    // The hand-made encoder used for the refusals below yields readable lists.
    put(kFile, binaryPlist({dictOf({1, 2}), ascii("k"), ascii("v")}));
    // Without this check a faulty encoder would make the refusals in the next test pass for the
    // wrong reason.
    EXPECT_EQ(dictionaryWithContentsOfFile(kFile), (Dict{{"k", "v"}}));
}

TEST_F(FoundationFilesTest, BadInputReadsAsNothing) {
    const std::string validXml = xmlPlist("<dict><key>enabled</key><true/><key>primary</key><string>#ff0000</string></dict>");
    plist_t arrayRoot = plist_new_array();
    plist_array_append_item(arrayRoot, plist_new_string("x"));

    // A chain of arrays far deeper than any settings file: the library's
    // parsers recurse once per level and would overflow the stack.
    std::string deepXml;
    for (int k = 0; k < 100000; ++k) deepXml += "<array>";
    for (int k = 0; k < 100000; ++k) deepXml += "</array>";
    std::vector<std::string> deepBinary{dictOf({1, 2}), ascii("k")};
    // Objects 2 to 100001 are arrays that each hold the next object, and the chain ends at a real
    // one, number 100002. Every reference is valid, so depth is the only ground for refusal.
    for (std::uint32_t k = 2; k < 100002; ++k) deepBinary.push_back(arrayOf({k + 1}));
    deepBinary.push_back(dictOf({}));
    // Sixty-four levels that each refer twice to the next expand to 2^64 objects.
    std::vector<std::string> doubling{dictOf({1, 2})};
    doubling.push_back(ascii("k"));
    // Objects 2 to 65 are the 64 levels, and "leaf" is object 66. The file has just 67 objects, so
    // neither its size nor its depth gives the expansion away.
    for (std::uint32_t k = 2; k < 66; ++k) doubling.push_back(arrayOf({k + 1, k + 1}));
    doubling.push_back(ascii("leaf"));

    // In the last two cases the array is object 2 and refers to 2, itself, while the dictionary's
    // value refers to object 9 in a table of two.
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"empty file", ""},
        {"truncated XML", validXml.substr(0, validXml.size() / 2)},
        {"text", "enabled = YES\n"},
        {"binary garbage", std::string("\x00\xFF\x13\x37garbage\x01", 13)},
        {"binary magic then garbage", std::string("bplist00") + std::string(40, '\xEE')},
        {"root is an array (XML)", xmlPlist("<array><string>x</string></array>")},
        {"root is a string (XML)", xmlPlist("<string>enabled</string>")},
        {"root is an array (binary)", libraryBinary(arrayRoot)},
        {"unterminated comment", xmlPlist("<!-- <dict>")},
        {"nested 100000 deep (XML)", xmlPlist("<dict><key>k</key>" + deepXml + "</dict>")},
        {"nested 100000 deep (binary)", binaryPlist(deepBinary)},
        {"shared references expanding to 2^64 objects", binaryPlist(doubling)},
        {"an array containing itself", binaryPlist({dictOf({1, 2}), ascii("k"), arrayOf({2})})},
        {"reference past the object table", binaryPlist({dictOf({1, 9}), ascii("k")})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each input goes through both entries, the file on the device and the bytes in memory,
        // and they must agree.
        put(kFile, c.bytes);
        EXPECT_EQ(dictionaryWithContentsOfFile(kFile), std::nullopt);
        EXPECT_EQ(parsePlist(c.bytes), std::nullopt);
    }

    // Every truncation of a valid binary list is refused without a crash.
    plist_t root = plist_new_dict();
    plist_dict_set_item(root, "primary", plist_new_string("#10b6ec"));
    plist_dict_set_item(root, "iconColorStyle", plist_new_uint(1));
    const std::string binary = libraryBinary(root);
    // The whole list has to parse first; otherwise the refusals of its shortened forms would prove
    // nothing.
    ASSERT_TRUE(parsePlist(binary).has_value());
    for (std::size_t cut = 0; cut < binary.size(); ++cut)
        EXPECT_EQ(parsePlist(binary.substr(0, cut)), std::nullopt) << "cut at " << cut;

    // The file has to go first, since the directory made next takes the same path.
    fs::remove(device().hostPath(kFile));
    EXPECT_EQ(dictionaryWithContentsOfFile(kFile), std::nullopt) << "missing file";
    fs::create_directory(device().hostPath(kFile));
    EXPECT_EQ(dictionaryWithContentsOfFile(kFile), std::nullopt) << "a directory in the file's place";
}

TEST_F(FoundationFilesTest, ModerateNestingIsRead) {
    Value v = Dict{{"leaf", true}};
    // Each turn wraps the value in one more array. With the root and the leaf dictionary the file
    // nests 102 containers, so a depth limit that refuses the 100000-deep lists must still let
    // this through.
    for (int k = 0; k < 100; ++k) v = Array{v};
    const Dict dict{{"tree", v}};
    ASSERT_TRUE(writeToFile(dict, kFile));
    EXPECT_EQ(dictionaryWithContentsOfFile(kFile), dict);
}

TEST_F(FoundationFilesTest, ValuesOfTheWrongTypeReadByConversion) {
    put(kFile, xmlPlist("<dict><key>enabled</key><string>NO</string><key>iconColorStyle</key><real>2.7</real>"
                        "<key>statusBarStyle</key><array><integer>1</integer></array>"
                        "<key>colorSMS</key><date>2014-01-01T00:00:00Z</date></dict>"));
    const std::optional<Dict> d = dictionaryWithContentsOfFile(kFile);
    ASSERT_TRUE(d);
    EXPECT_FALSE(boolValue(objectForKey(*d, "enabled")));
    // The fraction is cut off, not rounded: 2.7 reads as 2.
    EXPECT_EQ(intValue(objectForKey(*d, "iconColorStyle")), 2);
    // A container has no numeric reading and gives 0, even though its single element is 1.
    EXPECT_EQ(longLongValue(objectForKey(*d, "statusBarStyle")), 0);
    EXPECT_FALSE(boolValue(objectForKey(*d, "colorSMS")));
    EXPECT_FALSE(boolValue(objectForKey(*d, "absent")));
}

// A device path names the same file however its slashes are written, and one
// that climbs out of its folder is refused, even when it would land inside.
TEST_F(FoundationFilesTest, DevicePathsAreReadNameByName) {
    const Dict stored{{"enabled", true}};
    ASSERT_TRUE(writeToFile(stored, kFile));
    const std::pair<const char*, bool> cases[] = {
        {"/var/mobile/Library/Preferences/com.example.plist", true},
        {"var/mobile/Library/Preferences/com.example.plist", true},
        {"//var/mobile//Library/./Preferences/com.example.plist", true},
        {"/var/mobile/Library/Preferences/./com.example.plist", true},
        {"/var/mobile/Library/Preferences/../Preferences/com.example.plist", false},
        {"/var/mobile/Library/Preferences/com.example.plist/..", false},
        {"/var/mobile/Library/Preferences/missing.plist", false},
    };
    for (const auto& [path, found] : cases) {
        SCOPED_TRACE(path);
        EXPECT_EQ(fileExistsAtPath(path), found);
        EXPECT_EQ(dictionaryWithContentsOfFile(path), found ? std::optional<Dict>(stored) : std::nullopt);
    }
    // Written through a path spelt another way, the file is the same one.
    const Dict changed{{"enabled", false}};
    ASSERT_TRUE(writeToFile(changed, "var//mobile/Library/Preferences/./com.example.plist"));
    EXPECT_EQ(dictionaryWithContentsOfFile(kFile), changed);
    EXPECT_FALSE(writeToFile(changed, "/var/mobile/Library/../Library/Preferences/com.example.plist"));
}

class AtomicWriteTest : public FoundationFilesTest {
protected:
    // The listing includes names that begin with a dot, so a hidden temporary file would show up
    // in these comparisons.
    std::vector<std::string> folder() { return contentsOfDirectoryAtPath(kFolder); }
};

TEST_F(AtomicWriteTest, ReplacesTheFileAndLeavesNoTemporaryFile) {
    ASSERT_TRUE(writeToFile({{"primary", "#111111"}}, kFile));
    ASSERT_TRUE(writeToFile({{"primary", "#222222"}}, kFile));
    EXPECT_EQ(dictionaryWithContentsOfFile(kFile), (Dict{{"primary", "#222222"}}));
    EXPECT_EQ(folder(), std::vector<std::string>{"com.example.plist"});
}

TEST_F(AtomicWriteTest, FailureAnswersNoAndLeavesNoTrace) {
    const std::string blocked = std::string(kFolder) + "/blocked.plist";
    fs::create_directory(device().hostPath(blocked));
    EXPECT_FALSE(writeToFile({{"a", 1}}, blocked)) << "a directory stands where the file should be";
    EXPECT_TRUE(fs::is_directory(device().hostPath(blocked)));
    EXPECT_FALSE(writeToFile({{"a", 1}}, "/var/mobile/Missing/x.plist")) << "no such folder";
    // The failed write must not have created the missing folder on the way.
    EXPECT_FALSE(fileExistsAtPath("/var/mobile/Missing"));
    EXPECT_EQ(folder(), std::vector<std::string>{"blocked.plist"});
}

TEST_F(AtomicWriteTest, AWriteFailingHalfwayKeepsTheOldFile) {
    ASSERT_TRUE(writeToFile({{"primary", "#10b6ec"}}, kFile));
    const std::string before = contents(kFile);

    // Cap the size of files this process may write, so that the new list (far
    // bigger than the cap) fails part way through writing.
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit capped = saved;
    // Only the soft limit is lowered; the hard limit stays, so the process may raise it again
    // afterwards.
    capped.rlim_cur = 4096;
    // Passing the limit raises SIGXFSZ, which by default ends the process. Ignored, it lets the
    // write return an error instead, so this must come before the cap is set.
    auto* previousHandler = signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &capped), 0);
    // The 65536 data bytes grow to about 87000 characters as base64 in XML, far above 4096. The
    // result is kept and checked only after the limit and the handler are restored, so that a
    // failed check cannot leave the cap on for later tests.
    const bool written = writeToFile({{"primary", "#ce5417"}, {"blob", Data{std::vector<std::uint8_t>(65536, 7)}}}, kFile);
    // The limit is lifted before the handler returns, so the default action is never in force
    // while the cap is.
    setrlimit(RLIMIT_FSIZE, &saved);
    signal(SIGXFSZ, previousHandler);

    EXPECT_FALSE(written);
    EXPECT_EQ(contents(kFile), before);
    EXPECT_EQ(folder(), std::vector<std::string>{"com.example.plist"});
}

// The steps build on one another: later expectations rely on the folders and files made earlier,
// so their order matters.
TEST_F(FoundationFilesTest, FileManagerOverTheDeviceRoot) {
    const std::string base = "/var/mobile/Library/Tintara";
    EXPECT_FALSE(createDirectoryAtPath(base + "/Presets", false)) << "parent missing, no intermediates";
    EXPECT_TRUE(createDirectoryAtPath(base, false));
    EXPECT_FALSE(createDirectoryAtPath(base, false)) << "already exists";
    EXPECT_TRUE(createDirectoryAtPath(base + "/Presets/", false)) << "trailing separator";
    EXPECT_TRUE(createDirectoryAtPath(base + "/a/b/c", true));
    // An existing directory counts as success with intermediates and as failure without them, as
    // the second call on base shows.
    EXPECT_TRUE(createDirectoryAtPath(base + "/a/b/c", true)) << "existing directory with intermediates";
    EXPECT_TRUE(fs::is_directory(dir_.path() / "var/mobile/Library/Tintara/a/b/c"));

    put(base + "/z.plist", "x");
    put(base + "/.hidden", "x");
    EXPECT_FALSE(createDirectoryAtPath(base + "/z.plist", true)) << "a file is in the way";
    // Names come sorted by byte value, so the dot precedes capitals and capitals precede small
    // letters. Only direct children appear: "a" is listed, but not the "b" inside it.
    EXPECT_EQ(contentsOfDirectoryAtPath(base), (std::vector<std::string>{".hidden", "Presets", "a", "z.plist"}));
    EXPECT_TRUE(contentsOfDirectoryAtPath(base + "/missing").empty());
    // A file and a missing path both list as empty, so an empty result does not show that a
    // directory exists.
    EXPECT_TRUE(contentsOfDirectoryAtPath(base + "/z.plist").empty());

    EXPECT_TRUE(fileExistsAtPath(base + "/z.plist"));
    EXPECT_FALSE(isDirectoryAtPath(base + "/z.plist"));
    EXPECT_TRUE(isDirectoryAtPath(base));
    EXPECT_FALSE(fileExistsAtPath(base + "/nothing"));
    EXPECT_FALSE(isDirectoryAtPath(base + "/nothing"));

    EXPECT_TRUE(removeItemAtPath(base + "/z.plist"));
    EXPECT_TRUE(removeItemAtPath(base + "/a")) << "a whole directory";
    EXPECT_FALSE(removeItemAtPath(base + "/a")) << "already gone";
    EXPECT_EQ(contentsOfDirectoryAtPath(base), (std::vector<std::string>{".hidden", "Presets"}));
}

}  // namespace
