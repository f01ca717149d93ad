// Drawing helpers for the apps' own views: content a view draws in its
// drawRect:, buttons shown through their image view and title label, and
// wrapped paragraphs of text.
#pragma once

#include <string>
#include <string_view>

#include "platform/runtime/runtime.h"
#include "tools/engine/render/renderer.h"

namespace render::apps {

// The view's drawRect: run as the platform runs it when the view is shown: into
// a UIKit image context of the view's size, whose picture is then painted.
void displayDrawRect(Painter& p, rt::id view, const cg::CGRect& bounds);

// A button as its parts show it: its background image, the image its image
// view holds and its title label's text in the label's text colour, centred
// together.
void drawButtonFromParts(Painter& p, rt::id button, const cg::CGRect& bounds);

// Text broken into lines at spaces to fit rect's width, from its top; answers
// the height used.
double paragraph(Painter& p, std::string_view text, const cg::CGRect& rect, const RGBA& colour, const TextStyle& style,
                 double lineHeight);

}  // namespace render::apps
