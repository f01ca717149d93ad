#include "platform/foundation/files.h"
#include "platform/foundation/scratch.h"

#include <fcntl.h>
#include <plist/plist.h>
#include <signal.h>
#include <linux/openat2.h>
#include <sys/file.h>
#include <sys/syscall.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "platform/host/process.h"
#include "platform/runtime/class_builder.h"

namespace fs = std::filesystem;

namespace ns {
namespace {

// The parsers of the property-list library recurse once per nesting level, on
// reading and on freeing, and expand shared objects of a binary list into
// copies; input beyond these bounds is refused before it reaches them.
constexpr std::size_t kMaxNesting = 512;             // containers, the root included
constexpr std::uint64_t kMaxBinaryObjects = 1 << 20;  // objects after expanding shared references

struct PlistFree {
    void operator()(void* p) const { plist_free(p); }
};
using PlistPtr = std::unique_ptr<void, PlistFree>;

struct CFree {
    void operator()(void* p) const { std::free(p); }
};
template <class T>
using CPtr = std::unique_ptr<T, CFree>;

// ---------------------------------------------------------------------------
// Nesting checks.

bool startsWith(std::string_view s, std::size_t at, std::string_view prefix) {
    return s.substr(at, prefix.size()) == prefix;
}

enum class IntegerRange { Signed, Unsigned, Beyond, NotANumber };

// Where the text of an <integer> falls. The platform reads integers of up to 64
// bits, signed or unsigned (2^64-1 is a large positive number, not -1), and
// refuses a list holding one beyond that as malformed ("too large to
// represent"); the property-list library would saturate such a number to 2^64-1
// and read -1. Decimal, or hexadecimal after "0x".
IntegerRange integerRange(std::string_view text) {
    const auto space = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && space(text.front())) text.remove_prefix(1);
    while (!text.empty() && space(text.back())) text.remove_suffix(1);
    bool negative = false;
    if (!text.empty() && (text[0] == '-' || text[0] == '+')) {
        negative = text[0] == '-';
        text.remove_prefix(1);
    }
    unsigned base = 10;
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        base = 16;
        text.remove_prefix(2);
    }
    if (text.empty()) return IntegerRange::NotANumber;
    std::uint64_t value = 0;
    for (char c : text) {
        unsigned digit;
        if (c >= '0' && c <= '9') digit = static_cast<unsigned>(c - '0');
        else if (base == 16 && c >= 'a' && c <= 'f') digit = static_cast<unsigned>(c - 'a' + 10);
        else if (base == 16 && c >= 'A' && c <= 'F') digit = static_cast<unsigned>(c - 'A' + 10);
        else return IntegerRange::NotANumber;
        if (value > (UINT64_MAX - digit) / base) return IntegerRange::Beyond;
        value = value * base + digit;
    }
    if (negative) return value > (std::uint64_t{1} << 63) ? IntegerRange::Beyond : IntegerRange::Signed;
    return value > static_cast<std::uint64_t>(INT64_MAX) ? IntegerRange::Unsigned : IntegerRange::Signed;
}

// Whether the XML text nests arrays and dictionaries no deeper than the limit
// and holds no integer beyond 64 bits. Comments, CDATA sections, processing
// instructions and declarations are skipped as the parser skips them; an
// unterminated one is malformed. An integer from 2^63 to 2^64-1, which the
// value type cannot hold as an integer, is rewritten in *rewritten as a real
// of the same (positive) value.
bool xmlNestingWithinLimit(std::string_view s, std::string* rewritten = nullptr) {
    std::size_t copiedUpTo = 0;
    std::size_t depth = 0;
    std::size_t i = 0;
    const auto skipPast = [&](std::string_view terminator, std::size_t from) {
        const std::size_t at = s.find(terminator, from);
        if (at == std::string_view::npos) return false;
        i = at + terminator.size();
        return true;
    };
    while ((i = s.find('<', i)) != std::string_view::npos) {
        bool ok;
        if (startsWith(s, i, "<!--")) {
            ok = skipPast("-->", i + 4);
        } else if (startsWith(s, i, "<![CDATA[")) {
            ok = skipPast("]]>", i + 9);
        } else if (startsWith(s, i, "<?")) {
            ok = skipPast("?>", i + 2);
        } else if (startsWith(s, i, "<!")) {
            ok = skipPast(">", i + 2);
        } else {
            const bool closing = startsWith(s, i, "</");
            std::size_t nameStart = i + (closing ? 2 : 1);
            std::size_t nameEnd = s.find_first_of(" \t\r\n/>", nameStart);
            if (nameEnd == std::string_view::npos) return false;
            const std::string_view name = s.substr(nameStart, nameEnd - nameStart);
            const std::size_t close = s.find('>', nameEnd);
            if (close == std::string_view::npos) return false;
            if (name == "array" || name == "dict") {
                if (closing) {
                    if (depth > 0) --depth;
                } else if (s[close - 1] != '/' && ++depth > kMaxNesting) {
                    return false;
                }
            } else if (name == "integer" && !closing && s[close - 1] != '/') {
                const std::size_t end = s.find('<', close + 1);
                if (end == std::string_view::npos) return false;
                const std::string_view number = s.substr(close + 1, end - close - 1);
                const IntegerRange range = integerRange(number);
                if (range == IntegerRange::Beyond) return false;
                const std::size_t endTag = s.find('>', end);
                if (range == IntegerRange::Unsigned && rewritten && endTag != std::string_view::npos &&
                    s.substr(end, endTag + 1 - end) == "</integer>") {
                    rewritten->append(s.substr(copiedUpTo, i - copiedUpTo));
                    rewritten->append("<real>");
                    rewritten->append(number);
                    rewritten->append("</real>");
                    copiedUpTo = endTag + 1;
                    i = endTag + 1;
                    continue;
                }
            }
            i = close + 1;
            ok = true;
        }
        if (!ok) return false;
    }
    if (rewritten && copiedUpTo > 0) rewritten->append(s.substr(copiedUpTo));
    return true;
}

