#include "tools/device/colour_input.h"

#include <pango/pango.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <map>
#include <regex>

namespace tools {

namespace {

// Where CSS and X11 disagree on a name, CSS wins.
const std::map<std::string, std::string>& cssOverrides() {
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

}  // namespace

ColourInput readColourInput(const std::string& text) {
    static const std::regex stored("#([0-9a-fA-F]{6})(:(0(\\.[0-9]+)?|1(\\.0+)?|\\.[0-9]+))?");
    static const std::regex shortHex("#([0-9a-fA-F]{3})");
    std::smatch m;
    if (std::regex_match(text, m, stored)) {
        std::string v = lower(text);
        return {v, {}, v != text};
    }
    if (std::regex_match(text, m, shortHex)) {
        std::string v = "#";
        for (char c : lower(m[1].str())) v += std::string(2, c);
        return {v, {}, true};
    }
    std::string name = lower(text);
    if (auto it = cssOverrides().find(name); it != cssOverrides().end()) return {it->second, {}, true};
    PangoColor c;
    if (!name.empty() && std::isalpha(static_cast<unsigned char>(name[0])) && pango_color_parse(&c, name.c_str())) {
        char buf[8];
        std::snprintf(buf, sizeof buf, "#%02x%02x%02x", c.red >> 8, c.green >> 8, c.blue >> 8);
        return {std::string(buf), {}, true};
    }
    return {std::nullopt, std::string(kExpected) + ", got \"" + text + "\"", false};
}

}  // namespace tools
