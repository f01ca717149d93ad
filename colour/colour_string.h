// Reading colour value strings: "#rrggbb", optionally followed by ":" and a
// decimal alpha ("#10b6ec:0.5"). The tweak reads the alpha suffix; the settings
// bundle's hex parsers read the hexadecimal part only and answer alpha 1.0.
//
// All parsers scan hexadecimal digits as NSScanner's scanHexInt: does, from a
// fixed index up to the first non-digit, and take red, green and blue from bits
// 23-16, 15-8 and 7-0 of the number. No digits give black; more digits than 32
// bits hold saturate the scan and give white. Short forms are not expanded
// ("#abc" is red 0, green 0x0a, blue 0xbc).
#pragma once

#include <string_view>

#include "platform/foundation/strings.h"
#include "platform/runtime/runtime.h"

namespace colour {

// The tweak's reading. The alpha is 1.0 unless the text holds ":" with a piece
// after it, whose floatValue is the alpha (text that is not a number, or nothing
// after the colon, gives 0.0). The part before the first ":" is scanned from its
// second character on, whatever the first is: "10b6ec" loses its leading "1".
// An empty part before ":" (as in "" or ":0.5") has no second character and
// gives black, with the alpha of the suffix.
rt::Id colorFromValueString(std::string_view text);

// The settings bundle's free functions: scan from the second character of the
// whole text (the scan stops at ":"), alpha 1.0; an empty text gives black.
rt::Id colorFromHex(std::string_view text);
rt::Id UIColorFromHex(std::string_view text);

// The settings bundle's cell class methods colorFromHex: remove a leading "#"
// when there is one and scan from the first character left; grayColor for nil.
rt::Id classColorFromHex(const ns::Str& text);

}  // namespace colour
