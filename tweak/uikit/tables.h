// Table recolouring: table backgrounds, separators and section index, grouped
// cell backgrounds, section headers and footers, cells with their labels,
// selection tint and scroll-view buttons, the delete button, the address
// book's member list and contact header, and the date picker.
#pragma once

#include "platform/runtime/runtime.h"
#include "platform/uikit/drawing/geometry.h"
#include "tweak/core/hooks.h"

namespace tintara {

// Derived colours, in percent: the table background is primary shifted 15/5,
// separators primary shifted 40/10, section header and footer backgrounds
// primary darkened 20, the selection tint primary lightened 16.
inline constexpr double kTableBackgroundLighten = 15, kTableBackgroundDarken = 5;
inline constexpr double kSeparatorLighten = 40, kSeparatorDarken = 10;
inline constexpr double kHeaderBackgroundDarken = 20;
inline constexpr double kSelectionLighten = 16;

// UIGroupTableViewCellBackground
extern Replacement<rt::Id()> UIGroupTableViewCellBackground_fillColor;
extern Replacement<rt::Id()> UIGroupTableViewCellBackground_separatorColor;
extern Replacement<rt::Id()> UIGroupTableViewCellBackground_backgroundColor;
extern Replacement<void(rt::id)> UIGroupTableViewCellBackground_setBackgroundColor;

// UITableViewIndex
extern Replacement<rt::Id()> UITableViewIndex_indexColor;
extern Replacement<rt::Id()> UITableViewIndex_indexBackgroundColor;

// UITableViewHeaderFooterView
extern Replacement<rt::Id()> UITableViewHeaderFooterView_init;

// _UITableViewHeaderFooterContentView
extern Replacement<void()> UITableViewHeaderFooterContentView_layoutSubviews;
extern Replacement<void(rt::id)> UITableViewHeaderFooterContentView_setBackgroundColor;
extern Replacement<rt::Id()> UITableViewHeaderFooterContentView_backgroundColor;

// UITableViewWrapperView
extern Replacement<rt::Id()> UITableViewWrapperView_backgroundColor;
extern Replacement<void()> UITableViewWrapperView_layoutSubviews;

// UITableView
extern Replacement<void(rt::id)> UITableView__setSectionIndexColor;
extern Replacement<rt::Id(cg::CGRect)> UITableView_initWithFrame;
extern Replacement<void()> UITableView_layoutSubviews;
extern Replacement<void(rt::id)> UITableView_setSeparatorColor;
extern Replacement<void(rt::id)> UITableView_setBackgroundColor;
extern Replacement<void(rt::id)> UITableView_setTableHeaderBackgroundColor;

// _UITableViewHeaderFooterViewBackground
extern Replacement<void(rt::id)> UITableViewHeaderFooterViewBackground_setBackgroundColor;
extern Replacement<void()> UITableViewHeaderFooterViewBackground_layoutSubviews;

// ABStyleProvider
extern Replacement<rt::Id()> ABStyleProvider_membersBackgroundColor;
extern Replacement<rt::Id()> ABStyleProvider_memberNameTextColor;

// ABContactHeaderView
extern Replacement<rt::Id()> ABContactHeaderView_backgroundColor;
extern Replacement<void()> ABContactHeaderView_didMoveToSuperview;

// _UITableViewHeaderFooterViewLabel
extern Replacement<void()> UITableViewHeaderFooterViewLabel_didMoveToSuperview;

// _UIDatePickerView
extern Replacement<void()> UIDatePickerView_didMoveToSuperview;

// UITableViewCellDeleteConfirmationButton
extern Replacement<long()> UITableViewCellDeleteConfirmationButton_tag;
extern Replacement<void(long)> UITableViewCellDeleteConfirmationButton_setTag;
extern Replacement<void()> UITableViewCellDeleteConfirmationButton_layoutSubviews;

// UITableViewCellScrollView
extern Replacement<void()> UITableViewCellScrollView_layoutSubviews;
extern Replacement<rt::Id()> UITableViewCellScrollView_init;
extern Replacement<void()> UITableViewCellScrollView_didMoveToSuperview;

// UITableViewCell
extern Replacement<rt::Id()> UITableViewCell_contentView;
extern Replacement<void(rt::id)> UITableViewCell_setBackgroundColor;
extern Replacement<void()> UITableViewCell_didMoveToSuperview;
extern Replacement<rt::Id()> UITableViewCell_init;
extern Replacement<rt::Id()> UITableViewCell_selectionTintColor;
extern Replacement<rt::Id()> UITableViewCell_textLabel;
extern Replacement<rt::Id()> UITableViewCell_backgroundColor;
extern Replacement<rt::Id()> UITableViewCell_textColor;

}  // namespace tintara
