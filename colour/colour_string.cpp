#include "colour/colour_string.h"

#include <cstdint>
#include <string>
#include <vector>

#include "platform/foundation/value.h"
#include "platform/uikit/drawing/uicolor.h"

namespace colour {

namespace {

// The scanner answers nothing for a location past the end, where NSScanner
// would raise; such text reads as having no digits.
rt::Id opaqueFromHex(std::string_view text, std::size_t location) {
    std::uint32_t v = ns::scanHexInt(text, location).value;
    // For "#10b6ec" the shifts and masks give 16, 182 and 236, each divided by 255.0. Bits above
    // 23 are masked away, so eight digits count only by their last six.
    return ui::rgba(((v >> 16) & 0xFF) / 255.0, ((v >> 8) & 0xFF) / 255.0, (v & 0xFF) / 255.0, 1.0);
}

}  // namespace

rt::Id colorFromValueString(std::string_view text) {
    std::vector<std::string> pieces = ns::componentsSeparatedByString(text, ":");
    double alpha = 1.0;
    if (text.find(':') != std::string_view::npos && pieces.size() > 1) {
        ns::Value piece(pieces[1]);
        alpha = ns::floatValue(&piece);
    }
    // first only views pieces[0], so pieces must stay alive and unchanged until the scan is done.
    std::string_view first = pieces.empty() ? std::string_view() : std::string_view(pieces[0]);
    return msg::colorWithAlphaComponent(opaqueFromHex(first, 1), alpha);
}

rt::Id colorFromHex(std::string_view text) { return opaqueFromHex(text, 1); }

rt::Id UIColorFromHex(std::string_view text) { return opaqueFromHex(text, 1); }

rt::Id classColorFromHex(const ns::Str& text) {
    if (!text) return ui::grayColor();
    std::string_view rest = *text;
    if (rest.starts_with("#")) rest.remove_prefix(1);
    return opaqueFromHex(rest, 0);
}

}  // namespace colour
