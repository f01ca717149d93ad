/*
 * Checks and repairs UTF-8 text, scans hexadecimal numbers in it, splits and searches it, and
 * keeps attribute runs over byte ranges of a string. The encoding checks and the scan step through
 * characters with detail::decodeUtf8, while splitting and searching compare raw bytes.
 * addAttribute rebuilds the run list so that runs of one name stay disjoint, and attribute relies
 * on this when it returns the first match.
 */
#include "platform/foundation/strings.h"

#include <algorithm>
#include <tuple>

#include "platform/foundation/text_scan.h"

namespace ns {
namespace {

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

bool isWellFormedUtf8(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        if (static_cast<unsigned char>(text[i]) < 0x80) {
            ++i;
            continue;
        }
        const detail::CodePoint cp = detail::decodeUtf8(text, i);
        // A genuine U+FFFD in the text takes three bytes, so only the one-byte form marks a
        // malformed sequence. A NUL passes this check, though wellFormedUtf8 replaces it.
        if (cp.value == 0xFFFD && cp.bytes == 1) return false;
        i += cp.bytes;
    }
    return true;
}

std::string wellFormedUtf8(std::string_view text) {
    static constexpr std::string_view kReplacement = "\xEF\xBF\xBD";
    std::string out;
    // Only a starting size: each replaced byte grows to three, so "a", NUL, "b" becomes five
    // bytes.
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const detail::CodePoint cp = detail::decodeUtf8(text, i);
        if (cp.value == 0 || (cp.value == 0xFFFD && cp.bytes == 1))
            out += kReplacement;
        else
            out.append(text.substr(i, cp.bytes));
        i += cp.bytes;
    }
    return out;
}

HexScan scanHexInt(std::string_view text, std::size_t location) {
    // Find the byte where UTF-16 unit `location` starts. A location inside a
    // surrogate pair stands on a low surrogate, which is neither whitespace nor
    // a digit; one past the end scans nothing.
    std::size_t i = 0;
    std::size_t units = 0;
    while (units < location && i < text.size()) {
        const detail::CodePoint cp = detail::decodeUtf8(text, i);
        units += cp.value >= 0x10000 ? 2 : 1;
        i += cp.bytes;
    }
    // With a four-byte character first, location 2 leaves i at byte 4, but location 1 steps units
    // from 0 to 2 and ends here.
    if (units != location) return {false, 0};

    i = detail::skipWhitespace(text, i);
    // The prefix is skipped only when a digit follows it; "0xg" therefore scans its "0" and gives
    // found with value 0.
    if (i + 2 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X') &&
        hexDigit(text[i + 2]) >= 0)
        i += 2;
    bool found = false;
    bool overflow = false;
    std::uint32_t value = 0;
    for (int d; i < text.size() && (d = hexDigit(text[i])) >= 0; ++i) {
        found = true;
        // Tested before the shift, which would drop the top four bits. For "100000000" the ninth
        // digit meets 0x10000000 and sets the flag; leading zeros never do.
        if (value > (UINT32_MAX >> 4)) overflow = true;
        value = (value << 4) | static_cast<std::uint32_t>(d);
    }
    // Like the platform scanner, too many digits give the largest value, all consumed.
    return {found, overflow ? UINT32_MAX : value};
}

std::vector<std::string> componentsSeparatedByString(std::string_view text, std::string_view separator) {
    // An empty separator would match at from without advancing it, and the loop below would not
    // end.
    if (separator.empty()) return {std::string(text)};
    std::vector<std::string> parts;
    std::size_t from = 0;
    for (std::size_t at; (at = text.find(separator, from)) != std::string_view::npos; from = at + separator.size())
        parts.emplace_back(text.substr(from, at - from));
    // The tail is added even when empty, so "a," gives "a" and "", and empty text gives one empty
    // part.
    parts.emplace_back(text.substr(from));
    return parts;
}

NSRange rangeOfString(std::string_view haystack, std::string_view needle) {
    if (needle.empty()) return {NSNotFound, 0};
    const std::size_t at = haystack.find(needle);
    return at == std::string_view::npos ? NSRange{NSNotFound, 0} : NSRange{at, needle.size()};
}

void AttributedString::addAttribute(const std::string& name, AttributeValue value, NSRange range) {
    // The range is clipped to the text (the platform would raise for a range
    // beyond it). Runs of this name are cut back to the parts outside it.
    const std::size_t begin = std::min(range.location, text_.size());
    // Limiting the length to what remains avoids overflow in location + length.
    const std::size_t end = begin + std::min(range.length, text_.size() - begin);
    if (begin == end) return;

    std::vector<Run> kept;
    kept.reserve(runs_.size() + 2);
    for (Run& run : runs_) {
        const std::size_t runEnd = run.range.location + run.range.length;
        if (run.name != name || runEnd <= begin || run.range.location >= end) {
            kept.push_back(std::move(run));
            continue;
        }
        // A run over bytes 0-9 cut by {3, 2} leaves {0, 3} and {5, 5}; both pieces need the value,
        // so it is copied.
        if (run.range.location < begin) kept.push_back({{run.range.location, begin - run.range.location}, name, run.value});
        if (runEnd > end) kept.push_back({{end, runEnd - end}, name, run.value});
    }
    // A null object removes the attribute over the range instead of storing a nil value.
    const auto* object = std::get_if<rt::Id>(&value);
    if (!object || *object) kept.push_back({{begin, end - begin}, name, std::move(value)});
    std::stable_sort(kept.begin(), kept.end(), [](const Run& a, const Run& b) {
        return std::tie(a.range.location, a.name) < std::tie(b.range.location, b.name);
    });
    runs_ = std::move(kept);
}

std::optional<AttributeValue> AttributedString::attribute(const std::string& name, std::size_t index) const {
    for (const Run& run : runs_) {
        // The first comparison keeps the subtraction from wrapping below zero.
        if (run.name == name && index >= run.range.location && index - run.range.location < run.range.length)
            return run.value;
    }
    return std::nullopt;
}

rt::Id AttributedString::objectAttribute(const std::string& name, std::size_t index) const {
    const std::optional<AttributeValue> value = attribute(name, index);
    if (!value) return nullptr;
    const auto* object = std::get_if<rt::Id>(&*value);
    return object ? *object : nullptr;
}

}  // namespace ns
