// UIKit's drawing of strings into the current graphics context
// (-[NSAttributedString drawInRect:] and drawAtPoint:), drawn with cairo. The
// message through which the platform asks a view to draw itself, drawRect:, is
// UIView's (platform/uikit/views/messages.h).
#pragma once

#include <string>
#include <vector>

#include "platform/foundation/strings.h"
#include "platform/runtime/runtime.h"
#include "platform/uikit/drawing/geometry.h"

namespace ui {

// The key of a font in text attributes. The platform reads it as the font
// attribute of an attributed string (the same key as NSFontAttributeName).
inline constexpr const char* UITextAttributeFont = ns::NSFontAttributeName;

// The font an attributed string is drawn with where it has none.
inline constexpr double kDefaultStringFontSize = 12;

// A string with text attributes over its whole length
// (-[NSAttributedString initWithString:attributes:]): a font and a colour,
// either of which may be nil (then not set).
ns::AttributedString attributedString(std::string text, rt::id font, rt::id foregroundColour);

// -[NSAttributedString drawInRect:]: the text from the rectangle's top left,
// each run in its font (kDefaultStringFontSize regular without one) and
// foreground colour (black without one), wrapped at spaces to the rectangle's
// width, lines broken at "\n", clipped to the rectangle. Draws into the
// current UIKit graphics context; nothing without one, for an empty string,
// or for a rectangle without area (zero or negative width or height) or with
// a coordinate that is not a finite number.
void drawInRect(const ns::AttributedString& s, cg::CGRect rect);
// -[NSAttributedString drawAtPoint:]: the text with the top left of its first
// line at point, on one line for each "\n"-separated part, not wrapped or clipped.
void drawAtPoint(const ns::AttributedString& s, cg::CGPoint point);

// What drawInRect: and drawAtPoint: were asked to draw, in any process, while
// a log is open (the latest log opened; empty strings and unusable rectangles
// included), for
// tests and tools that check the text a view draws, not only its pixels.
struct DrawnString {
    ns::AttributedString string;
    cg::CGRect rect;  // drawAtPoint: the point, with no size
    bool atPoint = false;
};
class StringDrawingLog {
public:
    StringDrawingLog();
    ~StringDrawingLog();
    StringDrawingLog(const StringDrawingLog&) = delete;
    StringDrawingLog& operator=(const StringDrawingLog&) = delete;
    const std::vector<DrawnString>& drawn() const { return drawn_; }
    void clear() { drawn_.clear(); }

private:
    friend void record(DrawnString d);
    std::vector<DrawnString> drawn_;
    StringDrawingLog* previous_;
};

}  // namespace ui