// Reads the binary format's object table far enough to bound the nesting
// depth and the expanded object count; false for anything malformed.
class BinaryShape {
public:
    explicit BinaryShape(std::string_view bytes)
        : p_(reinterpret_cast<const unsigned char*>(bytes.data())), n_(bytes.size()) {}

    bool withinLimits() {
        if (n_ < 8 + 32) return false;
        const std::size_t trailer = n_ - 32;
        offsetSize_ = p_[trailer + 6];
        refSize_ = p_[trailer + 7];
        std::uint64_t count = 0, top = 0, table = 0;
        if (offsetSize_ < 1 || offsetSize_ > 8 || refSize_ < 1 || refSize_ > 8) return false;
        if (!read(trailer + 8, 8, count) || !read(trailer + 16, 8, top) || !read(trailer + 24, 8, table)) return false;
        if (count == 0 || count > kMaxBinaryObjects || top >= count || table > trailer ||
            (trailer - table) / offsetSize_ < count)
            return false;
        count_ = count;
        table_ = table;
        return walk(top);
    }

private:
    bool read(std::uint64_t at, std::size_t size, std::uint64_t& out) const {
        if (at > n_ || n_ - at < size) return false;
        out = 0;
        for (std::size_t k = 0; k < size; ++k) out = (out << 8) | p_[at + k];
        return true;
    }

    // Whether an ASCII (0x5) or UTF-16 (0x6) string object holds no NUL
    // character: the library aborts on reading a string or key with one.
    bool stringWithoutNul(std::uint64_t offset, unsigned marker) const {
        std::uint64_t length = marker & 0xF;
        std::uint64_t pos = offset + 1;
        if (length == 0xF) {
            if (pos >= n_ || (p_[pos] >> 4) != 0x1 || (p_[pos] & 0xF) > 3) return false;
            const std::size_t size = std::size_t{1} << (p_[pos] & 0xF);
            if (!read(pos + 1, size, length)) return false;
            pos += 1 + size;
        }
        const std::uint64_t unit = (marker >> 4) == 0x6 ? 2 : 1;
        if (pos > n_ || length > (n_ - pos) / unit) return false;
        for (std::uint64_t k = 0; k < length; ++k) {
            bool zero = true;
            for (std::uint64_t b = 0; b < unit; ++b) zero = zero && p_[pos + k * unit + b] == 0;
            if (zero) return false;
        }
        return true;
    }

    // The object indexes that a container refers to; nothing for other objects.
    bool children(std::uint64_t index, std::vector<std::uint64_t>& out) const {
        out.clear();
        std::uint64_t offset = 0;
        if (!read(table_ + index * offsetSize_, offsetSize_, offset) || offset >= n_) return false;
        const unsigned marker = p_[offset];
        const unsigned kind = marker >> 4;
        if (marker == 0x14) {
            // A 16-byte integer: one that needs more than 64 signed bits (or
            // whose high half is not a sign extension) cannot be read as an
            // integer here and is refused instead of read as a wrong number.
            std::uint64_t high = 0, low = 0;
            if (!read(offset + 1, 8, high) || !read(offset + 9, 8, low)) return false;
            const bool fits = (high == 0 && low <= static_cast<std::uint64_t>(INT64_MAX)) ||
                              (high == UINT64_MAX && low > static_cast<std::uint64_t>(INT64_MAX));
            return fits;
        }
        if (kind == 0x5 || kind == 0x6) return stringWithoutNul(offset, marker);
        if (kind != 0xA && kind != 0xC && kind != 0xD) return true;  // array, set, dictionary
        std::uint64_t length = marker & 0xF;
        std::uint64_t pos = offset + 1;
        if (length == 0xF) {
            if (pos >= n_ || (p_[pos] >> 4) != 0x1 || (p_[pos] & 0xF) > 3) return false;
            const std::size_t size = std::size_t{1} << (p_[pos] & 0xF);
            if (!read(pos + 1, size, length)) return false;
            pos += 1 + size;
        }
        const std::uint64_t refs = kind == 0xD ? 2 * length : length;
        if (length > n_ || pos > n_ || (n_ - pos) / refSize_ < refs) return false;
        out.reserve(refs);
        for (std::uint64_t k = 0; k < refs; ++k) {
            std::uint64_t child = 0;
            read(pos + k * refSize_, refSize_, child);
            if (child >= count_) return false;
            out.push_back(child);
        }
        return true;
    }

    // Depth-first over the object graph with an explicit stack; each object is
    // measured once. A cycle, too deep a nesting or too many objects fails.
    bool walk(std::uint64_t top) {
        enum : std::uint8_t { kNew, kActive, kDone };
        std::vector<std::uint8_t> state(count_, kNew);
        std::vector<std::uint32_t> depth(count_, 1);
        std::vector<std::uint64_t> weight(count_, 1);
        struct Frame {
            std::uint64_t index;
            std::vector<std::uint64_t> kids;
            std::size_t next = 0;
        };
        std::vector<Frame> stack;
        const auto enter = [&](std::uint64_t index) {
            stack.push_back({index, {}, 0});
            state[index] = kActive;
            return stack.size() <= kMaxNesting && children(index, stack.back().kids);
        };
        if (!enter(top)) return false;
        while (!stack.empty()) {
            Frame& f = stack.back();
            if (f.next < f.kids.size()) {
                const std::uint64_t kid = f.kids[f.next++];
                if (state[kid] == kActive) return false;
                if (state[kid] == kNew && !enter(kid)) return false;
                continue;
            }
            std::uint32_t d = 1;
            std::uint64_t w = 1;
            for (std::uint64_t kid : f.kids) {
                d = std::max(d, depth[kid] + 1);
                w += weight[kid];
                if (w > kMaxBinaryObjects) return false;
            }
            if (d > kMaxNesting) return false;
            depth[f.index] = d;
            weight[f.index] = w;
            state[f.index] = kDone;
            stack.pop_back();
        }
        return true;
    }

