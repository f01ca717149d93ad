#include "tweak/startup/registry.h"

#include <vector>

#include "platform/apps/instagram/messages.h"
#include "platform/apps/messages/messages.h"
#include "platform/apps/phone/messages.h"
#include "platform/apps/twitter/messages.h"
#include "platform/apps/whatsapp/whatsapp.h"
#include "platform/springboard/messages.h"
#include "platform/springboard/springboard.h"
#include "platform/uikit/bars/messages.h"
#include "platform/uikit/controls/messages.h"
#include "platform/uikit/modal/messages.h"
#include "platform/uikit/tables/messages.h"
#include "platform/uikit/text/messages.h"
#include "tweak/apps/app_store.h"
#include "tweak/apps/instagram.h"
#include "tweak/apps/mail.h"
#include "tweak/apps/messages.h"
#include "tweak/apps/music.h"
#include "tweak/apps/phone.h"
#include "tweak/apps/safari.h"
#include "tweak/apps/telegram.h"
#include "tweak/apps/tweetbot.h"
#include "tweak/apps/twitter.h"
#include "tweak/apps/whatsapp.h"
#include "tweak/springboard/launch_image.h"
#include "tweak/springboard/surfaces.h"
#include "tweak/uikit/alerts.h"
#include "tweak/uikit/bars.h"
#include "tweak/uikit/controls.h"
#include "tweak/uikit/keyboard.h"
#include "tweak/uikit/media.h"
#include "tweak/uikit/status_bar.h"
#include "tweak/uikit/tables.h"
#include "tweak/uikit/text.h"
#include "tweak/uikit/view_rules.h"

