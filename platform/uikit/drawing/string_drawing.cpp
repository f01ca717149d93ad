/*
 * Draws attributed strings into the current image context in three steps: the text is cut into
 * tokens of one style each, the tokens are placed on lines with cairo's own measurements, and the
 * lines are painted from the top down. Both entry points share these steps and differ only in
 * clipping and wrap width. Each call is also noted in the newest open log, before any check that
 * may end it without drawing.
 */
#include "platform/uikit/drawing/string_drawing.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/foundation/strings.h"
#include "platform/uikit/drawing/cgcontext.h"
#include "platform/uikit/drawing/uicolor.h"
#include "platform/uikit/text/messages.h"

namespace ui {

namespace {

constexpr const char* kFontFamily = "DejaVu Sans";
constexpr double kLineSpacing = 1.2;  // line height over font size

// The defaults are what text without attributes gets: regular weight, opaque black.
struct Style {
    double size = kDefaultStringFontSize;
    bool bold = false;
    double rgba[4] = {0, 0, 0, 1};
};

// A piece of text in one style; "\n" stands alone.
struct Token {
    std::string text;
    Style style;
    // A newline token has empty text but keeps its style, which gives a blank line its height.
    bool newline = false;
};

bool finite(const cg::CGRect& r) {
    return std::isfinite(r.origin.x) && std::isfinite(r.origin.y) && std::isfinite(r.size.width) &&
           std::isfinite(r.size.height);
}


// Resolves font and colour at one byte of the text. An attribute that is missing, or a font size
// that is zero, negative or not finite, leaves the default in place.
Style styleAt(const ns::AttributedString& s, std::size_t index) {
    Style st;
    if (rt::Id font = s.objectAttribute(ns::NSFontAttributeName, index)) {
        const double size = msg::pointSize(font);
        if (std::isfinite(size) && size > 0) st.size = size;
        const std::string name = msg::fontName(font).value_or("");
        // The weight is read from the font's name, and Medium counts as bold because selectFont
        // knows only two weights.
        st.bold = name.find("Bold") != std::string::npos || name.find("Medium") != std::string::npos;
    }
    if (rt::Id colour = s.objectAttribute(ns::NSForegroundColorAttributeName, index)) {
        // The zeros matter: a pattern colour answers false and writes nothing, so its text comes
        // out fully transparent.
        double r = 0, g = 0, b = 0, a = 0;
        msg::getRed_green_blue_alpha(colour, &r, &g, &b, &a);
        const double v[4] = {r, g, b, a};
        // The finite test comes first because std::clamp would let a NaN through. An infinite
        // component also becomes 0, not 1.
        for (int k = 0; k < 4; ++k) st.rgba[k] = std::isfinite(v[k]) ? std::clamp(v[k], 0.0, 1.0) : 0.0;
    }
    return st;
}

// The text cut where the font or colour changes and after each run of spaces,
// with every "\n" a token of its own.
std::vector<Token> tokenize(const ns::AttributedString& s) {
    const std::string& text = s.string();
    // Collects byte offsets, then turns each pair of neighbours into a token. "ab  cd\n" gives 0,
    // 4, 6, 7 and so "ab  ", "cd" and the newline. Empty text leaves a single cut and no tokens.
    std::vector<std::size_t> cuts{0, text.size()};
    for (const auto& run : s.runs()) {
        if (run.name != ns::NSFontAttributeName && run.name != ns::NSForegroundColorAttributeName) continue;
        cuts.push_back(std::min(run.range.location, text.size()));
        cuts.push_back(std::min(run.range.location + run.range.length, text.size()));
    }
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n') {
            cuts.push_back(i);
            cuts.push_back(i + 1);
        } else if (text[i] == ' ' && i + 1 < text.size() && text[i + 1] != ' ') {
            // Cuts only after the last space of a run, so spaces stay at the end of the word
            // before them, where advance can trim them.
            cuts.push_back(i + 1);
        }
    }
    std::sort(cuts.begin(), cuts.end());
    // Duplicates have to go, or they would make empty tokens.
    cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());
    std::vector<Token> tokens;
    for (std::size_t k = 0; k + 1 < cuts.size(); ++k) {
        const std::size_t a = cuts[k], b = cuts[k + 1];
        // No cut lies inside the piece, so the style at its first byte holds for all of it. An
        // attribute range may split a multi-byte character, and invalid UTF-8 would put the cairo
        // context into an error state, hence wellFormedUtf8.
        if (text.compare(a, b - a, "\n") == 0)
            tokens.push_back(Token{{}, styleAt(s, a), true});
        else
            tokens.push_back(Token{ns::wellFormedUtf8(std::string_view(text).substr(a, b - a)), styleAt(s, a), false});
    }
    return tokens;
}

// The font stays selected on the cairo context, so this must run before every measurement and
// every drawing of a token.
void selectFont(cairo_t* cr, const Style& st) {
    cairo_select_font_face(cr, kFontFamily, CAIRO_FONT_SLANT_NORMAL,
                           st.bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, st.size);
}