    const unsigned char* p_;
    std::size_t n_;
    std::size_t offsetSize_ = 0;
    std::size_t refSize_ = 0;
    std::uint64_t count_ = 0;
    std::uint64_t table_ = 0;
};

// ---------------------------------------------------------------------------
// Conversion between library nodes and values.

std::optional<Value> toValue(plist_t node, std::size_t depth);

std::optional<Dict> toDict(plist_t node, std::size_t depth) {
    Dict out;
    plist_dict_iter it = nullptr;
    plist_dict_new_iter(node, &it);
    if (!it) return std::nullopt;
    CPtr<void> iter(it);
    for (;;) {
        char* rawKey = nullptr;
        plist_t item = nullptr;
        plist_dict_next_item(node, it, &rawKey, &item);
        CPtr<char> key(rawKey);
        if (!item) break;
        if (!key) continue;
        std::optional<Value> v = toValue(item, depth + 1);
        if (!v) return std::nullopt;
        out.insert_or_assign(std::string(key.get()), std::move(*v));
    }
    return out;
}

std::optional<Value> toValue(plist_t node, std::size_t depth) {
    switch (plist_get_node_type(node)) {
        case PLIST_BOOLEAN: {
            std::uint8_t b = 0;
            plist_get_bool_val(node, &b);
            return Value(b != 0);
        }
        case PLIST_UINT:
        case PLIST_UID: {
            // The library keeps every integer as 64 unsigned bits; negative
            // numbers come back in two's complement.
            std::uint64_t u = 0;
            if (plist_get_node_type(node) == PLIST_UID)
                plist_get_uid_val(node, &u);
            else
                plist_get_uint_val(node, &u);
            return Value(static_cast<std::int64_t>(u));
        }
        case PLIST_REAL: {
            double d = 0;
            plist_get_real_val(node, &d);
            return Value(d);
        }
        case PLIST_STRING: {
            // The pointer form: the copying getter asserts on its own length.
            std::uint64_t length = 0;
            const char* s = plist_get_string_ptr(node, &length);
            return Value(s ? std::string(s, ::strnlen(s, length)) : std::string());
        }
        case PLIST_KEY: {
            char* raw = nullptr;
            plist_get_key_val(node, &raw);
            CPtr<char> s(raw);
            return Value(std::string(s ? s.get() : ""));
        }
        case PLIST_DATA: {
            char* raw = nullptr;
            std::uint64_t length = 0;
            plist_get_data_val(node, &raw, &length);
            CPtr<char> bytes(raw);
            Data data;
            if (bytes) data.bytes.assign(bytes.get(), bytes.get() + length);
            return Value(std::move(data));
        }
        case PLIST_DATE: {
            std::int32_t sec = 0, usec = 0;
            plist_get_date_val(node, &sec, &usec);
            return Value(Date{sec + usec / 1e6});
        }
        case PLIST_ARRAY: {
            if (depth > kMaxNesting) return std::nullopt;
            Array out;
            const std::uint32_t size = plist_array_get_size(node);
            out.reserve(size);
            for (std::uint32_t k = 0; k < size; ++k) {
                std::optional<Value> v = toValue(plist_array_get_item(node, k), depth + 1);
                if (!v) return std::nullopt;
                out.push_back(std::move(*v));
            }
            return Value(std::move(out));
        }
        case PLIST_DICT: {
            if (depth > kMaxNesting) return std::nullopt;
            std::optional<Dict> d = toDict(node, depth);
            if (!d) return std::nullopt;
            return Value(std::move(*d));
        }
        default:
            return std::nullopt;
    }
}

plist_t toPlist(const Value& value) {
    struct Visitor {
        plist_t operator()(bool b) const { return plist_new_bool(b ? 1 : 0); }
        plist_t operator()(std::int64_t i) const { return plist_new_uint(static_cast<std::uint64_t>(i)); }
        plist_t operator()(double d) const { return plist_new_real(d); }
        plist_t operator()(const std::string& s) const { return plist_new_string(s.c_str()); }
        plist_t operator()(const Data& d) const {
            return plist_new_data(reinterpret_cast<const char*>(d.bytes.data()), d.bytes.size());
        }
        plist_t operator()(const Date& d) const {
            // The library stores whole seconds and microseconds in 32 bits each.
            double t = std::isfinite(d.secondsSince2001) ? d.secondsSince2001 : 0.0;
            t = std::clamp(t, static_cast<double>(INT32_MIN), static_cast<double>(INT32_MAX));
            double sec = std::floor(t);
            auto usec = static_cast<std::int32_t>(std::lround((t - sec) * 1e6));
            if (usec >= 1000000 && sec < INT32_MAX) sec += 1, usec = 0;
            usec = std::min(usec, 999999);
            return plist_new_date(static_cast<std::int32_t>(sec), usec);
        }
        plist_t operator()(const Array& a) const {
            plist_t out = plist_new_array();
            for (const Value& v : a) plist_array_append_item(out, toPlist(v));
            return out;
        }
        plist_t operator()(const Dict& d) const {
            plist_t out = plist_new_dict();
            for (const auto& [key, v] : d) plist_dict_set_item(out, key.c_str(), toPlist(v));
            return out;
        }
    };
    return std::visit(Visitor{}, value.v);
}

// ---------------------------------------------------------------------------
// Files.

bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t put = ::write(fd, bytes.data(), bytes.size());
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) return false;
        bytes.remove_prefix(static_cast<std::size_t>(put));
    }
    return true;
}

bool retryEintr(int rc) { return rc < 0 && errno == EINTR; }

constexpr std::string_view kTempMarker = ".tmp-";
constexpr std::size_t kMaxEntryBytes = 255;  // the longest name of a folder entry
// What a temporary name adds after its stem at most: "PID-COUNTER-STAMP".
constexpr std::size_t kTempSuffixBytes = 10 + 1 + 20 + 1 + 10;