namespace tintara {

namespace {
using enum Group;

std::vector<HookRow> buildTable() {
    return {
        // SpringBoard group
        row(SpringBoard, "SBApplication", msg::_defaultPNGForScreen_launchingOrientation_orientation,
            SBApplication_defaultPNG),
        row(SpringBoard, "SBControlCenterContentContainerView", msg::layoutSubviews,
            SBControlCenterContentContainerView_layoutSubviews),
        row(SpringBoard, "SBControlCenterSettings", msg::highlightColor, SBControlCenterSettings_highlightColor),
        row(SpringBoard, "SBLockScreenView", msg::layoutSubviews, SBLockScreenView_layoutSubviews),
        row(SpringBoard, "SBNotificationCenterViewController", msg::viewDidLoad,
            SBNotificationCenterViewController_viewDidLoad),
        row(SpringBoard, "SBNotificationCenterViewController", msg::viewWillAppear,
            SBNotificationCenterViewController_viewWillAppear),
        row(SpringBoard, "SBNotificationCenterViewController", msg::_loadContainerView,
            SBNotificationCenterViewController_loadContainerView),
        row(SpringBoard, "SBNotificationCenterViewController", msg::backdropView,
            SBNotificationCenterViewController_backdropView),
        row(SpringBoard, "SBNotificationCenterViewController", msg::viewWillLayoutSubviews,
            SBNotificationCenterViewController_viewWillLayoutSubviews),
        row(SpringBoard, "SBHUDView", msg::didMoveToSuperview, SBHUDView_didMoveToSuperview),

        // WhatsApp group
        row(WhatsApp, "WAChatSessionCell", msg::layoutSubviews, WAChatSessionCell_layoutSubviews),
        row(WhatsApp, "WAInputTextView", msg::textColor, WAInputTextView_textColor),
        row(WhatsApp, "WAInputTextView", msg::setTextColor, WAInputTextView_setTextColor),
        row(WhatsApp, "WAInputTextView", msg::layoutSubviews, WAInputTextView_layoutSubviews),
        row(WhatsApp, "WATheme", msg::tintColor, WATheme_tintColor),
        row(WhatsApp, "WATheme", msg::whatsapp::contactNameColor, WATheme_contactNameColor),
        row(WhatsApp, "WATheme", msg::whatsapp::tableViewCellSeparatorColor, WATheme_tableViewCellSeparatorColor),
        row(WhatsApp, "WATheme", msg::whatsapp::tableViewTextFieldTextColor, WATheme_tableViewTextFieldTextColor),
        row(WhatsApp, "WATheme", msg::whatsapp::tableViewCellTextColor, WATheme_tableViewCellTextColor),
        row(WhatsApp, "MultilineHeaderView", msg::layoutSubviews, MultilineHeaderView_layoutSubviews),
        row(WhatsApp, "_WANoBlurNavigationBar", msg::layoutSubviews, WANoBlurNavigationBar_layoutSubviews),
        row(WhatsApp, "WAContactNameLabel", msg::backgroundColor, WAContactNameLabel_backgroundColor),
        row(WhatsApp, "WAContactNameLabel", msg::init, WAContactNameLabel_init),

        // UIKit group
        // -- alerts, action sheets and activity views (UIActionSheet ... UIActivityGroupListViewController)
        row(UIKit, "UIActionSheet", msg::setTintColor, UIActionSheet_setTintColor),
        row(UIKit, "UIActionSheet", msg::layoutSubviews, UIActionSheet_layoutSubviews),
        row(UIKit, "_UIModalItemActionSheetContentView", msg::layoutSubviews,
            UIModalItemActionSheetContentView_layoutSubviews),
        row(UIKit, "_UIModalItemActionSheetContentView", msg::tableView_willDisplayCell_forRowAtIndexPath,
            UIModalItemActionSheetContentView_tableView_willDisplayCell),
        row(UIKit, "_UIModalItemAlertContentView", msg::layoutSubviews, UIModalItemAlertContentView_layoutSubviews),
        row(UIKit, "UIAlertButton", msg::layoutSubviews, UIAlertButton_layoutSubviews),
        row(UIKit, "_UIModalItemContentView", msg::messageLabel, UIModalItemContentView_messageLabel),
        row(UIKit, "_UIModalItemContentView", msg::setMessageLabel, UIModalItemContentView_setMessageLabel),
        row(UIKit, "_UIModalItemContentView", msg::subtitleLabel, UIModalItemContentView_subtitleLabel),
        row(UIKit, "_UIModalItemContentView", msg::setSubtitleLabel, UIModalItemContentView_setSubtitleLabel),
        row(UIKit, "_UIModalItemContentView", msg::titleLabel, UIModalItemContentView_titleLabel),
        row(UIKit, "_UIModalItemContentView", msg::setTitleLabel, UIModalItemContentView_setTitleLabel),
        row(UIKit, "_UIModalItemContentView", msg::passwordTextField, UIModalItemContentView_passwordTextField),
        row(UIKit, "_UIModalItemContentView", msg::setPasswordTextField, UIModalItemContentView_setPasswordTextField),
        row(UIKit, "_UIModalItemContentView", msg::loginTextField, UIModalItemContentView_loginTextField),
        row(UIKit, "_UIModalItemContentView", msg::setLoginTextField, UIModalItemContentView_setLoginTextField),
        row(UIKit, "_UIModalItemAlertBackgroundView", msg::_gradientImageForBoundsSize_withInnerColor_outerColor,
            UIModalItemAlertBackgroundView_gradientImage),
        row(UIKit, "_UIModalItemTextFiledBGView", msg::image, UIModalItemTextFiledBGView_image),
        row(UIKit, "_UIModalItemTextFiledBGView", msg::setImage, UIModalItemTextFiledBGView_setImage),
        row(UIKit, "_UIModalItemTextFiledBGView", msg::didMoveToSuperview, UIModalItemTextFiledBGView_didMoveToSuperview),
        row(UIKit, "UIActivityGroupListViewController", msg::viewDidLayoutSubviews,
            UIActivityGroupListViewController_viewDidLayoutSubviews),
        // -- bars (UINavigationBar ... UIToolbar)
        row(UIKit, "UINavigationBar", msg::setTintColor, UINavigationBar_setTintColor),
        row(UIKit, "UINavigationBar", msg::setBarTintColor, UINavigationBar_setBarTintColor),
        row(UIKit, "UINavigationBar", msg::layoutSubviews, UINavigationBar_layoutSubviews),
        row(UIKit, "_UINavigationBarBackground", msg::layoutSubviews, UINavigationBarBackground_layoutSubviews),
        row(UIKit, "UISearchBar", msg::didMoveToSuperview, UISearchBar_didMoveToSuperview),
        row(UIKit, "UISearchBarBackground", msg::barTintColor, UISearchBarBackground_barTintColor),
        row(UIKit, "UISearchBarBackground", msg::layoutSubviews, UISearchBarBackground_layoutSubviews),
        row(UIKit, "UIToolbar", msg::setTintColor, UIToolbar_setTintColor),
        row(UIKit, "UIToolbar", msg::setBarTintColor_force, UIToolbar_setBarTintColor_force),
        row(UIKit, "UIToolbar", msg::setBackgroundColor, UIToolbar_setBackgroundColor),
        row(UIKit, "UIToolbar", msg::didMoveToSuperview, UIToolbar_didMoveToSuperview),
        row(UIKit, "UIToolbar", msg::setBarTintColor, UIToolbar_setBarTintColor),
        // -- controls and keyboard (UISwitch ... _UIBackdropView)
        row(UIKit, "UISwitch", msg::didMoveToSuperview, UISwitch_didMoveToSuperview),
        row(UIKit, "UISwitch", msg::setOnTintColor, UISwitch_setOnTintColor),
        row(UIKit, "UISwitch", msg::setTintColor, UISwitch_setTintColor),
        row(UIKit, "UISlider", msg::didMoveToSuperview, UISlider_didMoveToSuperview),
        row(UIKit, "UISlider", msg::setMinimumTrackTintColor, UISlider_setMinimumTrackTintColor),
        row(UIKit, "UISlider", msg::setMaximumTrackTintColor, UISlider_setMaximumTrackTintColor),
        row(UIKit, "UISlider", msg::minimumValueImage, UISlider_minimumValueImage),
        row(UIKit, "UISlider", msg::setMinimumValueImage, UISlider_setMinimumValueImage),
        row(UIKit, "UISlider", msg::setMinimumTrackImage_forState, UISlider_setMinimumTrackImage_forState),
        row(UIKit, "UIKeyboard", msg::initWithFrame, UIKeyboard_initWithFrame),
        row(UIKit, "UIKBRenderConfig", msg::lightKeyboard, UIKBRenderConfig_lightKeyboard),
        row(UIKit, "UITextInputTraits", msg::keyboardAppearance, UITextInputTraits_keyboardAppearance),
        row(UIKit, "UIKBBackdropView", msg::layoutSubviews, UIKBBackdropView_layoutSubviews),
        row(UIKit, "_UIBackdropView", msg::layoutSubviews, UIBackdropView_layoutSubviews),
        // -- SpringBoard views of the UIKit group (SBDockIconListView ... SBFolderIconBackgroundView)
        row(UIKit, "SBDockIconListView", msg::layoutSubviews, SBDockIconListView_layoutSubviews),
        row(UIKit, "_SBFakeBlurView", msg::didMoveToSuperview, SBFakeBlurView_didMoveToSuperview),
        row(UIKit, "SBFolderIconBackgroundView", msg::setWallpaperColor_phase,
            SBFolderIconBackgroundView_setWallpaperColor_phase),
        // -- button images (UIButton)
        row(UIKit, "UIButton", msg::setImage_forState, UIButton_setImage_forState),
        // -- view colour rules (UIView)
        row(UIKit, "UIView", msg::tintColor, UIView_tintColor),
        row(UIKit, "UIView", msg::setTintColor, UIView_setTintColor),
        row(UIKit, "UIView", msg::didMoveToSuperview, UIView_didMoveToSuperview),
        row(UIKit, "UIView", msg::backgroundColor, UIView_backgroundColor),
        row(UIKit, "UIView", msg::setBackgroundColor, UIView_setBackgroundColor),
        // -- tab bars (UITabBar, UITabBarButton)
        row(UIKit, "UITabBar", msg::setTintColor, UITabBar_setTintColor),
        row(UIKit, "UITabBar", msg::tintColor, UITabBar_tintColor),
        row(UIKit, "UITabBar", msg::setBarTintColor, UITabBar_setBarTintColor),
        row(UIKit, "UITabBar", msg::setBackgroundColor, UITabBar_setBackgroundColor),
        row(UIKit, "UITabBar", msg::selectedImageTintColor, UITabBar_selectedImageTintColor),
        row(UIKit, "UITabBar", msg::layoutSubviews, UITabBar_layoutSubviews),
        row(UIKit, "UITabBarButton", msg::init, UITabBarButton_init),
        row(UIKit, "UITabBarButton", msg::initWithImage_selectedImage_label_withInsets, UITabBarButton_initWithImage),
        // -- text (UITextField ... _UITextFieldRoundedRectBackgroundViewNeue)
        row(UIKit, "UITextField", msg::insertionPointColor, UITextField_insertionPointColor),
        row(UIKit, "UITextField", msg::layoutSubviews, UITextField_layoutSubviews),
        row(UIKit, "UITextField", msg::textColor, UITextField_textColor),
        row(UIKit, "UITextSelectionView", msg::layoutSubviews, UITextSelectionView_layoutSubviews),
        row(UIKit, "UICalloutBarButton", msg::layoutSubviews, UICalloutBarButton_layoutSubviews),
        row(UIKit, "UILabel", msg::init, UILabel_init),
        row(UIKit, "UILabel", msg::layoutSubviews, UILabel_layoutSubviews),
        row(UIKit, "UILabel", msg::textColor, UILabel_textColor),
        row(UIKit, "UILabel", msg::setTextColor, UILabel_setTextColor),
        row(UIKit, "_UITextFieldRoundedRectBackgroundViewNeue", msg::fillColor,
            UITextFieldRoundedRectBackgroundViewNeue_fillColor),
        row(UIKit, "_UITextFieldRoundedRectBackgroundViewNeue", msg::setFillColor,
            UITextFieldRoundedRectBackgroundViewNeue_setFillColor),
        row(UIKit, "_UITextFieldRoundedRectBackgroundViewNeue", msg::strokeColor,
            UITextFieldRoundedRectBackgroundViewNeue_strokeColor),
        row(UIKit, "_UITextFieldRoundedRectBackgroundViewNeue", msg::setStrokeColor,
            UITextFieldRoundedRectBackgroundViewNeue_setStrokeColor),
        // -- status bar (UIApplication, UIStatusBarNewUIStyleAttributes)
        row(UIKit, "UIApplication", msg::setStatusBarStyle, UIApplication_setStatusBarStyle),
        row(UIKit, "UIApplication", msg::statusBarStyle, UIApplication_statusBarStyle),
        row(UIKit, "UIApplication", msg::setStatusBarStyle_animated, UIApplication_setStatusBarStyle_animated),
        row(UIKit, "UIApplication", msg::setStatusBarStyle_duration, UIApplication_setStatusBarStyle_duration),
        row(UIKit, "UIApplication", msg::setStatusBarStyle_animation, UIApplication_setStatusBarStyle_animation),
        row(UIKit, "UIApplication", msg::setStatusBarStyle_animation_startTime_duration_curve,
            UIApplication_setStatusBarStyle_animation_startTime_duration_curve),
        row(UIKit, "UIApplication", msg::_setStatusBarStyle_animationParameters,
            UIApplication__setStatusBarStyle_animationParameters),
        row(UIKit, "UIApplication", msg::setStatusBarStyle_animationParameters,
            UIApplication_setStatusBarStyle_animationParameters),
        row(UIKit, "UIStatusBarNewUIStyleAttributes", msg::initWithRequest_backgroundColor_foregroundColor,
            UIStatusBarNewUIStyleAttributes_init),
        // -- vignette (MPUVignetteBackgroundView)
        row(UIKit, "MPUVignetteBackgroundView", msg::layoutSubviews, MPUVignetteBackgroundView_layoutSubviews),
        // -- tables, cells and pickers (UIGroupTableViewCellBackground ... UITableViewCell)
        row(UIKit, "UIGroupTableViewCellBackground", msg::_fillColor, UIGroupTableViewCellBackground_fillColor),
        row(UIKit, "UIGroupTableViewCellBackground", msg::_separatorColor,
            UIGroupTableViewCellBackground_separatorColor),
        row(UIKit, "UIGroupTableViewCellBackground", msg::backgroundColor,
            UIGroupTableViewCellBackground_backgroundColor),
        row(UIKit, "UIGroupTableViewCellBackground", msg::setBackgroundColor,
            UIGroupTableViewCellBackground_setBackgroundColor),
        row(UIKit, "UITableViewIndex", msg::indexColor, UITableViewIndex_indexColor),
        row(UIKit, "UITableViewIndex", msg::indexBackgroundColor, UITableViewIndex_indexBackgroundColor),
        row(UIKit, "UITableViewHeaderFooterView", msg::init, UITableViewHeaderFooterView_init),
        row(UIKit, "_UITableViewHeaderFooterContentView", msg::layoutSubviews,
            UITableViewHeaderFooterContentView_layoutSubviews),
        row(UIKit, "_UITableViewHeaderFooterContentView", msg::setBackgroundColor,
            UITableViewHeaderFooterContentView_setBackgroundColor),
        row(UIKit, "_UITableViewHeaderFooterContentView", msg::backgroundColor,
            UITableViewHeaderFooterContentView_backgroundColor),
        row(UIKit, "UITableViewWrapperView", msg::backgroundColor, UITableViewWrapperView_backgroundColor),
        row(UIKit, "UITableViewWrapperView", msg::layoutSubviews, UITableViewWrapperView_layoutSubviews),
        row(UIKit, "UITableView", msg::_setSectionIndexColor, UITableView__setSectionIndexColor),
        row(UIKit, "UITableView", msg::initWithFrame, UITableView_initWithFrame),
        row(UIKit, "UITableView", msg::layoutSubviews, UITableView_layoutSubviews),
        row(UIKit, "UITableView", msg::setSeparatorColor, UITableView_setSeparatorColor),
        row(UIKit, "UITableView", msg::setBackgroundColor, UITableView_setBackgroundColor),
        row(UIKit, "UITableView", msg::setTableHeaderBackgroundColor, UITableView_setTableHeaderBackgroundColor),
        row(UIKit, "_UITableViewHeaderFooterViewBackground", msg::setBackgroundColor,
            UITableViewHeaderFooterViewBackground_setBackgroundColor),
        row(UIKit, "_UITableViewHeaderFooterViewBackground", msg::layoutSubviews,
            UITableViewHeaderFooterViewBackground_layoutSubviews),
        row(UIKit, "ABStyleProvider", msg::membersBackgroundColor, ABStyleProvider_membersBackgroundColor),
        row(UIKit, "ABStyleProvider", msg::memberNameTextColor, ABStyleProvider_memberNameTextColor),
        row(UIKit, "ABContactHeaderView", msg::backgroundColor, ABContactHeaderView_backgroundColor),
        row(UIKit, "ABContactHeaderView", msg::didMoveToSuperview, ABContactHeaderView_didMoveToSuperview),
        row(UIKit, "_UITableViewHeaderFooterViewLabel", msg::didMoveToSuperview,
            UITableViewHeaderFooterViewLabel_didMoveToSuperview),
        row(UIKit, "_UIDatePickerView", msg::didMoveToSuperview, UIDatePickerView_didMoveToSuperview),
        row(UIKit, "UITableViewCellDeleteConfirmationButton", msg::tag, UITableViewCellDeleteConfirmationButton_tag),
        row(UIKit, "UITableViewCellDeleteConfirmationButton", msg::setTag,
            UITableViewCellDeleteConfirmationButton_setTag),
        row(UIKit, "UITableViewCellDeleteConfirmationButton", msg::layoutSubviews,
            UITableViewCellDeleteConfirmationButton_layoutSubviews),
        row(UIKit, "UITableViewCellScrollView", msg::layoutSubviews, UITableViewCellScrollView_layoutSubviews),
        row(UIKit, "UITableViewCellScrollView", msg::init, UITableViewCellScrollView_init),
        row(UIKit, "UITableViewCellScrollView", msg::didMoveToSuperview, UITableViewCellScrollView_didMoveToSuperview),
        row(UIKit, "UITableViewCell", msg::contentView, UITableViewCell_contentView),
        row(UIKit, "UITableViewCell", msg::setBackgroundColor, UITableViewCell_setBackgroundColor),
        row(UIKit, "UITableViewCell", msg::didMoveToSuperview, UITableViewCell_didMoveToSuperview),
        row(UIKit, "UITableViewCell", msg::init, UITableViewCell_init),
        row(UIKit, "UITableViewCell", msg::selectionTintColor, UITableViewCell_selectionTintColor),
        row(UIKit, "UITableViewCell", msg::textLabel, UITableViewCell_textLabel),
        row(UIKit, "UITableViewCell", msg::backgroundColor, UITableViewCell_backgroundColor),
        row(UIKit, "UITableViewCell", msg::textColor, UITableViewCell_textColor),

        // Instagram group
        row(Instagram, "IGKeyboardTextViewViewController", msg::viewDidLoad,
            IGKeyboardTextViewViewController_viewDidLoad),
        row(Instagram, "IGStringStyle", msg::ig::defaultColor, IGStringStyle_defaultColor),
        row(Instagram, "IGStringStyle", msg::ig::setDefaultColor, IGStringStyle_setDefaultColor),
        row(Instagram, "IGStringStyle", msg::ig::linkColor, IGStringStyle_linkColor),
        row(Instagram, "IGStringStyle", msg::ig::setLinkColor, IGStringStyle_setLinkColor),
        row(Instagram, "IGTimelineHeaderView", msg::ig::navbarUnderlayView, IGTimelineHeaderView_navbarUnderlayView),
        row(Instagram, "IGTimelineHeaderView", msg::ig::setNavbarUnderlayView,
            IGTimelineHeaderView_setNavbarUnderlayView),
        row(Instagram, "IGTimelineHeaderView", msg::ig::statusBarUnderlayView,
            IGTimelineHeaderView_statusBarUnderlayView),
        row(Instagram, "IGTimelineHeaderView", msg::ig::setStatusBarUnderlayView,
            IGTimelineHeaderView_setStatusBarUnderlayView),

        // Telegram group
        row(Telegram, "TGDialogListTextView", msg::textColor, TGDialogListTextView_textColor),
        row(Telegram, "TGDialogListTextView", msg::setTextColor, TGDialogListTextView_setTextColor),
        row(Telegram, "TGDialogListTextView", msg::drawRect, TGDialogListTextView_drawRect),
        row(Telegram, "TGContactCellContents", msg::drawRect, TGContactCellContents_drawRect),
        row(Telegram, "TGGroupInfoUserCollectionItemViewContent", msg::drawRect,
            TGGroupInfoUserCollectionItemViewContent_drawRect),
        row(Telegram, "TGDialogListCell", msg::layoutSubviews, TGDialogListCell_layoutSubviews),
        row(Telegram, "TGContactCell", msg::layoutSubviews, TGContactCell_layoutSubviews),
        row(Telegram, "TGDialogListSearchCell", msg::layoutSubviews, TGDialogListSearchCell_layoutSubviews),
        row(Telegram, "TGFlatActionCell", msg::layoutSubviews, TGFlatActionCell_layoutSubviews),
        row(Telegram, "TGUserInfoAddPhoneCollectionItemView", msg::layoutSubviews,
            TGUserInfoAddPhoneCollectionItemView_layoutSubviews),
        row(Telegram, "TGUserInfoButtonCollectionItemView", msg::layoutSubviews,
            TGUserInfoButtonCollectionItemView_layoutSubviews),
        row(Telegram, "TGUserInfoEditingPhoneCollectionItemView", msg::layoutSubviews,
            TGUserInfoEditingPhoneCollectionItemView_layoutSubviews),
        row(Telegram, "TGUserInfoEditingVariantCollectionItemView", msg::layoutSubviews,
            TGUserInfoEditingVariantCollectionItemView_layoutSubviews),
        row(Telegram, "TGUserInfoPhoneCollectionItemView", msg::layoutSubviews,
            TGUserInfoPhoneCollectionItemView_layoutSubviews),
        row(Telegram, "TGUserInfoVariantCollectionItemView", msg::layoutSubviews,
            TGUserInfoVariantCollectionItemView_layoutSubviews),

        // Twitter group: class methods the app adds to UIColor
        classRow(Twitter, "UIColor", msg::twitter::tfn_cellSeparatorColor, UIColor_tfn_cellSeparatorColor),
        classRow(Twitter, "UIColor", msg::twitter::twitterColorTextLink, UIColor_twitterColorTextLink),
        classRow(Twitter, "UIColor", msg::twitter::twitterColorTextUsername, UIColor_twitterColorTextUsername),
        classRow(Twitter, "UIColor", msg::twitter::twitterColorTextTimestamp, UIColor_twitterColorTextTimestamp),
        classRow(Twitter, "UIColor", msg::twitter::twitterColorTextSocial, UIColor_twitterColorTextSocial),
        classRow(Twitter, "UIColor", msg::twitter::twitterColorTextLinkSubtle, UIColor_twitterColorTextLinkSubtle),
        classRow(Twitter, "UIColor", msg::twitter::twitterColorActivityTitle, UIColor_twitterColorActivityTitle),
        classRow(Twitter, "UIColor", msg::twitter::twitterColorChangeTrendsLocationText,
                 UIColor_twitterColorChangeTrendsLocationText),
        classRow(Twitter, "UIColor", msg::twitter::twitterColorTextDetails, UIColor_twitterColorTextDetails),
        classRow(Twitter, "UIColor", msg::twitter::twitterColorConversationLine, UIColor_twitterColorConversationLine),
        classRow(Twitter, "UIColor", msg::twitter::twitterColorTextDarkBackground,
                 UIColor_twitterColorTextDarkBackground),
        classRow(Twitter, "UIColor", msg::twitter::twitterColorDMInboxMessageTextRead,
                 UIColor_twitterColorDMInboxMessageTextRead),
        classRow(Twitter, "UIColor", msg::twitter::twitterColorText, UIColor_twitterColorText),

        // Tweetbot group
        row(Tweetbot, "PTHStaticSectionCell", msg::backgroundColor, PTHStaticSectionCell_backgroundColor),
        row(Tweetbot, "PTHStaticSectionCell", msg::layoutSubviews, PTHStaticSectionCell_layoutSubviews),

        // Mail group
        row(Mail, "MailboxContentViewCell", msg::layoutSubviews, MailboxContentViewCell_layoutSubviews),
        row(Mail, "MailboxGroupedPickerTableCell", msg::initWithStyle_reuseIdentifier,
            MailboxGroupedPickerTableCell_initWithStyle),
        row(Mail, "MailboxGroupedPickerTableCell", msg::layoutSubviews, MailboxGroupedPickerTableCell_layoutSubviews),
        row(Mail, "MFSimpleLabel", msg::setAttributedText, MFSimpleLabel_setAttributedText),
        row(Mail, "MFComposeBodyField", msg::backgroundColor, MFComposeBodyField_backgroundColor),
        row(Mail, "MFComposeBodyField", msg::setBackgroundColor, MFComposeBodyField_setBackgroundColor),
        row(Mail, "MFComposeBodyField", msg::layoutSubviews, MFComposeBodyField_layoutSubviews),

        // Messages group
        row(Messages, "CKMessageEntryTextView", msg::chatkit::backdropView, CKMessageEntryTextView_backdropView),
        row(Messages, "CKMessageEntryTextView", msg::setAttributedText, CKMessageEntryTextView_setAttributedText),
        row(Messages, "CKMessageEntryTextView", msg::attributedText, CKMessageEntryTextView_attributedText),
        row(Messages, "CKMessageEntryTextView", msg::setTextColor, CKMessageEntryTextView_setTextColor),
        row(Messages, "CKMessageEntryTextView", msg::textColor, CKMessageEntryTextView_textColor),
        row(Messages, "CKMessageEntryTextView", msg::didMoveToSuperview, CKMessageEntryTextView_didMoveToSuperview),
        row(Messages, "CKMessageEntryTextView", msg::textViewDidChange, CKMessageEntryTextView_textViewDidChange),
        row(Messages, "CKTranscriptBalloonCell", msg::init, CKTranscriptBalloonCell_init),
        row(Messages, "CKTranscriptBalloonCell", msg::layoutSubviews, CKTranscriptBalloonCell_layoutSubviews),
        row(Messages, "CKColoredBalloonView", msg::chatkit::wantsGradient, CKColoredBalloonView_wantsGradient),
        row(Messages, "CKTextBalloonView", msg::chatkit::setCanUseOpaqueMask, CKTextBalloonView_setCanUseOpaqueMask),
        row(Messages, "CKTextBalloonView", msg::setImage, CKTextBalloonView_setImage),
        row(Messages, "CKImageBalloonView", msg::chatkit::setCanUseOpaqueMask, CKImageBalloonView_setCanUseOpaqueMask),

        // Music group
        row(Music, "MusicNowPlayingViewController", msg::viewDidLoad, MusicNowPlayingViewController_viewDidLoad),
        row(Music, "MusicNowPlayingVolumeSlider", msg::init, MusicNowPlayingVolumeSlider_init),
        row(Music, "MusicNowPlayingVolumeSlider", msg::maximumTrackTintColor,
            MusicNowPlayingVolumeSlider_maximumTrackTintColor),
        row(Music, "MusicNowPlayingVolumeSlider", msg::minimumTrackTintColor,
            MusicNowPlayingVolumeSlider_minimumTrackTintColor),
        row(Music, "MPDetailSlider", msg::layoutSubviews, MPDetailSlider_layoutSubviews),
        row(Music, "MPDetailSlider", msg::currentThumbImage, MPDetailSlider_currentThumbImage),
        row(Music, "MPButton", msg::layoutSubviews, MPButton_layoutSubviews),

        // App Store group
        row(AppStore, "SKUIProductPageHeaderLabel", msg::setTextColor, SKUIProductPageHeaderLabel_setTextColor),
        row(AppStore, "SKUIItemTableViewCell", msg::setBackgroundColor, SKUIItemTableViewCell_setBackgroundColor),
        row(AppStore, "SKUITextBoxView", msg::setBackgroundColor, SKUITextBoxView_setBackgroundColor),
        row(AppStore, "SKUITextBoxView", msg::drawRect, SKUITextBoxView_drawRect),

        // Phone group
        row(Phone, "TPSuperBottomBarButton", msg::didMoveToSuperview, TPSuperBottomBarButton_didMoveToSuperview),
        row(Phone, "PhoneRootView", msg::layoutSubviews, PhoneRootView_layoutSubviews),
        row(Phone, "TPRevealingRingView", msg::colorInsideRing, TPRevealingRingView_colorInsideRing),
        row(Phone, "TPRevealingRingView", msg::setColorInsideRing, TPRevealingRingView_setColorInsideRing),
        row(Phone, "PHHandsetDialerLCDView", msg::layoutSubviews, PHHandsetDialerLCDView_layoutSubviews),
        row(Phone, "PHHandsetDialerLCDView", msg::numberLabel, PHHandsetDialerLCDView_numberLabel),
        row(Phone, "PHHandsetDialerNameLabelView", msg::nameAndLabelLabel,
            PHHandsetDialerNameLabelView_nameAndLabelLabel),
        classRow(Phone, "TPNumberPadLightStyleButton", msg::imageForCharacter_highlighted_whiteVersion,
                 TPNumberPadLightStyleButton_imageForCharacter_highlighted_whiteVersion),
        classRow(Phone, "TPNumberPadLightStyleButton", msg::imageForCharacter_highlighted,
                 TPNumberPadLightStyleButton_imageForCharacter_highlighted),
        classRow(Phone, "TPNumberPadLightStyleButton", msg::imageForCharacter,
                 TPNumberPadLightStyleButton_imageForCharacter),
        row(Phone, "TPButton", msg::layoutSubviews, TPButton_layoutSubviews),
        row(Phone, "TPBackgroundRoundedRectView", msg::drawRect, TPBackgroundRoundedRectView_drawRect),
        row(Phone, "PHAbstractDialerView", msg::didMoveToSuperview, PHAbstractDialerView_didMoveToSuperview),
        row(Phone, "PHHandsetDialerView", msg::backgroundColor, PHHandsetDialerView_backgroundColor),
        row(Phone, "PHHandsetDialerView", msg::dimmingView, PHHandsetDialerView_dimmingView),
        row(Phone, "PHHandsetDialerView", msg::didMoveToSuperview, PHHandsetDialerView_didMoveToSuperview),
        row(Phone, "PHHandsetDialerView", msg::topBlankView, PHHandsetDialerView_topBlankView),
        row(Phone, "PHHandsetDialerView", msg::bottomBlankView, PHHandsetDialerView_bottomBlankView),
        row(Phone, "PHHandsetDialerView", msg::rightBlankView, PHHandsetDialerView_rightBlankView),
        row(Phone, "PHHandsetDialerView", msg::leftBlankView, PHHandsetDialerView_leftBlankView),

        // Safari group
        row(Safari, "BrowserToolbar", msg::layoutSubviews, BrowserToolbar_layoutSubviews),
    };
}

}  // namespace

// The span is a read-only view of kGroups and copies nothing. Its positions are the ones groupInfo
// uses as indexes, so an entry's place in the array carries meaning and cannot be changed for
// looks.
std::span<const GroupInfo> hookGroups() { return kGroups; }

// The enumerator's numeric value is the array index, so an enumerator with value 2 reads the third
// entry. This holds only while kGroups lists its entries in the order of the Group values,
// starting at zero and without gaps. When a group is added or moved, change the enum and the array
// together, or a group is given another one's description. The index is not checked, so a value
// cast from an integer outside the enum would read past the array. The result is a reference into
// kGroups, not a copy.
const GroupInfo& groupInfo(Group g) { return kGroups[static_cast<std::size_t>(g)]; }

// The first call pays for building the table, and each later call returns a view of the same rows.
// Callers get const rows and cannot alter the registry through the span. Since the vector is
// neither changed nor destroyed while the program runs normally, a caller may keep the span or a
// pointer to a row without copying. During static destruction at exit that no longer holds, as the
// table is then torn down with the other static objects.
std::span<const HookRow> hookRegistry() {
    // A function-local static is initialised when control first reaches it, and the language makes
    // that happen once even if several threads arrive together. This matters because the rows
    // refer to Replacement objects defined in other translation units, whose dynamic
    // initialisation order relative to this one is not fixed; a table at namespace scope could be
    // built before them. The same concern applies to callers, so don't call this from the
    // initialiser of a global object. If building throws, for instance when memory runs out, the
    // static stays uninitialised and the next call tries again.
    static const std::vector<HookRow> table = buildTable();
    // The vector converts to a span holding just a pointer and a length. Returning it is valid
    // because the vector is static; with an ordinary local the span would point at freed rows. The
    // const on the vector rules out a later push_back, which could move the rows and leave spans
    // already handed out pointing at old storage. Rows that have to be added at run time would
    // therefore need a different return type or storage that does not move.
    return table;
}

}  // namespace tintara
