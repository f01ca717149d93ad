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
#include "platform/uikit/modal/messages.h"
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