// "." + base + what follows, or, where that would pass the longest name a
// folder entry may have, base cut short and followed by "~" and a hash of the
// whole of base: the same for every writer of base and distinct for another
// name in all likelihood, so that a file with the longest allowed name still
// has its lock and temporary files.
std::string hiddenStem(const std::string& base, std::string_view tail, std::size_t room) {
    if (1 + base.size() + tail.size() + room <= kMaxEntryBytes) return "." + base + std::string(tail);
    std::uint64_t hash = 14695981039346656037ull;  // FNV-1a
    for (unsigned char c : base) hash = (hash ^ c) * 1099511628211ull;
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(hash));
    std::size_t keep = kMaxEntryBytes - 1 - 1 - 16 - tail.size() - room;
    // Cut at a character's start, so the name stays well-formed UTF-8.
    while (keep > 0 && (static_cast<unsigned char>(base[keep]) & 0xC0) == 0x80) --keep;
    return "." + base.substr(0, keep) + "~" + hex + std::string(tail);
}

// The stem every temporary file of a write of base starts with.
std::string tempStem(const std::string& base) { return hiddenStem(base, kTempMarker, kTempSuffixBytes); }

// The hidden temporary name of a write of base by this process.
std::string tempName(const std::string& base) {
    static std::atomic<std::uint64_t> counter{0};
    const auto stamp = static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    return tempStem(base) + std::to_string(::getpid()) + "-" + std::to_string(counter++) + "-" +
           std::to_string(stamp % 1000000007);
}

// Removes the temporary files that killed writers of base left in dir: those
// whose writing process no longer exists.
void removeStaleTemporaries(const fs::path& dir, const std::string& base) {
    const std::string prefix = tempStem(base);
    std::error_code ec;
    for (fs::directory_iterator it(dir, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (!name.starts_with(prefix)) continue;
        const char* digits = name.c_str() + prefix.size();
        char* end = nullptr;
        const long pid = std::strtol(digits, &end, 10);
        if (end == digits || *end != '-' || pid <= 0 || pid > INT_MAX) continue;
        if (::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH) continue;  // still running (or not ours to tell)
        std::error_code ignored;
        fs::remove(it->path(), ignored);
    }
}

// An unnamed file in dir (O_TMPFILE), or -1 where the file system has none.
int openUnnamed(const fs::path& dir, mode_t mode) {
#ifdef O_TMPFILE
    int fd;
    do fd = ::open(dir.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
    while (fd < 0 && errno == EINTR);
    return fd;
#else
    (void)dir;
    (void)mode;
    return -1;
#endif
}

}  // namespace

// The bytes go into an unnamed file in the target's folder, so a writer killed
// while writing or syncing leaves nothing; only once the content is whole and
// synced is it linked under a hidden temporary name and renamed over the
// target. Where the file system has no unnamed files, the temporary name is
// created first. Either way a killed writer's temporary file is removed by the
// next write beside it.
bool writeFileHost(const fs::path& target, std::string_view bytes, WriteSync sync) {
    const std::string base = target.filename().string();
    if (base.empty() || base == "." || base == "..") return false;
    const fs::path dir = target.has_parent_path() ? target.parent_path() : fs::path(".");
    // A device, FIFO, socket or folder in the target's place is never
    // replaced by a file (renaming over /dev/null would end it for everyone).
    struct stat here {};
    if (::lstat(target.c_str(), &here) == 0 && !S_ISREG(here.st_mode) && !S_ISLNK(here.st_mode)) return false;
    const bool durable = sync == WriteSync::Durable && !inScratchFolder(dir);
    removeStaleTemporaries(dir, base);

    // Keep the permission bits of the file replaced.
    mode_t mode = 0644;
    struct stat old {};
    if (::stat(target.c_str(), &old) == 0 && S_ISREG(old.st_mode)) mode = old.st_mode & 07777;

    // The unnamed way first; where the file system has no unnamed files or
    // one cannot be given a name (no /proc), the named way.
    for (const bool unnamed : {true, false}) {
        fs::path temp;
        bool named = false;
        int fd = unnamed ? openUnnamed(dir, 0600) : -1;
        if (unnamed && fd < 0) {
            if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) return false;
            continue;
        }
        for (int attempt = 0; attempt < 32 && fd < 0; ++attempt) {
            temp = dir / tempName(base);
            fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
            if (fd < 0 && errno != EEXIST && errno != EINTR) return false;
            named = fd >= 0;
        }
        if (fd < 0) return false;

        if (!(writeAll(fd, bytes) && ::fchmod(fd, mode) == 0 && (!durable || ::fsync(fd) == 0))) {
            ::close(fd);
            if (named) ::unlink(temp.c_str());
            return false;
        }
        if (!named) {
            // Give the unnamed file a name through /proc, which needs no
            // privilege (linkat with AT_EMPTY_PATH would).
            const std::string self = "/proc/self/fd/" + std::to_string(fd);
            for (int attempt = 0; attempt < 32 && !named; ++attempt) {
                temp = dir / tempName(base);
                int rc;
                do rc = ::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, temp.c_str(), AT_SYMLINK_FOLLOW);
                while (retryEintr(rc));
                if (rc == 0) named = true;
                else if (errno != EEXIST) break;
            }
            if (!named) {
                ::close(fd);
                continue;
            }
        }
        const bool ok = (::close(fd) == 0) && ::rename(temp.c_str(), target.c_str()) == 0;
        if (!ok) {
            ::unlink(temp.c_str());
            return false;
        }
        break;
    }
    // Make the rename itself durable; a folder that cannot be synced does not undo the write.
    const int dirFd = durable ? ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC) : -1;
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    return true;
}

namespace {

// Whether the file open as fd lies inside folder (both by their real paths).
bool openedInside(int fd, const fs::path& folder) {
    std::error_code ec;
    const fs::path real = fs::read_symlink("/proc/self/fd/" + std::to_string(fd), ec);
    if (ec) return false;
    const fs::path top = fs::canonical(folder, ec);
    if (ec) return false;
    const fs::path inside = real.lexically_relative(top);
    return !inside.empty() && *inside.begin() != ".." && inside != ".";
}

}  // namespace

