// Contrast as it is drawn: the lines of text and the tinted controls a drawing
// recorded, measured on the pixels of the finished picture (what lies around
// the glyphs after every view, translucent layer and blur is composited), and
// the verdict of a drawing with the tweak against one without it.
//
// A text needs 4.5:1 (WCAG 2.x, 1.4.3), or 3:1 when it is large: at least
// 18 points, or 14 points and bold. A control the tweak tints needs 3:1
// against what lies next to it (WCAG 2.x, 1.4.11).
#pragma once

#include <cairo.h>

#include <optional>
#include <string>
#include <vector>

#include "colour/components.h"

namespace palette {

using colour::RGBA;

// A line of text as the renderer drew it.
struct DrawnText {
    std::string text;
    double x = 0, y = 0, width = 0, height = 0;  // the line's rectangle, pixels of the target image
    RGBA colour;                                 // as handed to the drawing, alpha included
    RGBA background;  // opaque: what most of the rectangle showed just before; (0, 0, 0, 0) inside a group
    double size = 17;  // points
    bool bold = false;
    // The glyphs' coverage as drawn (every clip applied), 0..255, over the box
    // inkX, inkY, inkWidth, inkHeight in pixels of the final image. Empty when
    // nothing of the line shows.
    int inkX = 0, inkY = 0, inkWidth = 0, inkHeight = 0;
    std::vector<unsigned char> coverage;  // inkWidth * inkHeight, row by row
};

// A control the tweak tints, drawn as a shape of one colour (a switch's
// on-track, a slider's filled track, a selected segment, a message balloon).
struct DrawnShape {
    std::string what;
    double x = 0, y = 0, width = 0, height = 0;  // pixels of the final image
    RGBA colour;  // alpha 0: the shape's own pixels tell (an image)
};

inline constexpr double kTextRequired = 4.5;       // WCAG 1.4.3
inline constexpr double kLargeTextRequired = 3.0;  // WCAG 1.4.3, large text
inline constexpr double kControlRequired = 3.0;    // WCAG 1.4.11

// Large text: at least 18 points, or at least 14 points and bold.
bool isLargeText(double points, bool bold);
// 3 for large text, else 4.5.
double requiredFor(double points, bool bold);

struct PixelBox {
    double x = 0, y = 0, width = 0, height = 0;
};

// A text measured on the finished picture.
struct MeasuredText {
    std::string text;
    double size = 0;
    bool bold = false;
    PixelBox rect;          // the glyphs' box, pixels
    RGBA foreground;        // as it shows: the pixels the glyphs cover whole (opaque)
    RGBA background;        // as it shows around the glyphs (opaque)
    double ratio = 1, required = kTextRequired;
    bool fails() const { return ratio < required; }
};

// A tinted control measured on the finished picture: its colour against the
// pixels just outside it.
struct MeasuredShape {
    std::string what;
    PixelBox rect;
    RGBA foreground, background;
    double ratio = 1, required = kControlRequired;
    bool fails() const { return ratio < required; }
};

// The background around a text is the pixels within a margin of two pixels
// of the glyphs and not touching them. Its ratio is the one that nine tenths
// of those pixels reach (the tenth with the lowest contrast decides, so that a
// text over a blur or a picture is judged where it is hardest to read, while a
// hairline separator near it is not).
inline constexpr double kBackgroundQuantile = 0.1;

// Every recorded text that shows in finished (ARGB32, the drawing's target),
// measured. Texts of which nothing shows are left out.
std::vector<MeasuredText> measureTexts(const std::vector<DrawnText>& texts, cairo_surface_t* finished);
std::vector<MeasuredShape> measureShapes(const std::vector<DrawnShape>& shapes, cairo_surface_t* finished);

// A failure the platform has too is the tweak's when the tweak makes it
// worse: its ratio below this share of the ratio without the tweak.
inline constexpr double kWorseBy = 0.95;

// One failing text of a drawing with the tweak.
struct TextFinding {
    MeasuredText text;
    // It passes without the tweak, is not drawn there, or the tweak makes
    // its contrast worse (kWorseBy).
    bool causedByTweak = false;
    std::optional<double> ratioWithout;  // the same text without the tweak
};
struct ShapeFinding {
    MeasuredShape shape;
    bool causedByTweak = false;
    std::optional<double> ratioWithout;
};

struct Verdict {
    int texts = 0, shapes = 0;          // measured with the tweak
    std::vector<TextFinding> failing;   // texts below what they require, in drawing order
    std::vector<ShapeFinding> failingShapes;
    std::vector<MeasuredShape> shapesShown;  // every tinted control measured with the tweak
    // Failures the tweak causes (they decide exit statuses), and those the
    // platform has the same way without it (information).
    int caused() const;
    int platform() const;
};

// The verdict on a drawing with the tweak, against the same screen without
// it. A text without the tweak is the same text when it has the same string,
// and, of several, the one whose box overlaps most (else the nearest).
Verdict compare(const std::vector<MeasuredText>& without, const std::vector<MeasuredText>& with,
                const std::vector<MeasuredShape>& shapesWithout = {}, const std::vector<MeasuredShape>& shapesWith = {});

}  // namespace palette
