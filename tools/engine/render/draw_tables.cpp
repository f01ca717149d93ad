// Drawers of tables: the separators between cells, the grouped cell
// background, the empty rows of a plain table, the section index and the
// picker's selection band.
//
// Backgrounds (the table's, the wrapper's, the cell's, the header's) are the
// views' background colours and so are painted by the walk; labels are
// labels. What is left is what the platform draws itself:
//  - a cell's separator, along its bottom in the table's separatorColor. It is
//    drawn by the cell's content view, the frontmost part of the cell, so that
//    a background view does not cover it. A cell whose background view is a
//    UIGroupTableViewCellBackground leaves it to that view, which draws its own
//    in its _separatorColor over its _fillColor.
//  - the separators of a plain table's empty rows below its last cell.
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/runtime/nsobject.h"
#include "platform/uikit/tables/tables.h"
#include "platform/uikit/views/view.h"
#include "tools/engine/render/draw_kit.h"
#include "tools/engine/render/drawers.h"
#include "tools/engine/render/renderer.h"

namespace render {

namespace {

using namespace kit;

void separator(Painter& p, const cg::CGRect& bounds, rt::id colour) {
    if (std::optional<RGBA> c = rgbaOf(colour))
        hairline(p, kSeparatorInset, bounds.size.width, bounds.size.height - kHairlineWidth, *c);
}

// --- table -----------------------------------------------------------------------

// A plain table shows separators for the rows it would have below its cells.
void drawTable(Painter& p, rt::id table, const cg::CGRect& bounds) {
    if (msg::style(table) != ui::UITableViewStylePlain) return;
    std::optional<RGBA> colour = rgbaOf(msg::separatorColor(table).get());
    if (!colour) return;
    rt::Class cellClass = classNamed(table, "UITableViewCell");
    double bottom = 0;
    for (const rt::Id& sub : msg::subviews(table)) {
        if (!isKind(sub, "UITableViewWrapperView")) continue;
        const cg::CGRect wrapper = msg::frame(sub);
        for (const rt::Id& cell : msg::subviews(sub)) {
            if (!msg::isKindOfClass(cell, cellClass) || msg::isHidden(cell)) continue;
            const cg::CGRect f = msg::frame(cell);
            bottom = std::max(bottom, wrapper.origin.y + f.origin.y + f.size.height);
        }
    }
    if (!std::isfinite(bottom)) return;
    const double rowHeight = msg::rowHeight(table);
    if (!(rowHeight > 0)) return;
    for (double y = bottom + rowHeight; y <= bounds.size.height; y += rowHeight)
        hairline(p, kSeparatorInset, bounds.size.width, y - kHairlineWidth, *colour);
}

// --- cells -------------------------------------------------------------------------

void drawCellContentView(Painter& p, rt::id view, const cg::CGRect& bounds) {
    rt::Id cell = ancestorOfKind(view, "UITableViewCell");
    if (!cell) return;
    if (isKind(msg::backgroundView(cell), "UIGroupTableViewCellBackground")) return;
    rt::Id table = ancestorOfKind(cell, "UITableView");
    if (!table) return;
    separator(p, bounds, msg::separatorColor(table).get());
}

void drawGroupedCellBackground(Painter& p, rt::id view, const cg::CGRect& bounds) {
    p.fill(bounds, msg::_fillColor(view).get());
    separator(p, bounds, msg::_separatorColor(view).get());
}

// --- section index -------------------------------------------------------------------

// The letters over the index background, in the index colour. Without colours
// of its own the index shows its table's section index colours, and the tint.
void drawTableIndex(Painter& p, rt::id view, const cg::CGRect& bounds) {
    rt::Id table = ancestorOfKind(view, "UITableView");
    rt::Id background = msg::indexBackgroundColor(view);
    if (!background) background = msg::sectionIndexBackgroundColor(table);
    p.fill(bounds, background.get());
    rt::Id colour = msg::indexColor(view);
    if (!colour) colour = msg::sectionIndexColor(table);
    if (!colour) colour = msg::tintColor(view);
    static constexpr const char* kLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ#";
    const int fits = static_cast<int>(std::floor((bounds.size.height - 8) / 12));
    const int count = std::clamp(fits, 0, 27);
    if (count <= 0) return;
    const double step = (bounds.size.height - 8) / count;
    for (int i = 0; i < count; ++i) {
        // With fewer places than letters, letters are skipped evenly.
        const int letter = count == 27 ? i : (i * 27) / count;
        p.text(std::string(1, kLetters[letter]), cg::CGRectMake(0, 4 + i * step, bounds.size.width, step), colour.get(),
               TextStyle{10, true, TextStyle::Align::Centre});
    }
}

// --- picker ------------------------------------------------------------------------------

// The selection band across the middle, between two hairlines.
void drawPicker(Painter& p, rt::id, const cg::CGRect& bounds) {
    const double band = 34;
    if (bounds.size.height < band) return;
    const double top = (bounds.size.height - band) / 2;
    hairline(p, 0, bounds.size.width, top, kSeparatorGrey);
    hairline(p, 0, bounds.size.width, top + band - kHairlineWidth, kSeparatorGrey);
}

}  // namespace

std::vector<DrawerRow> tableDrawers() {
    return {
        {"UITableView", &drawTable},
        {"UITableViewCellContentView", &drawCellContentView},
        {"UIGroupTableViewCellBackground", &drawGroupedCellBackground},
        {"UITableViewIndex", &drawTableIndex},
        {"UIPickerView", &drawPicker},
    };
}

}  // namespace render
