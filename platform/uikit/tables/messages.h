// The messages of tables: UITableView, its index and cell backgrounds, cells
// and headers, the data source and delegate, NSIndexPath, and the address
// book's style provider.
#pragma once

#include "platform/foundation/strings.h"
#include "platform/runtime/runtime.h"
#include "platform/uikit/drawing/geometry.h"

namespace msg {
using rt::Id;
using rt::id;
using rt::Message;

// UITableView (style is the backdrop view's message, platform/uikit/views/messages.h)
inline const Message<Id(cg::CGRect, long)> initWithFrame_style{"initWithFrame:style:"};
inline const Message<Id()> separatorColor{"separatorColor"};
inline const Message<void(id)> setSeparatorColor{"setSeparatorColor:"};
inline const Message<Id()> sectionIndexColor{"sectionIndexColor"};
inline const Message<void(id)> setSectionIndexColor{"setSectionIndexColor:"};
inline const Message<void(id)> _setSectionIndexColor{"_setSectionIndexColor:"};
inline const Message<Id()> sectionIndexBackgroundColor{"sectionIndexBackgroundColor"};
inline const Message<void(id)> setSectionIndexBackgroundColor{"setSectionIndexBackgroundColor:"};
inline const Message<Id()> tableHeaderBackgroundColor{"tableHeaderBackgroundColor"};
inline const Message<void(id)> setTableHeaderBackgroundColor{"setTableHeaderBackgroundColor:"};
inline const Message<double()> rowHeight{"rowHeight"};
inline const Message<void(double)> setRowHeight{"setRowHeight:"};

// UITableViewIndex
inline const Message<Id()> indexColor{"indexColor"};
inline const Message<void(id)> setIndexColor{"setIndexColor:"};
inline const Message<Id()> indexBackgroundColor{"indexBackgroundColor"};
inline const Message<void(id)> setIndexBackgroundColor{"setIndexBackgroundColor:"};

// UIGroupTableViewCellBackground
inline const Message<Id()> _fillColor{"_fillColor"};
inline const Message<Id()> _separatorColor{"_separatorColor"};

// Cells and headers (textLabel, detailTextLabel, contentView, backgroundView and
// reuseIdentifier are shared; imageView is shared with the button)
inline const Message<Id(long, ns::Str)> initWithStyle_reuseIdentifier{"initWithStyle:reuseIdentifier:"};
inline const Message<Id(ns::Str)> initWithReuseIdentifier{"initWithReuseIdentifier:"};
inline const Message<ns::Str()> reuseIdentifier{"reuseIdentifier"};
inline const Message<Id()> textLabel{"textLabel"};
inline const Message<Id()> detailTextLabel{"detailTextLabel"};
inline const Message<Id()> contentView{"contentView"};
inline const Message<Id()> backgroundView{"backgroundView"};
inline const Message<void(id)> setBackgroundView{"setBackgroundView:"};
inline const Message<Id()> selectionTintColor{"selectionTintColor"};
inline const Message<void(id)> setSelectionTintColor{"setSelectionTintColor:"};

// Cell accessories and selection (setSelected: is shared with the controls)
inline const Message<Id()> accessoryView{"accessoryView"};
inline const Message<void(id)> setAccessoryView{"setAccessoryView:"};
inline const Message<long()> accessoryType{"accessoryType"};
inline const Message<void(long)> setAccessoryType{"setAccessoryType:"};
inline const Message<void(ns::Str)> setReuseIdentifier{"setReuseIdentifier:"};  // private

// The table's data source and delegate (delegate and setDelegate: are shared
// with the text view, platform/uikit/views/messages.h), and the messages it sends
// them. Index paths are NSIndexPaths (below).
inline const Message<Id()> dataSource{"dataSource"};
inline const Message<void(id)> setDataSource{"setDataSource:"};
inline const Message<void()> reloadData{"reloadData"};
inline const Message<bool()> isEditing{"isEditing"};
inline const Message<void(bool)> setEditing{"setEditing:"};
inline const Message<void(id, bool)> deselectRowAtIndexPath_animated{"deselectRowAtIndexPath:animated:"};
inline const Message<Id(id)> cellForRowAtIndexPath{"cellForRowAtIndexPath:"};
inline const Message<long(id)> numberOfSectionsInTableView{"numberOfSectionsInTableView:"};
inline const Message<long(id, long)> tableView_numberOfRowsInSection{"tableView:numberOfRowsInSection:"};
inline const Message<Id(id, id)> tableView_cellForRowAtIndexPath{"tableView:cellForRowAtIndexPath:"};
inline const Message<ns::Str(id, long)> tableView_titleForHeaderInSection{"tableView:titleForHeaderInSection:"};
inline const Message<void(id, id)> tableView_didSelectRowAtIndexPath{"tableView:didSelectRowAtIndexPath:"};
inline const Message<double(id, id)> tableView_heightForRowAtIndexPath{"tableView:heightForRowAtIndexPath:"};
inline const Message<long(id, id)> tableView_editingStyleForRowAtIndexPath{"tableView:editingStyleForRowAtIndexPath:"};

// ABStyleProvider
inline const Message<Id()> membersBackgroundColor{"membersBackgroundColor"};
inline const Message<Id()> memberNameTextColor{"memberNameTextColor"};

// NSIndexPath, UIKit's row and section pair (indexPathForRow:inSection: is a
// class method)
inline const Message<Id(long, long)> indexPathForRow_inSection{"indexPathForRow:inSection:"};
inline const Message<long()> row{"row"};
inline const Message<long()> section{"section"};

// Table delegate message, answered by _UIModalItemActionSheetContentView:
// (table, cell, index path).
inline const Message<void(id, id, id)> tableView_willDisplayCell_forRowAtIndexPath{
    "tableView:willDisplayCell:forRowAtIndexPath:"};

}  // namespace msg