std::optional<std::string> readFileHost(const fs::path& file, std::size_t maxBytes, ReadError* why,
                                        const fs::path* within) {
    ReadError ignored;
    ReadError& error = why ? *why : ignored;
    error = ReadError::None;
    // Non-blocking open so that a FIFO in the file's place cannot hang the reader.
    int fd;
    do fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        error = errno == ENOENT || errno == ENOTDIR ? ReadError::Missing
                : errno == EISDIR || errno == ENXIO ? ReadError::NotRegular
                                                    : ReadError::Unreadable;
        return std::nullopt;
    }
    struct stat st {};
    std::optional<std::string> out;
    if (::fstat(fd, &st) != 0) {
        error = ReadError::Unreadable;
    } else if (within && !openedInside(fd, *within)) {
        error = ReadError::Outside;
    } else if (!S_ISREG(st.st_mode)) {
        error = ReadError::NotRegular;
    } else if (static_cast<std::uint64_t>(st.st_size) > maxBytes) {
        error = ReadError::TooLarge;
    } else {
        std::string bytes;
        bytes.reserve(static_cast<std::size_t>(st.st_size));
        char buf[65536];
        for (;;) {
            const ssize_t got = ::read(fd, buf, sizeof buf);
            if (got < 0 && errno == EINTR) continue;
            if (got < 0) {
                error = ReadError::Unreadable;
                break;
            }
            if (bytes.size() + static_cast<std::size_t>(got) > maxBytes) {
                error = ReadError::TooLarge;
                break;
            }
            if (got == 0) {
                out = std::move(bytes);
                break;
            }
            bytes.append(buf, static_cast<std::size_t>(got));
        }
    }
    ::close(fd);
    return out;
}

std::string describeReadError(ReadError why, std::size_t maxBytes) {
    switch (why) {
        case ReadError::None: return "was read";
        case ReadError::Missing: return "does not exist";
        case ReadError::NotRegular: return "is not a regular file";
        case ReadError::TooLarge: return "is larger than " + std::to_string(maxBytes) + " bytes";
        case ReadError::Outside: return "leads outside its folder through a link";
        case ReadError::Unreadable: break;
    }
    return "cannot be read";
}

namespace {

thread_local std::string t_refusal;

// The lock file of base: ".BASE.lock", shortened for the longest names.
std::string lockName(const std::string& base) { return hiddenStem(base, ".lock", 0); }

// The process that holds the lock, as it wrote itself into the lock file.
std::optional<long> lockHolder(int fd) {
    char text[24] = {};
    const ssize_t got = ::pread(fd, text, sizeof text - 1, 0);
    if (got <= 0) return std::nullopt;
    char* end = nullptr;
    const long pid = std::strtol(text, &end, 10);
    if (end == text || pid <= 0) return std::nullopt;
    return pid;
}

void noteFileRefusal(std::string why) { t_refusal = std::move(why); }

}  // namespace

const std::string& lastFileRefusal() { return t_refusal; }
void clearFileRefusal() { t_refusal.clear(); }

std::optional<FileLock> FileLock::acquire(const fs::path& hostFile, std::chrono::milliseconds wait) {
    return acquire(hostFile, hostFile.string(), wait);
}

std::optional<FileLock> FileLock::acquire(const fs::path& hostFile, std::string_view shownAs,
                                          std::chrono::milliseconds wait) {
    const std::string base = hostFile.filename().string();
    if (base.empty() || base == "." || base == "..") return std::nullopt;
    const std::string lockFile = lockName(base);
    // The folder is held open, so that the lock file is the one in this folder
    // up to its removal, whatever the path leads to meanwhile.
    const fs::path folder = hostFile.has_parent_path() ? hostFile.parent_path() : fs::path(".");
    int dirFd;
    do dirFd = ::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    while (dirFd < 0 && errno == EINTR);
    if (dirFd < 0) return std::nullopt;
    const auto giveUp = [&](int fd) {
        if (fd >= 0) ::close(fd);
        ::close(dirFd);
        return std::nullopt;
    };
    const auto deadline = std::chrono::steady_clock::now() + wait;
    // The holder removes the lock file when it lets go, so that none is left
    // beside the file. A waiter may therefore get the lock on a file already
    // removed (or replaced by a newer one): it then tries again on the file now
    // at the path.
    for (;;) {
        int fd;
        do fd = ::openat(dirFd, lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY,
                         0644);
        while (fd < 0 && errno == EINTR);
        if (fd < 0) return giveUp(-1);
        struct stat held {};
        int rc = ::fstat(fd, &held);
        if (rc != 0 || !S_ISREG(held.st_mode)) return giveUp(fd);
        // Polled rather than blocking, so that a holder that stopped (or
        // hangs) costs a waiter a few seconds and a message, not its life.
        auto pause = std::chrono::milliseconds(1);
        for (;;) {
            rc = ::flock(fd, LOCK_EX | LOCK_NB);
            if (rc == 0 || (errno != EWOULDBLOCK && errno != EINTR)) break;
            const auto now = std::chrono::steady_clock::now();
            if (now >= deadline) {
                const std::optional<long> holder = lockHolder(fd);
                const auto seconds = std::chrono::duration_cast<std::chrono::milliseconds>(wait).count() / 1000.0;
                char waited[32];
                std::snprintf(waited, sizeof waited, "%g", seconds);
                noteFileRefusal("gave up after " + std::string(waited) + " s waiting for the lock of " +
                                std::string(shownAs) + ", held by " +
                                (holder ? "process " + std::to_string(*holder) : std::string("another writer")));
                return giveUp(fd);
            }
            std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(pause, deadline - now));
            pause = std::min(pause * 2, std::chrono::milliseconds(50));
        }
        struct stat now {};
        if (rc == 0 && ::fstat(fd, &held) == 0 && held.st_nlink > 0 &&
            ::fstatat(dirFd, lockFile.c_str(), &now, AT_SYMLINK_NOFOLLOW) == 0 && now.st_ino == held.st_ino &&
            now.st_dev == held.st_dev) {
            // Who holds it, for the message of a waiter that gives up.
            const std::string pid = std::to_string(::getpid()) + "\n";
            if (::ftruncate(fd, 0) == 0) (void)!::pwrite(fd, pid.data(), pid.size(), 0);
            return FileLock(fd, dirFd, lockFile);
        }
        ::close(fd);
        if (rc != 0) return giveUp(-1);
    }
}

