// The platform's modal items: UIActionSheet, the content views shared by alerts
// and action sheets (_UIModalItemContentView and its alert and action-sheet
// kinds), the alert's buttons, background and text-field backgrounds, the share
// sheet's UIActivityGroupListViewController, and a minimal NSIndexPath.
//
// Everything the platform does to these views is an ordinary send, so replaced
// methods take part as on the device. In particular the content view reads its
// labels and fields through its own accessors whenever it lays out, and the
// action sheet's table tells its delegate, the content view, about each row
// with tableView:willDisplayCell:forRowAtIndexPath: just before showing it.
//
// An alert's parts all sit inside its background view, so that a label of an
// alert has the _UIModalItemAlertBackgroundView among its nearest ancestors:
//
//   _UIModalItemAlertContentView
//     _UIModalItemAlertBackgroundView          (the gradient image)
//       title, subtitle and message UILabels
//       _UIModalItemTextFiledBGView, UITextField (per field)
//       UIAlertButtons, the two-button separator (ivar _2ButtonsSeparators)
//
// An action sheet holds its content view, which holds its blur (ivar
// _effectView, a _UIBackdropView), its title label and its button table, a
// UITableView with one _UIModalItemTableViewCell (a UITableViewCell) per
// button, the button's title in the cell's textLabel.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/strings.h"
#include "platform/runtime/runtime.h"
#include "platform/uikit/drawing/geometry.h"
#include "platform/uikit/views/view.h"
#include "platform/uikit/views/view_controller.h"

namespace ui {

struct NSIndexPathStorage : rt::Object {
    long section = 0;
    long row = 0;
};

struct UIModalItemContentStorage : UIViewStorage {
    rt::Id titleLabel;
    rt::Id subtitleLabel;
    rt::Id messageLabel;
    rt::Id loginTextField;
    rt::Id passwordTextField;
};

struct UIModalItemAlertContentStorage : UIModalItemContentStorage {
    rt::Id backgroundView;  // a _UIModalItemAlertBackgroundView, the first subview
    std::vector<rt::Id> fieldBackgrounds;  // _UIModalItemTextFiledBGViews
    std::vector<rt::Id> buttons;           // UIAlertButtons
};

struct UIModalItemActionSheetContentStorage : UIModalItemContentStorage {
    rt::Id buttonTable;  // a UITableView holding the rows' cells
    std::vector<std::string> buttonTitles;
    std::vector<rt::Id> cells;  // one per title, made when first shown
};

struct UIActionSheetStorage : UIViewStorage {
    ns::Str title;
    std::vector<std::string> buttonTitles;
    rt::Id contentView;  // a _UIModalItemActionSheetContentView, once shown
};

struct UIActivityGroupListStorage : UIViewControllerStorage {
    rt::Id backdropView;  // a _UIBackdropView, made with the view
};

}  // namespace ui

namespace msg {
using rt::Id;
using rt::id;
using rt::Message;

// NSIndexPath (indexPathForRow:inSection: is a class method)
inline const Message<Id(long, long)> indexPathForRow_inSection{"indexPathForRow:inSection:"};
inline const Message<long()> row{"row"};
inline const Message<long()> section{"section"};

// UIActionSheet (title: platform/uikit/bars/bars.h) and the content views
inline const Message<void(ns::Str)> setTitle{"setTitle:"};
inline const Message<long(ns::Str)> addButtonWithTitle{"addButtonWithTitle:"};
inline const Message<long()> numberOfButtons{"numberOfButtons"};
inline const Message<ns::Str(long)> buttonTitleAtIndex{"buttonTitleAtIndex:"};
inline const Message<void(id)> showInView{"showInView:"};

// _UIModalItemContentView (titleLabel: platform/uikit/controls/controls.h)
inline const Message<Id()> messageLabel{"messageLabel"};
inline const Message<void(id)> setMessageLabel{"setMessageLabel:"};
inline const Message<Id()> subtitleLabel{"subtitleLabel"};
inline const Message<void(id)> setSubtitleLabel{"setSubtitleLabel:"};
inline const Message<void(id)> setTitleLabel{"setTitleLabel:"};
inline const Message<Id()> passwordTextField{"passwordTextField"};
inline const Message<void(id)> setPasswordTextField{"setPasswordTextField:"};
inline const Message<Id()> loginTextField{"loginTextField"};
inline const Message<void(id)> setLoginTextField{"setLoginTextField:"};

// Table delegate message, answered by _UIModalItemActionSheetContentView:
// (table, cell, index path).
inline const Message<void(id, id, id)> tableView_willDisplayCell_forRowAtIndexPath{
    "tableView:willDisplayCell:forRowAtIndexPath:"};

// _UIModalItemAlertBackgroundView: the background image for a size, a radial
// gradient from the inner colour at the centre to the outer colour at the corners.
inline const Message<Id(cg::CGSize, id, id)> _gradientImageForBoundsSize_withInnerColor_outerColor{
    "_gradientImageForBoundsSize:withInnerColor:outerColor:"};

// UIActivityGroupListViewController (and other owners of a blurred backdrop)
inline const Message<Id()> backdropView{"backdropView"};
}  // namespace msg

namespace ui {

// Registers NSIndexPath and the modal item classes.
void registerModalClasses(rt::Runtime& rt);

// What an alert shows, for makeAlertContentView.
struct AlertContent {
    ns::Str title;
    ns::Str subtitle;
    ns::Str message;
    bool loginField = false;
    bool passwordField = false;
    std::vector<std::string> buttons;
};

// Builds the content view of an alert in the current process as the platform
// does when it shows one: the labels and fields are made, handed to the content
// view through its setters and placed in the background view through its
// getters; the buttons are added with addButtonWithTitle:. The view is not laid
// out yet.
rt::Id makeAlertContentView(const AlertContent& content);

// The parts of an alert content view and of an action sheet, read from storage
// without sending anything (so no replaced accessor runs), for tests and tools.
struct AlertParts {
    rt::Id background;
    rt::Id titleLabel, subtitleLabel, messageLabel;
    rt::Id loginTextField, passwordTextField;
    std::vector<rt::Id> fieldBackgrounds;
    std::vector<rt::Id> buttons;
    rt::Id separator;  // the two-button separator, when there are two buttons
};
AlertParts alertParts(rt::id alertContentView);

struct ActionSheetParts {
    rt::Id contentView;
    rt::Id effectView;
    rt::Id titleLabel;
    std::vector<rt::Id> cells;
};
ActionSheetParts actionSheetParts(rt::id actionSheet);

// The text a row of an action sheet shows (its textLabel's, read from storage).
ns::Str cellTitle(rt::id cell);

}  // namespace ui
