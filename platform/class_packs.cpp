// The platform's class packs in the one order they are registered into a new
// process: Foundation, then the toolkit (colours and images before the views
// that use them, superclasses before subclasses), then the libraries and
// SpringBoard that build on it. App packs follow them (platform/apps).
#include "platform/applist/applist.h"
#include "platform/applist/applist_tables.h"
#include "platform/colorpicker/colorpicker.h"
#include "platform/foundation/array.h"
#include "platform/foundation/attributed_string_object.h"
#include "platform/foundation/bundle.h"
#include "platform/foundation/collections.h"
#include "platform/foundation/files.h"
#include "platform/foundation/notification_center.h"
#include "platform/foundation/string_object.h"
#include "platform/host/process.h"
#include "platform/preferences/preferences.h"
#include "platform/runtime/class_builder.h"
#include "platform/social/social.h"
#include "platform/springboard/springboard.h"
#include "platform/uikit/bars/bars.h"
#include "platform/uikit/controls/controls.h"
#include "platform/uikit/drawing/uicolor.h"
#include "platform/uikit/images/media.h"
#include "platform/uikit/images/uiimage.h"
#include "platform/uikit/modal/alert.h"
#include "platform/uikit/modal/modal.h"
#include "platform/uikit/tables/tables.h"
#include "platform/uikit/text/keyboard.h"
#include "platform/uikit/text/label.h"
#include "platform/uikit/text/text.h"
#include "platform/uikit/text/text_view.h"
#include "platform/uikit/views/application.h"
#include "platform/uikit/views/device.h"
#include "platform/uikit/views/view.h"
#include "platform/uikit/views/view_controller.h"

namespace platform {

namespace {

// Condition of the general toolkit packs. The seven Foundation packs leave their condition empty
// instead, as they do not depend on UIKit.
bool uikit(const ProcessConfig& c) { return c.uikit; }
// Both parts have to hold, so a process with the Settings identifier but without UIKit gets none
// of the four packs behind this condition. Those packs build on toolkit classes: the colour
// picker, for one, derives from UIViewController.
bool settingsApp(const ProcessConfig& c) { return c.uikit && c.bundleIdentifier == "com.apple.Preferences"; }
// Guards the two SpringBoard packs. The identifier comes from the SpringBoard header, so the pack
// and the rest of the code cannot disagree about it.
bool springBoard(const ProcessConfig& c) { return c.uikit && c.bundleIdentifier == springboard::kBundleIdentifier; }

// The class has no methods or storage of its own and behaves as a UITableView; its name is what
// sets it apart. UITableView has to exist by then, which is why this pack stands after "UIKit
// tables" in the list.
void registerLockScreenTables(rt::Runtime& rt) {
    // SpringBoard's lock-screen notification list is a table of its own class.
    rt::ClassBuilder(rt, "SBLockScreenNotificationTableView", "UITableView");
}

}  // namespace

// Answers the full list, whatever the process; each entry carries its own condition for the caller
// to apply. The position of an entry is its registration order, so a new pack goes after the one
// that registers its superclasses. As an example, an ordinary app with UIKit matches the seven
// Foundation entries and the seventeen under uikit, 24 of the 30. SpringBoard matches two more,
// and Settings four more.
const std::vector<ClassPack>& platformClassPacks() {
    // Built on the first call and kept for the life of the program, so the returned reference
    // stays valid and later calls see the same order. The language makes this first initialisation
    // happen once even when threads call together.
    static const std::vector<ClassPack> packs = {
        {"Foundation", {}, ns::registerBundleClasses},
        {"Foundation attributed strings", {}, ns::registerAttributedStringClasses},
        {"Foundation strings", {}, ns::registerStringClass},
        {"Foundation collections", {}, ns::registerArrayClass},
        {"Foundation notifications", {}, ns::registerNotificationCenter},
        {"Foundation dictionaries", {}, ns::registerDictionaryClasses},
        {"Foundation files", {}, ns::registerFileManagerClass},
        {"UIColor", uikit, ui::registerUIColor},
        {"UIImage", uikit, ui::registerUIImage},
        {"UIKit views", uikit, ui::registerViewClasses},
        {"UIKit labels", uikit, ui::registerLabelClasses},
        {"UIKit controls", uikit, ui::registerControlClasses},
        {"UIKit keyboard", uikit, ui::registerKeyboardClasses},
        {"UIKit text", uikit, ui::registerTextClasses},
        {"UIKit text views", uikit, ui::registerTextViewClasses},
        {"UIKit bars", uikit, ui::registerBarClasses},
        {"UIKit application", uikit, ui::registerApplicationClasses},
        {"UIKit device", uikit, ui::registerUIDevice},
        {"UIKit media", uikit, ui::registerMediaClasses},
        {"UIKit view controllers", uikit, ui::registerViewControllerClasses},
        {"UIKit tables", uikit, ui::registerTableClasses},
        {"UIKit modal items", uikit, ui::registerModalClasses},
        {"AppList", uikit, applist::registerAppList},
        {"SpringBoard", springBoard, springboard::registerSpringBoard},
        {"SpringBoard tables", springBoard, registerLockScreenTables},
        {"UIAlertView", uikit, ui::registerUIAlertView},
        // The frameworks and libraries the Settings app's preference bundles use.
        {"Social", settingsApp, social::registerSocial},
        {"Preferences", settingsApp, prefs_fw::registerPreferencesFramework},
        {"AppList tables", settingsApp, applist::registerAppListTables},
        {"Colour picker", settingsApp, colorpicker::registerColorPicker},
    };
    return packs;
}

}  // namespace platform
