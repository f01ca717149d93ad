// Foundation's string services: NSScanner's hexadecimal scan, splitting, and
// attributed strings with attributes over ranges.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/runtime/runtime.h"

namespace ns {

// Strings that may be absent (nil), as message arguments and results.
using Str = std::optional<std::string>;

// NSScanner with setScanLocation: then scanHexInt:. Skips whitespace and
// newlines at the location, then reads hexadecimal digits (an optional
// "0x"/"0X" prefix is accepted as the platform does) up to the first non-digit;
// found is NO and the value 0 when there is none. More digits than 32 bits hold
// are all consumed and give UINT32_MAX. Locations count UTF-16 units as the
// platform's do; a location past the end scans nothing (where the platform
// would raise).
struct HexScan {
    bool found;       // scanHexInt: answer
    std::uint32_t value;
};
HexScan scanHexInt(std::string_view text, std::size_t location);

// componentsSeparatedByString:
std::vector<std::string> componentsSeparatedByString(std::string_view text, std::string_view separator);

struct NSRange {
    std::size_t location = 0;
    std::size_t length = 0;
    bool operator==(const NSRange&) const = default;
};
inline constexpr std::size_t NSNotFound = static_cast<std::size_t>(-1);
// rangeOfString: in bytes of the UTF-8 text, as attributed-string ranges count
// ({NSNotFound, 0} when absent or when needle is empty).
NSRange rangeOfString(std::string_view haystack, std::string_view needle);

// Whether text is well-formed UTF-8: no stray or truncated sequences, overlong
// forms, surrogates or values past U+10FFFF.
bool isWellFormedUtf8(std::string_view text);
// The text with every byte that does not belong to a well-formed UTF-8
// character replaced by U+FFFD, and every NUL too: text handed to drawing
// libraries, C strings or a terminal would end at a NUL without a word, so it
// is shown as the replacement character instead.
std::string wellFormedUtf8(std::string_view text);

// Attribute names used by the system.
inline constexpr const char* NSForegroundColorAttributeName = "NSColor";
inline constexpr const char* NSBackgroundColorAttributeName = "NSBackgroundColor";
inline constexpr const char* NSFontAttributeName = "NSFont";
inline constexpr const char* NSLinkAttributeName = "NSLink";

// An attribute value: an object (colour, font) or a string (link).
using AttributeValue = std::variant<rt::Id, std::string>;

// An attributed string: text plus attribute runs. Value type; ranges count
// bytes of the UTF-8 text.
class AttributedString {
public:
    AttributedString() = default;
    explicit AttributedString(std::string text) : text_(std::move(text)) {}

    const std::string& string() const { return text_; }
    std::size_t length() const { return text_.size(); }

    // addAttribute:value:range: — replaces any value of that name within range,
    // cutting runs that reach outside it. The range is clipped to the text (the
    // platform would raise); a null object removes the attribute over it.
    void addAttribute(const std::string& name, AttributeValue value, NSRange range);
    // The value of name at index, or nothing.
    std::optional<AttributeValue> attribute(const std::string& name, std::size_t index) const;
    // Object value of name at index, or null.
    rt::Id objectAttribute(const std::string& name, std::size_t index) const;

    // Sorted by location; the runs of one name never overlap.
    struct Run {
        NSRange range;
        std::string name;
        AttributeValue value;
    };
    const std::vector<Run>& runs() const { return runs_; }

private:
    std::string text_;
    std::vector<Run> runs_;
};

// An attributed string that may be absent.
using AttrStr = std::optional<AttributedString>;

}  // namespace ns