FileLock::FileLock(FileLock&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), dirFd_(std::exchange(other.dirFd_, -1)), lockFile_(std::move(other.lockFile_)) {}

FileLock::~FileLock() {
    if (fd_ < 0) return;
    // Removed while still held: the next holder always locks a file at the path.
    struct stat held {}, now {};
    if (::fstat(fd_, &held) == 0 && ::fstatat(dirFd_, lockFile_.c_str(), &now, AT_SYMLINK_NOFOLLOW) == 0 &&
        now.st_ino == held.st_ino && now.st_dev == held.st_dev)
        ::unlinkat(dirFd_, lockFile_.c_str(), 0);
    ::close(fd_);  // closing the last descriptor releases the lock
    ::close(dirFd_);
}

namespace {

// The read-modify-write of updatePlistHost, its lock already held.
// source: where the stored dictionary is read (nothing: no file yet).
UpdateResult updateHeld(const std::optional<fs::path>& source, const fs::path& hostFile,
                        const std::function<bool(Dict&)>& change, WriteSync sync = WriteSync::Durable) {
    ReadError why = ReadError::Missing;
    std::optional<std::string> bytes = source ? readFileHost(*source, kMaxFileBytes, &why) : std::nullopt;
    Dict dict;
    if (bytes) {
        std::optional<Dict> stored = parsePlist(*bytes);
        if (!stored) return UpdateResult::Unreadable;
        dict = std::move(*stored);
    } else if (why != ReadError::Missing) {
        return UpdateResult::Unreadable;
    }
    if (!change(dict)) return UpdateResult::Declined;
    return writePlistHost(dict, hostFile, sync) ? UpdateResult::Written : UpdateResult::WriteFailed;
}

}  // namespace

UpdateResult updatePlistHost(const fs::path& hostFile, const std::function<bool(Dict&)>& change) {
    std::optional<FileLock> lock = FileLock::acquire(hostFile);
    if (!lock) return UpdateResult::LockFailed;
    return updateHeld(hostFile, hostFile, change);
}


fs::path hostPath(std::string_view devicePath) { return platform::Process::current().device().hostPath(devicePath); }

// ---------------------------------------------------------------------------
// The device root as a sandbox: every device path is reached from the root
// without leaving it. Folders are opened from the root with openat2 and
// RESOLVE_BENEATH, so a link inside the device that stays inside is followed
// and one that leads out (or an absolute one) is refused; where the kernel has
// no openat2, each component is opened with O_NOFOLLOW and every link is
// refused. The file services then work through the open folder
// ("/proc/self/fd/N/NAME"), so a link swapped in meanwhile changes nothing.

