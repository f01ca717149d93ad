// UITableView's data source and delegate, and the cell's accessory view,
// accessory type and selection. reloadData asks the data source for the
// sections, their header titles and their rows by ordinary sends and shows
// what it answers; nothing is dequeued or reused.
#include <string>

#include "platform/runtime/nsobject.h"
#include "platform/uikit/drawing/uicolor.h"
#include "platform/uikit/tables/tables.h"
#include "platform/uikit/text/label.h"

namespace ui {

namespace {

using rt::id;
using rt::Id;
using rt::SEL;

UITableViewStorage& table(id self) { return rt::as<UITableViewStorage>(self); }
UITableViewCellStorage& cell(id self) { return rt::as<UITableViewCellStorage>(self); }

// Sig is deduced from m alone, because Imp is a nested type; that is what lets a capture-less
// lambda convert to the function pointer. The cast then drops the type, and signatureOf describes
// it to the runtime from the same Sig, so the two cannot disagree.
template <class Sig>
void add(rt::Runtime& rt, const char* className, const rt::Message<Sig>& m, typename rt::Message<Sig>::Imp imp) {
    rt.addMethodRaw(rt.lookUpClass(className), m.sel(), reinterpret_cast<rt::VoidFn>(imp), rt::signatureOf<Sig>());
}

// Takes the section first, while the message takes the row first: indexPath(self, 2, 5) asks for
// row 5 of section 2. The object only serves to find the runtime.
Id indexPath(id anyObject, long section, long row) {
    return msg::indexPathForRow_inSection(rt::runtimeOf(anyObject).lookUpClass("NSIndexPath"), row, section);
}

bool answers(id object, const rt::Message<long(id)>& m) { return msg::respondsToSelector(object, m.sel()); }

// A section header showing title in the grouped style's small grey capitals
// (as given: the data source chooses the case); an untitled one is a gap.
Id makeSectionHeader(id self, const ns::Str& title) {
    Id header = msg::initWithReuseIdentifier(msg::alloc(rt::runtimeOf(self).lookUpClass("UITableViewHeaderFooterView")),
                                             std::nullopt);
    // A null title and an empty one both count as untitled, and then no label is ever made.
    const bool titled = title && !title->empty();
    // The height matters here, since the table's layout keeps a header's own height; the width is
    // set again on every layout.
    msg::setFrame(header, cg::CGRectMake(0, 0, msg::bounds(self).size.width, titled ? 48 : 30));
    if (titled) {
        Id label = msg::textLabel(header);
        msg::setText(label, title);
        msg::setFont(label, systemFont(13));
        msg::setTextColor(label, msg::colorWithRed_green_blue_alpha(ui::UIColorClass(self),
                                                                      109 / 255.0, 109 / 255.0, 114 / 255.0, 1.0));
    }
    return header;
}

// Empties the wrapper, then fills it section by section, header before rows, because the layout
// stacks the subviews in the order they were added.
void reloadData(id self, SEL) {
    UITableViewStorage& s = table(self);
    // Set before anything is asked, so a layout pass that comes during the load does not start a
    // second one.
    s.loaded = true;
    for (const Id& v : msg::subviews(s.wrapperView)) msg::removeFromSuperview(v);
    s.rows.clear();
    id source = s.dataSource;
    if (!source) return;
    // A source that does not answer the section count has one section.
    const long sections = answers(source, msg::numberOfSectionsInTableView) ? msg::numberOfSectionsInTableView(source, self) : 1;
    for (long section = 0; section < sections; ++section) {
        ns::Str title;
        if (msg::respondsToSelector(source, msg::tableView_titleForHeaderInSection.sel()))
            title = msg::tableView_titleForHeaderInSection(source, self, section);
        // A grouped table gets a header for every section, if only as a gap; a plain one gets it
        // just for a title that has text.
        if (s.style == UITableViewStyleGrouped || (title && !title->empty()))
            insertHeaderFooter(self, makeSectionHeader(self, title));
        const long count = msg::tableView_numberOfRowsInSection(source, self, section);
        std::vector<Id> cells;
        for (long row = 0; row < count; ++row) {
            Id c = msg::tableView_cellForRowAtIndexPath(source, self, indexPath(self, section, row));
            if (!c) continue;
            // The height is kept in the cell, where the table's layout reads it; an answer of zero
            // or less falls back to the table's row height.
            if (msg::respondsToSelector(s.delegate, msg::tableView_heightForRowAtIndexPath.sel()))
                if (auto* cs = rt::asOrNull<UITableViewCellStorage>(c.get()))
                    cs->rowHeight = msg::tableView_heightForRowAtIndexPath(s.delegate, self, indexPath(self, section, row));
            insertCell(self, c);
            cells.push_back(c);
        }
        // A section becomes visible to cellAt only once all its rows are loaded. One without rows
        // still adds an empty list, which keeps the section numbers aligned.
        table(self).rows.push_back(std::move(cells));
    }
    msg::setNeedsLayout(self);
}

// Null outside the loaded rows. The section is checked before it is used as an index, and the
// sizes are cast so that the comparisons are signed.
Id cellAt(id self, long section, long row) {
    const auto& rows = table(self).rows;
    if (section < 0 || row < 0 || section >= static_cast<long>(rows.size()) ||
        row >= static_cast<long>(rows[section].size()))
        return {};
    return rows[section][row];
}

Id cellForRowAtIndexPath(id self, SEL, id path) {
    if (!path) return {};
    return cellAt(self, msg::section(path), msg::row(path));
}

void setAccessoryView(id self, SEL, id view) {
    UITableViewCellStorage& s = cell(self);
    if (s.accessoryView.get() == view) return;
    // The old view is moved to a local handle, so it can still be taken out of the cell after the
    // field holds the new one.
    Id old = std::move(s.accessoryView);
    s.accessoryView = view;
    if (old) msg::removeFromSuperview(old);
    if (view) msg::addSubview(self, view);
    // The labels' width depends on the accessory's width, so the cell must be laid out again.
    msg::setNeedsLayout(self);
}

}  // namespace

// The classes must be registered already, since add finds them by name. Setting the data source
// only stores it: the rows are loaded at the first layout or by reloadData.
void addTableDataMethods(rt::Runtime& rt) {
    add(rt, "UITableView", msg::dataSource, [](id self, SEL) { return Id(table(self).dataSource); });
    add(rt, "UITableView", msg::setDataSource, [](id self, SEL, id s) { table(self).dataSource = s; });
    add(rt, "UITableView", msg::delegate, [](id self, SEL) { return Id(table(self).delegate); });
    add(rt, "UITableView", msg::setDelegate, [](id self, SEL, id d) { table(self).delegate = d; });
    add(rt, "UITableView", msg::reloadData, reloadData);
    add(rt, "UITableView", msg::isEditing, [](id self, SEL) { return table(self).editing; });
    add(rt, "UITableView", msg::setEditing, [](id self, SEL, bool e) { table(self).editing = e; });
    add(rt, "UITableView", msg::cellForRowAtIndexPath, cellForRowAtIndexPath);
    // The animated flag is ignored. The cell is found by a direct call, so a replaced
    // cellForRowAtIndexPath: is not asked.
    add(rt, "UITableView", msg::deselectRowAtIndexPath_animated,
        [](id self, SEL, id path, bool) { msg::setSelected(cellForRowAtIndexPath(self, nullptr, path), false); });

    add(rt, "UITableViewCell", msg::accessoryView, [](id self, SEL) { return cell(self).accessoryView; });
    add(rt, "UITableViewCell", msg::setAccessoryView, setAccessoryView);
    add(rt, "UITableViewCell", msg::accessoryType, [](id self, SEL) { return cell(self).accessoryType; });
    add(rt, "UITableViewCell", msg::setAccessoryType, [](id self, SEL, long t) { cell(self).accessoryType = t; });
    add(rt, "UITableViewCell", msg::isSelected, [](id self, SEL) { return cell(self).selected; });
    add(rt, "UITableViewCell", msg::setSelected, [](id self, SEL, bool on) { cell(self).selected = on; });
    add(rt, "UITableViewCell", msg::setReuseIdentifier,
        [](id self, SEL, ns::Str r) { cell(self).reuseIdentifier = std::move(r); });
}

// A copy, by section and then row, which a later reload does not change; empty when t is not a
// table.
std::vector<std::vector<rt::Id>> shownRows(rt::id t) {
    auto* s = rt::asOrNull<UITableViewStorage>(t);
    return s ? s->rows : std::vector<std::vector<rt::Id>>{};
}

// True when there is a cell at that place, even if the delegate does not answer the selection
// message; in that case the cell's selected state stays as it was.
bool tapRow(rt::id t, long section, long row) {
    auto* s = rt::asOrNull<UITableViewStorage>(t);
    if (!s || !cellAt(t, section, row)) return false;
    id delegate = s->delegate;
    if (msg::respondsToSelector(delegate, msg::tableView_didSelectRowAtIndexPath.sel())) {
        // Selected before the delegate is told, so a delegate that deselects the row in its answer
        // has the last word.
        msg::setSelected(cellAt(t, section, row), true);
        msg::tableView_didSelectRowAtIndexPath(delegate, t, indexPath(t, section, row));
    }
    return true;
}

}  // namespace ui
