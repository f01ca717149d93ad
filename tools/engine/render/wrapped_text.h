// Paragraphs of words in colours of their own, wrapped to a width, for the
// drawers of apps' text views (captions, tweets, message summaries).
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "tools/engine/render/renderer.h"

namespace render {

struct Word {
    std::string text;
    rt::Id colour;
    bool bold = false;
};

// The words of text (split at spaces), each coloured by colourOf.
std::vector<Word> splitWords(std::string_view text, const std::function<rt::Id(std::string_view word)>& colourOf);

// Draws the words from the top left of rect, wrapping at its width, at most
// maxLines lines (0: as many as fit). Answers the height used.
double drawWrapped(Painter& p, const std::vector<Word>& words, const cg::CGRect& rect, double size, int maxLines = 0);

}  // namespace render