namespace {

int openBeneath(int rootFd, const std::string& rel, int flags, bool& noOpenat2) {
    if (rel.empty()) return ::fcntl(rootFd, F_DUPFD_CLOEXEC, 0);
    if (!noOpenat2) {
        open_how how{};
        how.flags = static_cast<std::uint64_t>(flags | O_CLOEXEC);
        how.resolve = RESOLVE_BENEATH | RESOLVE_NO_MAGICLINKS;
        long fd;
        do fd = ::syscall(SYS_openat2, rootFd, rel.c_str(), &how, sizeof how);
        while (fd < 0 && errno == EINTR);
        if (fd >= 0 || (errno != ENOSYS && errno != EPERM && errno != E2BIG)) return static_cast<int>(fd);
        noOpenat2 = true;
    }
    // One component at a time, no link followed.
    int fd = ::fcntl(rootFd, F_DUPFD_CLOEXEC, 0);
    std::size_t at = 0;
    while (fd >= 0 && at < rel.size()) {
        const std::size_t slash = std::min(rel.find('/', at), rel.size());
        const std::string part = rel.substr(at, slash - at);
        at = slash + 1;
        const bool last = at > rel.size();
        int next;
        do next = ::openat(fd, part.c_str(), (last ? flags : O_PATH | O_DIRECTORY) | O_NOFOLLOW | O_CLOEXEC);
        while (next < 0 && errno == EINTR);
        struct stat st {};
        if (next >= 0 && ::fstat(next, &st) == 0 && S_ISLNK(st.st_mode)) {
            ::close(next);
            next = -1;
            errno = EXDEV;
        } else if (next < 0 && (errno == ELOOP || errno == ENOTDIR) &&
                   ::fstatat(fd, part.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(st.st_mode)) {
            errno = EXDEV;
        }
        const int saved = errno;
        ::close(fd);
        errno = saved;
        fd = next;
    }
    return fd;
}

class Confined {
public:
    enum class Status { Ok, Missing, Outside };

    // follow: whether a link as the last component is followed (inside the
    // device) or is itself what the caller acts on (replace, remove).
    Confined(std::string_view devicePath, bool follow) {
        const platform::Device& device = platform::Process::current().device();
        const fs::path& root = device.root();
        device_ = &device;
        devicePath_ = devicePath;
        // The path's names, split at its slashes (empty names and "." name nothing).
        std::vector<std::string> parts;
        for (std::size_t at = 0; at <= devicePath.size();) {
            const std::size_t slash = std::min(devicePath.find('/', at), devicePath.size());
            const std::string_view p = devicePath.substr(at, slash - at);
            at = slash + 1;
            if (p.empty() || p == ".") continue;
            if (p == "..") {
                refuse(std::string(devicePath) + " climbs out of its folder");
                return;
            }
            parts.emplace_back(p);
        }
        do rootFd_ = ::open(root.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        while (rootFd_ < 0 && errno == EINTR);
        if (rootFd_ < 0) {
            status_ = Status::Missing;
            return;
        }
        if (parts.empty()) {
            host_ = root;
            return;
        }
        std::string parent;
        for (std::size_t i = 0; i + 1 < parts.size(); ++i) {
            if (i) parent += '/';
            parent += parts[i];
        }
        if (follow) {
            fileFd_ = openBeneath(rootFd_, parent.empty() ? parts.back() : parent + "/" + parts.back(), O_PATH,
                                  noOpenat2_);
            if (fileFd_ < 0) {
                failed(parts);
                return;
            }
            host_ = "/proc/self/fd/" + std::to_string(fileFd_);
            return;
        }
        dirFd_ = openBeneath(rootFd_, parent, O_PATH | O_DIRECTORY, noOpenat2_);
        if (dirFd_ < 0) {
            failed(parts);
            return;
        }
        host_ = fs::path("/proc/self/fd/" + std::to_string(dirFd_)) / parts.back();
    }
    ~Confined() {
        for (int fd : {fileFd_, dirFd_, rootFd_})
            if (fd >= 0) ::close(fd);
    }
    Confined(const Confined&) = delete;
    Confined& operator=(const Confined&) = delete;

    explicit operator bool() const { return status_ == Status::Ok; }
    Status status() const { return status_; }
    // The host path to act on while this object lives.
    const fs::path& host() const { return host_; }
    // How its writes are synced: not below a scratch folder.
    WriteSync sync() const {
        const fs::path plain = device_->hostPath(devicePath_);
        return inScratchFolder(plain.has_parent_path() ? plain.parent_path() : plain) ? WriteSync::Skip
                                                                                        : WriteSync::Durable;
    }

private:
    void refuse(std::string why) {
        status_ = Status::Outside;
        noteFileRefusal(std::move(why));
    }
    // Tells a missing folder from a link that leads out, and names the link:
    // the first component whose path from the root cannot be resolved beneath it.
    void failed(const std::vector<std::string>& parts) {
        if (errno != EXDEV && errno != ELOOP) {
            status_ = Status::Missing;
            return;
        }
        std::string prefix;
        for (const std::string& part : parts) {
            prefix += (prefix.empty() ? "" : "/") + part;
            const int fd = openBeneath(rootFd_, prefix, O_PATH, noOpenat2_);
            if (fd >= 0) {
                ::close(fd);
                continue;
            }
            if (errno != EXDEV && errno != ELOOP) break;
            refuse("/" + prefix + " is a link that leads out of the device");
            return;
        }
        status_ = Status::Missing;
    }

    Status status_ = Status::Ok;
    bool noOpenat2_ = false;
    int rootFd_ = -1;
    int dirFd_ = -1;
    int fileFd_ = -1;
    fs::path host_;
    // Where the path lies on the host, asked for by writes only.
    const platform::Device* device_ = nullptr;
    std::string devicePath_;
};

}  // namespace

std::optional<Dict> parsePlist(std::string_view bytes) {
    if (bytes.empty() || bytes.size() > kMaxFileBytes) return std::nullopt;
    const auto length = static_cast<std::uint32_t>(bytes.size());
    plist_t raw = nullptr;
    if (plist_is_binary(bytes.data(), length)) {
        if (!BinaryShape(bytes).withinLimits()) return std::nullopt;
        plist_from_bin(bytes.data(), length, &raw);
    } else {
        // A NUL byte has no place in XML; the library would abort on a
        // string or key holding one.
        if (bytes.find('\0') != std::string_view::npos) return std::nullopt;
        std::string rewritten;
        if (!xmlNestingWithinLimit(bytes, &rewritten)) return std::nullopt;
        if (!rewritten.empty()) bytes = rewritten;
        plist_from_xml(bytes.data(), static_cast<std::uint32_t>(bytes.size()), &raw);
    }
    PlistPtr root(raw);
    if (!root || plist_get_node_type(root.get()) != PLIST_DICT) return std::nullopt;
    return toDict(root.get(), 1);
}

std::optional<Dict> readPlistHost(const fs::path& hostFile) {
    std::optional<std::string> bytes = readFileHost(hostFile);
    if (!bytes) return std::nullopt;
    return parsePlist(*bytes);
}

bool writePlistHost(const Dict& dict, const fs::path& hostFile, WriteSync sync) {
    PlistPtr root(toPlist(Value(dict)));
    char* raw = nullptr;
    std::uint32_t length = 0;
    plist_to_xml(root.get(), &raw, &length);
    if (!raw) return false;
    std::unique_ptr<char, void (*)(char*)> xml(raw, plist_to_xml_free);
    return writeFileHost(hostFile, std::string_view(xml.get(), length), sync);
}







// --- device paths, each reached beneath the device root ---------------------------

namespace {
// The update of a device file whose lock is held: read through the path as it
// resolves inside the device (a link in the file's place that leads out is
// not read), written in the file's own folder.
UpdateResult updateConfined(std::string_view devicePath, const Confined& file, const std::function<bool(Dict&)>& change) {
    const Confined stored(devicePath, true);
    if (!stored && stored.status() == Confined::Status::Outside) return UpdateResult::Unreadable;
    return updateHeld(stored ? std::optional<fs::path>(stored.host()) : std::nullopt, file.host(), change, file.sync());
}
}  // namespace

UpdateResult updateFile(std::string_view devicePath, const std::function<bool(Dict&)>& change) {
    const Confined file(devicePath, false);
    if (!file) return file.status() == Confined::Status::Outside ? UpdateResult::WriteFailed : UpdateResult::LockFailed;
    std::optional<FileLock> lock = FileLock::acquire(file.host(), devicePath);
    if (!lock) return UpdateResult::LockFailed;
    return updateConfined(devicePath, file, change);
}

std::optional<FileLock> lockFile(std::string_view devicePath) {
    const Confined file(devicePath, false);
    if (!file) return std::nullopt;
    return FileLock::acquire(file.host(), devicePath);
}

UpdateResult updateFile(std::string_view devicePath, const std::function<bool(Dict&)>& change, const FileLock&) {
    const Confined file(devicePath, false);
    if (!file) return UpdateResult::WriteFailed;
    return updateConfined(devicePath, file, change);
}

std::optional<Dict> dictionaryWithContentsOfFile(std::string_view devicePath) {
    const Confined file(devicePath, true);
    if (!file) return std::nullopt;
    return readPlistHost(file.host());
}

bool writeToFile(const Dict& dict, std::string_view devicePath) {
    const Confined file(devicePath, false);
    if (!file) return false;
    std::optional<FileLock> lock = FileLock::acquire(file.host(), devicePath);
    return lock && writePlistHost(dict, file.host(), file.sync());
}

std::optional<std::string> contentsAtPath(std::string_view devicePath, std::size_t maxBytes, ReadError* why) {
    const Confined file(devicePath, true);
    if (!file) {
        if (why) *why = file.status() == Confined::Status::Outside ? ReadError::Outside : ReadError::Missing;
        return std::nullopt;
    }
    return readFileHost(file.host(), maxBytes, why);
}

bool writeContentsAtPath(std::string_view devicePath, std::string_view bytes) {
    const Confined file(devicePath, false);
    if (!file) return false;
    std::optional<FileLock> lock = FileLock::acquire(file.host(), devicePath);
    return lock && writeFileHost(file.host(), bytes, file.sync());
}

bool fileExistsAtPath(std::string_view devicePath) {
    // Opened beneath the root: a link leading out is not there.
    return static_cast<bool>(Confined(devicePath, true));
}

bool isDirectoryAtPath(std::string_view devicePath) {
    const Confined file(devicePath, true);
    std::error_code ec;
    return file && fs::is_directory(file.host(), ec);
}

namespace {
// mkdir of the last component, in its folder reached beneath the root.
bool makeDirectory(std::string_view devicePath, bool existingIsFine) {
    const Confined place(devicePath, false);
    if (!place) return false;
    std::error_code ec;
    if (fs::create_directory(place.host(), ec)) return true;
    if (ec || !existingIsFine) return false;
    const Confined made(devicePath, true);
    return made && fs::is_directory(made.host(), ec);
}
}  // namespace

bool createDirectoryAtPath(std::string_view devicePath, bool withIntermediateDirectories) {
    if (!withIntermediateDirectories) return makeDirectory(devicePath, false);  // an existing item is an error
    // Each level beneath the root in turn; an existing directory counts as
    // success, as on the platform.
    std::string prefix;
    for (const auto& part : fs::path(devicePath).relative_path()) {
        if (part.empty()) continue;
        prefix += "/" + part.string();
        if (!makeDirectory(prefix, true)) return false;
    }
    return !prefix.empty() || isDirectoryAtPath(devicePath);
}

bool removeItemAtPath(std::string_view devicePath) {
    // A link in the path's place is removed itself, never what it leads to.
    const Confined item(devicePath, false);
    if (!item) return false;
    std::error_code ec;
    const std::uintmax_t removed = fs::remove_all(item.host(), ec);
    return !ec && removed != static_cast<std::uintmax_t>(-1) && removed > 0;
}

bool removeEmptyDirectoryAtPath(std::string_view devicePath) {
    const Confined folder(devicePath, false);
    if (!folder) return false;
    return ::rmdir(folder.host().c_str()) == 0;
}

std::vector<std::string> contentsOfDirectoryAtPath(std::string_view devicePath) {
    std::vector<std::string> names;
    const Confined folder(devicePath, true);
    if (!folder) return names;
    std::error_code ec;
    fs::directory_iterator it(folder.host(), ec);
    for (; !ec && it != fs::directory_iterator(); it.increment(ec)) names.push_back(it->path().filename().string());
    if (ec) return {};
    std::sort(names.begin(), names.end());
    return names;
}

namespace {

rt::Id defaultManager(rt::id cls, rt::SEL) {
    rt::Id& shared = platform::Process::of(cls).singleton("NSFileManager.defaultManager");
    if (!shared) shared = static_cast<rt::Class>(cls)->createInstance();
    return shared;
}

bool fileExists(rt::id, rt::SEL, Str path) { return path && fileExistsAtPath(*path); }

bool createDirectory(rt::id, rt::SEL, Str path, bool intermediates, rt::id, rt::id* error) {
    if (error) *error = nullptr;
    return path && createDirectoryAtPath(*path, intermediates);
}

}  // namespace

void registerFileManagerClass(rt::Runtime& rt) {
    rt::ClassBuilder(rt, "NSFileManager", "NSObject")
        .classMethod(msg::defaultManager, defaultManager)
        .method(msg::fileExistsAtPath, fileExists)
        .method(msg::createDirectoryAtPath_withIntermediateDirectories_attributes_error, createDirectory);
}

// --- scratch folders ------------------------------------------------------------

namespace {
struct ScratchFolders {
    std::mutex lock;
    std::vector<fs::path> folders;
};
ScratchFolders& scratchFolders() {
    static auto* folders = new ScratchFolders;  // lives for the program
    return *folders;
}
fs::path normalised(const fs::path& p) {
    std::error_code ec;
    fs::path a = fs::absolute(p, ec);
    return (ec ? p : a).lexically_normal();
}
}  // namespace

ScratchFolder::ScratchFolder(const fs::path& folder) : folder_(normalised(folder)) {
    ScratchFolders& s = scratchFolders();
    std::lock_guard guard(s.lock);
    s.folders.push_back(folder_);
}

ScratchFolder::~ScratchFolder() {
    ScratchFolders& s = scratchFolders();
    std::lock_guard guard(s.lock);
    auto it = std::find(s.folders.begin(), s.folders.end(), folder_);
    if (it != s.folders.end()) s.folders.erase(it);
}

bool inScratchFolder(const fs::path& path) {
    ScratchFolders& s = scratchFolders();
    std::lock_guard guard(s.lock);
    if (s.folders.empty()) return false;
    const fs::path p = normalised(path);
    for (const fs::path& folder : s.folders) {
        auto [f, q] = std::mismatch(folder.begin(), folder.end(), p.begin(), p.end());
        if (f == folder.end() || (std::next(f) == folder.end() && f->empty())) return true;
    }
    return false;
}

}  // namespace ns
