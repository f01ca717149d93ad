#include "platform/foundation/files.h"

#include <fcntl.h>
#include <plist/plist.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <memory>

#include "platform/host/process.h"

namespace fs = std::filesystem;

namespace ns {
namespace {

// The parsers of the property-list library recurse once per nesting level, on
// reading and on freeing, and expand shared objects of a binary list into
// copies; input beyond these bounds is refused before it reaches them.
constexpr std::size_t kMaxNesting = 512;             // containers, the root included
constexpr std::uint64_t kMaxBinaryObjects = 1 << 20;  // objects after expanding shared references
constexpr std::size_t kMaxFileBytes = 64u << 20;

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

// Whether the XML text nests arrays and dictionaries no deeper than the limit.
// Comments, CDATA sections, processing instructions and declarations are
// skipped as the parser skips them; an unterminated one is malformed.
bool xmlNestingWithinLimit(std::string_view s) {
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
            }
            i = close + 1;
            ok = true;
        }
        if (!ok) return false;
    }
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

    // The object indexes that a container refers to; nothing for other objects.
    bool children(std::uint64_t index, std::vector<std::uint64_t>& out) const {
        out.clear();
        std::uint64_t offset = 0;
        if (!read(table_ + index * offsetSize_, offsetSize_, offset) || offset >= n_) return false;
        const unsigned marker = p_[offset];
        const unsigned kind = marker >> 4;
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
        case PLIST_STRING:
        case PLIST_KEY: {
            char* raw = nullptr;
            plist_get_string_val(node, &raw);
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

std::optional<std::string> readRegularFile(const fs::path& file) {
    // Non-blocking open so that a FIFO in the file's place cannot hang the reader.
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return std::nullopt;
    struct stat st {};
    std::optional<std::string> out;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && static_cast<std::uint64_t>(st.st_size) <= kMaxFileBytes) {
        std::string bytes;
        char buf[65536];
        for (;;) {
            const ssize_t got = ::read(fd, buf, sizeof buf);
            if (got < 0 && errno == EINTR) continue;
            if (got < 0 || bytes.size() + static_cast<std::size_t>(got) > kMaxFileBytes) break;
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

bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t put = ::write(fd, bytes.data(), bytes.size());
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) return false;
        bytes.remove_prefix(static_cast<std::size_t>(put));
    }
    return true;
}


// The host path without a trailing separator, so "a/b/" names the directory b.
fs::path hostDirectory(std::string_view devicePath) {
    fs::path p = hostPath(devicePath);
    while (!p.has_filename() && p.has_parent_path() && p.parent_path() != p) p = p.parent_path();
    return p;
}

}  // namespace

// Writes beside the target under a fresh name, syncs, then renames over the
// target, so readers see either the old file or the whole new one.
bool writeFileHost(const fs::path& target, std::string_view bytes) {
    const std::string base = target.filename().string();
    if (base.empty() || base == "." || base == "..") return false;
    const fs::path dir = target.has_parent_path() ? target.parent_path() : fs::path(".");

    static std::atomic<std::uint64_t> counter{0};
    fs::path temp;
    int fd = -1;
    for (int attempt = 0; attempt < 32 && fd < 0; ++attempt) {
        const auto stamp = static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
        temp = dir / ("." + base + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + "-" +
                      std::to_string(stamp % 1000000007));
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd < 0 && errno != EEXIST) return false;
    }
    if (fd < 0) return false;

    bool ok = writeAll(fd, bytes) && ::fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    ok = ok && ::rename(temp.c_str(), target.c_str()) == 0;
    if (!ok) {
        ::unlink(temp.c_str());
        return false;
    }
    // Make the rename itself durable; a folder that cannot be synced does not undo the write.
    const int dirFd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    return true;
}

fs::path hostPath(std::string_view devicePath) { return platform::Process::current().device().hostPath(devicePath); }

std::optional<Dict> parsePlist(std::string_view bytes) {
    if (bytes.empty() || bytes.size() > kMaxFileBytes) return std::nullopt;
    const auto length = static_cast<std::uint32_t>(bytes.size());
    plist_t raw = nullptr;
    if (plist_is_binary(bytes.data(), length)) {
        if (!BinaryShape(bytes).withinLimits()) return std::nullopt;
        plist_from_bin(bytes.data(), length, &raw);
    } else {
        if (!xmlNestingWithinLimit(bytes)) return std::nullopt;
        plist_from_xml(bytes.data(), length, &raw);
    }
    PlistPtr root(raw);
    if (!root || plist_get_node_type(root.get()) != PLIST_DICT) return std::nullopt;
    return toDict(root.get(), 1);
}

std::optional<Dict> readPlistHost(const fs::path& hostFile) {
    std::optional<std::string> bytes = readRegularFile(hostFile);
    if (!bytes) return std::nullopt;
    return parsePlist(*bytes);
}

bool writePlistHost(const Dict& dict, const fs::path& hostFile) {
    PlistPtr root(toPlist(Value(dict)));
    char* raw = nullptr;
    std::uint32_t length = 0;
    plist_to_xml(root.get(), &raw, &length);
    if (!raw) return false;
    std::unique_ptr<char, void (*)(char*)> xml(raw, plist_to_xml_free);
    return writeFileHost(hostFile, std::string_view(xml.get(), length));
}

std::optional<Dict> dictionaryWithContentsOfFile(std::string_view devicePath) {
    return readPlistHost(hostPath(devicePath));
}

bool writeToFile(const Dict& dict, std::string_view devicePath) { return writePlistHost(dict, hostPath(devicePath)); }

bool fileExistsAtPath(std::string_view devicePath) {
    std::error_code ec;
    return fs::exists(hostPath(devicePath), ec);
}

bool isDirectoryAtPath(std::string_view devicePath) {
    std::error_code ec;
    return fs::is_directory(hostPath(devicePath), ec);
}

bool createDirectoryAtPath(std::string_view devicePath, bool withIntermediateDirectories) {
    const fs::path p = hostDirectory(devicePath);
    std::error_code ec;
    if (withIntermediateDirectories) {
        // An existing directory counts as success, as on the platform.
        fs::create_directories(p, ec);
        return !ec && fs::is_directory(p, ec);
    }
    // Without intermediates an existing item is an error, as on the platform.
    const bool created = fs::create_directory(p, ec);
    return created && !ec;
}

bool removeItemAtPath(std::string_view devicePath) {
    std::error_code ec;
    const std::uintmax_t removed = fs::remove_all(hostDirectory(devicePath), ec);
    return !ec && removed != static_cast<std::uintmax_t>(-1) && removed > 0;
}

std::vector<std::string> contentsOfDirectoryAtPath(std::string_view devicePath) {
    std::vector<std::string> names;
    std::error_code ec;
    fs::directory_iterator it(hostPath(devicePath), ec);
    for (; !ec && it != fs::directory_iterator(); it.increment(ec)) names.push_back(it->path().filename().string());
    if (ec) return {};
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace ns
