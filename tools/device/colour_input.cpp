/*
 * Turns typed colour text into the stored form by trying one reading after another: the stored
 * form itself, three-digit hex, the CSS names that take precedence, then the names Pango knows.
 * The first that fits returns at once, and its value is in lower case. Text that fits none comes
 * back as an error message with no value.
 */
#include "tools/device/colour_input.h"

#include "tools/device/shown_text.h"

#include <pango/pango.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <map>

namespace tools {

namespace {

// Where CSS and X11 disagree on a name, CSS wins.
const std::map<std::string, std::string>& cssOverrides() {
    // Looked up with lower-case text, so new names must be added in lower case.
    static const std::map<std::string, std::string> m = {
        {"gray", "#808080"},   {"grey", "#808080"},   {"green", "#008000"},
        {"maroon", "#800000"}, {"purple", "#800080"}, {"rebeccapurple", "#663399"},
    };
    return m;
}

std::string lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

const char* kExpected =
    "expected a colour: \"#rrggbb\", \"#rrggbb:alpha\" with alpha from 0 to 1, \"#rgb\" or a colour name";

// The cast matters because isxdigit is undefined for a negative char, which a non-ASCII byte can
// be.
bool isHex(char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
// True for empty text, so callers check the length themselves.
bool allOf(std::string_view s, bool (*test)(char)) {
    for (char c : s)
        if (!test(c)) return false;
    return true;
}

// "0", "0.d+", "1", "1.0+" or ".d+".
bool isAlpha(std::string_view a) {
    if (a.empty()) return false;
    if (a[0] == '.') return a.size() > 1 && allOf(a.substr(1), isDigit);
    if (a[0] != '0' && a[0] != '1') return false;
    if (a.size() == 1) return true;
    if (a[1] != '.' || a.size() == 2) return false;
    // After "1." only zeros may follow, so "1.00" passes and "1.05" does not. The plus turns the
    // lambda into a plain function pointer, giving both branches one type.
    return allOf(a.substr(2), a[0] == '0' ? isDigit : +[](char c) { return c == '0'; });
}

}  // namespace

bool isColourValue(std::string_view text) {
    if (text.size() < 7 || text.size() > kMaxColourChars || text[0] != '#' || !allOf(text.substr(1, 6), isHex))
        return false;
    if (text.size() == 7) return true;
    // "#ffffff:" has nothing after the colon and fails, as isAlpha refuses empty text.
    return text[7] == ':' && isAlpha(text.substr(8));
}

ColourInput readColourInput(const std::string& text) {
    // Over-long text is reported by its length and not quoted, which keeps the message short.
    if (text.size() > kMaxColourChars)
        return {std::nullopt, std::string(kExpected) + ", got " + std::to_string(text.size()) + " characters", false};
    if (isColourValue(text)) {
        std::string v = lower(text);
        return {v, {}, v != text};
    }
    if (text.size() == 4 && text[0] == '#' && allOf(std::string_view(text).substr(1), isHex)) {
        std::string v = "#";
        // Doubles each digit: "#F0a" becomes "#ff00aa".
        for (char c : lower(text.substr(1))) v += std::string(2, c);
        return {v, {}, true};
    }
    std::string name = lower(text);
    if (auto it = cssOverrides().find(name); it != cssOverrides().end()) return {it->second, {}, true};
    PangoColor c;
    // The first character must be a letter, which keeps out the longer hex forms that Pango would
    // also parse.
    if (!name.empty() && std::isalpha(static_cast<unsigned char>(name[0])) && pango_color_parse(&c, name.c_str())) {
        char buf[8];
        // Pango's channels have 16 bits; the shift keeps the high byte, so 0xffff becomes ff.
        std::snprintf(buf, sizeof buf, "#%02x%02x%02x", c.red >> 8, c.green >> 8, c.blue >> 8);
        return {std::string(buf), {}, true};
    }
    return {std::nullopt, std::string(kExpected) + ", got \"" + shownText(text) + "\"", false};
}

}  // namespace tools
