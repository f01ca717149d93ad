/*
 * Splits text at spaces into coloured words and places them greedily, left to right and whole, so
 * a word wider than the rectangle takes a line to itself.
 */
#include "tools/engine/render/wrapped_text.h"

#include <algorithm>
#include <cmath>

namespace render {

std::vector<Word> splitWords(std::string_view text, const std::function<rt::Id(std::string_view word)>& colourOf) {
    std::vector<Word> words;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && text[i] == ' ') ++i;
        std::size_t end = text.find(' ', i);
        if (end == std::string_view::npos) end = text.size();
        if (end > i) {
            const std::string_view w = text.substr(i, end - i);
            words.push_back(Word{std::string(w), colourOf(w)});
        }
        i = end;
    }
    return words;
}

double drawWrapped(Painter& p, const std::vector<Word>& words, const cg::CGRect& rect, double size, int maxLines) {
    const double lineHeight = std::round(size * 1.3);
    // At size 10 a line is 13 high, so a height of 40 fits 3 lines; a height of 5 still gets 1.
    const int fit = std::max(1, static_cast<int>(rect.size.height / lineHeight));
    const int lines = maxLines > 0 ? std::min(maxLines, fit) : fit;
    double x = 0, y = 0;
    int line = 0;
    for (const Word& w : words) {
        TextStyle style{size, w.bold, TextStyle::Align::Left};
        const double width = p.textWidth(w.text, style);
        const double space = p.textWidth(" ", style);
        // Without the x > 0 test, a too wide word would also wrap from an empty line and leave it
        // blank.
        if (x > 0 && x + width > rect.size.width) {
            // Stopping before y moves keeps the answered height to the lines drawn.
            if (++line >= lines) break;
            x = 0;
            y += lineHeight;
        }
        p.text(w.text, cg::CGRectMake(rect.origin.x + x, rect.origin.y + y, rect.size.width - x, lineHeight),
               w.colour.get(), style);
        x += width + space;
    }
    return words.empty() ? 0 : y + lineHeight;
}

}  // namespace render