// The distance the pen moves over the token, in user space units. The trimmed form serves the wrap
// test, the full form the position of the next token.
double advance(cairo_t* cr, const Token& t, bool trimTrailingSpaces) {
    std::string text = t.text;
    if (trimTrailingSpaces)
        while (!text.empty() && text.back() == ' ') text.pop_back();
    if (text.empty()) return 0;
    selectFont(cr, t.style);
    cairo_text_extents_t te;
    cairo_text_extents(cr, text.c_str(), &te);
    return te.x_advance;
}

// Points into the caller's token vector, which must outlive the lines and must not be resized
// meanwhile. x counts from the line's left edge.
struct Placed {
    const Token* token;
    double x;
};
struct Line {
    std::vector<Placed> parts;
    double height = 0;
    double ascent = 0;
};

// Lines of placed tokens; wrapWidth <= 0 wraps nothing.
std::vector<Line> layout(cairo_t* cr, const std::vector<Token>& tokens, double wrapWidth) {
    std::vector<Line> lines(1);
    double x = 0;
    // A line takes the largest height and ascent of its tokens: sizes 12 and 20 together give a
    // height of 24.
    auto measure = [&](Line& line, const Style& st) {
        selectFont(cr, st);
        cairo_font_extents_t fe;
        cairo_font_extents(cr, &fe);
        line.height = std::max(line.height, st.size * kLineSpacing);
        line.ascent = std::max(line.ascent, fe.ascent);
    };
    for (const Token& t : tokens) {
        if (t.newline) {
            measure(lines.back(), t.style);
            lines.emplace_back();
            x = 0;
            continue;
        }
        // Trailing spaces may hang over the edge: at x 70 and width 100, a word of 28 plus a space
        // of 4 still fits. The x > 0 test keeps a token wider than the whole width on its line
        // instead of leaving an empty line before it.
        if (wrapWidth > 0 && x > 0 && x + advance(cr, t, true) > wrapWidth) {
            lines.emplace_back();
            x = 0;
        }
        lines.back().parts.push_back(Placed{&t, x});
        measure(lines.back(), t.style);
        x += advance(cr, t, false);
    }
    return lines;
}

void drawLines(cairo_t* cr, const std::vector<Token>& tokens, cg::CGPoint origin, double wrapWidth) {
    double top = origin.y;
    for (const Line& line : layout(cr, tokens, wrapWidth)) {
        for (const Placed& p : line.parts) {
            const Style& st = p.token->style;
            selectFont(cr, st);
            cairo_set_source_rgba(cr, st.rgba[0], st.rgba[1], st.rgba[2], st.rgba[3]);
            // cairo places text by its baseline, so the ascent is added to the line's top. Sharing
            // one ascent aligns tokens of different sizes.
            cairo_move_to(cr, origin.x + p.x, top + line.ascent);
            cairo_show_text(cr, p.token->text.c_str());
            cairo_new_path(cr);
        }
        top += line.height;
    }
}

// The newest open log, the head of a chain linked through previous_; null while none is open.
StringDrawingLog* g_log = nullptr;

}  // namespace

StringDrawingLog::StringDrawingLog() : previous_(g_log) { g_log = this; }
// Puts back the log that was open before, so logs must be destroyed in the reverse order of their
// creation.
StringDrawingLog::~StringDrawingLog() { g_log = previous_; }

void record(DrawnString d) {
    if (g_log) g_log->drawn_.push_back(std::move(d));
}

ns::AttributedString attributedString(std::string text, rt::id font, rt::id foregroundColour) {
    ns::AttributedString s(std::move(text));
    const ns::NSRange all{0, s.length()};
    if (font) s.addAttribute(UITextAttributeFont, rt::Id(font), all);
    if (foregroundColour) s.addAttribute(ns::NSForegroundColorAttributeName, rt::Id(foregroundColour), all);
    return s;
}

void drawInRect(const ns::AttributedString& s, cg::CGRect rect) {
    record(DrawnString{s, rect, false});
    if (s.length() == 0 || !finite(rect) || !(rect.size.width > 0) || !(rect.size.height > 0)) return;
    const std::vector<Token> tokens = tokenize(s);
    cg::CGContextDrawWithCairo(cg::UIGraphicsGetCurrentContext(), [&](cairo_t* cr) {
        // Layout does not stop at the bottom edge and lets an overlong word run past the right
        // one; the clip cuts both off.
        cairo_rectangle(cr, rect.origin.x, rect.origin.y, rect.size.width, rect.size.height);
        cairo_clip(cr);
        drawLines(cr, tokens, rect.origin, rect.size.width);
    });
}

void drawAtPoint(const ns::AttributedString& s, cg::CGPoint point) {
    record(DrawnString{s, cg::CGRect{point, {}}, true});
    if (s.length() == 0 || !std::isfinite(point.x) || !std::isfinite(point.y)) return;
    const std::vector<Token> tokens = tokenize(s);
    // Width 0 turns wrapping off, so only newlines start a new line.
    cg::CGContextDrawWithCairo(cg::UIGraphicsGetCurrentContext(),
                               [&](cairo_t* cr) { drawLines(cr, tokens, point, 0); });
}

}  // namespace ui
