// The pane's own cells: the header with the bundle's image on its background
// colour (PFHeaderCell), and the colour rows with a round swatch of the stored
// colour (TTAColorCell).
#include "colour/colour_string.h"
#include "platform/foundation/files.h"
#include "platform/foundation/notification_center.h"
#include "platform/preferences/preferences.h"
#include "platform/runtime/class_builder.h"
#include "platform/runtime/nsobject.h"
#include "platform/uikit/drawing/uicolor.h"
#include "platform/uikit/images/uiimage.h"
#include "platform/uikit/tables/tables.h"
#include "prefs/bundle.h"

namespace tintara_prefs {

namespace {

using rt::id;
using rt::Id;
using rt::SEL;

// headerInit sends these two messages to the new cell; registerCells binds them to their
// functions.
const rt::Message<void(id)> prepareHeaderImage{"prepareHeaderImage:"};
const rt::Message<void()> applyHeaderImage{"applyHeaderImage"};

// colorFromHex: of both cells: a leading "#" is dropped, the rest scanned as hex.
Id colorFromHex(id, SEL, ns::Str text) { return colour::classColorFromHex(text); }

// --- PFHeaderCell ---------------------------------------------------------------------------

Id headerInit(id self, SEL, long style, ns::Str reuse, id specifier) {
    Id me = ui::callSuper(self, "PFHeaderCell", msg::initWithStyle_reuseIdentifier_specifier, style, std::move(reuse),
                          specifier);
    // The superclass initialiser may answer null or an object other than self, so the steps below
    // use its result and stop on null.
    if (!me) return me;
    // The order matters: the first message creates the container and stores it in an ivar, and the
    // second reads that ivar to add the container to the cell.
    prepareHeaderImage(me, specifier);
    applyHeaderImage(me);
    return me;
}

// Asks UIDevice through runtime lookups, so that a process without the class or either selector
// gets 0 instead of a failed send. The casts demand the exact types Id and long; std::any_cast
// throws on any other.
long interfaceIdiom() {
    rt::Class device = rt::objc_getClass("UIDevice");
    rt::SEL current = rt::sel_registerName("currentDevice"), idiom = rt::sel_registerName("userInterfaceIdiom");
    if (!device || !msg::respondsToSelector(device, current)) return 0;
    Id shared = std::any_cast<Id>(rt::invoke(device, current, {}));
    if (!msg::respondsToSelector(shared, idiom)) return 0;
    return std::any_cast<long>(rt::invoke(shared, idiom, {}));
}

void prepareHeader(id self, SEL, id specifier) {
    const cg::CGSize size = msg::frame(self).size;
    Id container = ui::makeView("UIView", cg::CGRectMake(0, 0, size.width, size.height));
    // Stored before the image is looked at, so a specifier without an image or background still
    // leaves a container for applyHeaderImage to add.
    rt::setIvarObject(self, "headerImageViewContainer", container);
    // Rounded corners are for idiom 1 alone; the fallback answer 0 leaves them square.
    if (interfaceIdiom() == 1) msg::calayer::setCornerRadius(msg::layer(container), 5.0);
    ns::Str image = prefs_fw::stringProperty(specifier, "image");
    ns::Str background = prefs_fw::stringProperty(specifier, "background");
    // Both properties are needed: with only one of them, neither the image nor the colour is
    // applied.
    if (!image || !background) return;
    Id imageView = msg::initWithImage(msg::alloc(rt::objc_getClass("UIImageView")),
                                      ui::imageWithContentsOfFile(ns::hostPath(*image)));
    rt::setIvarObject(self, "headerImageView", imageView);
    msg::setBackgroundColor(container, colour::classColorFromHex(background));
    msg::addSubview(container, imageView);
}

// The container follows the cell's size (flexible width and height), the image
// centred in it.
void headerLayout(id self, SEL) {
    ui::callSuper(self, "PFHeaderCell", msg::layoutSubviews);
    const cg::CGRect bounds = msg::bounds(self);
    Id container = rt::ivarObject(self, "headerImageViewContainer");
    msg::setFrame(container, bounds);
    Id imageView = rt::ivarObject(self, "headerImageView");
    const cg::CGSize image = msg::frame(imageView).size;
    // Half of the spare space goes on each side: a 200 by 60 image in a 320 by 100 cell lands at x
    // 60, y 20. The image keeps its size, so repeated passes give the same frame, and one larger
    // than the cell gets a negative origin and overhangs equally on both sides.
    msg::setFrame(imageView, cg::CGRectMake((bounds.size.width - image.width) / 2, (bounds.size.height - image.height) / 2,
                                            image.width, image.height));
}

// --- TTAColorCell ---------------------------------------------------------------------------

// Unregisters the cell from the notification centre when it is freed, so that
// no notification reaches a freed cell.
struct ColorCellStorage : ui::UITableViewCellStorage {
    ~ColorCellStorage() override { ns::removeObserverOnRelease(this); }
};

// Reads the settings file afresh on each call, so the answer follows what is on disk. A specifier
// without colorKey, an unreadable file, and a value that is absent or not a string all lead to the
// same call with no text.
rt::Id storedColour(id specifier) {
    ns::Str key = prefs_fw::stringProperty(specifier, "colorKey");
    std::optional<ns::Dict> settings = readDict(layout::kSettingsPath);
    if (!key || !settings) return colour::classColorFromHex(std::nullopt);
    return colour::classColorFromHex(stringValue(*settings, *key));
}

// The style passed in is ignored: these rows use the subtitle style.
Id colorCellInit(id self, SEL, long, ns::Str reuse, id specifier) {
    Id me = ui::callSuper(self, "TTAColorCell", msg::initWithStyle_reuseIdentifier_specifier,
                          ui::UITableViewCellStyleSubtitle, std::move(reuse), specifier);
    if (!me) return me;
    // The bundle's forwardChange posts this name to the same local centre, which then sends
    // updateColorView to the cell. The destructor of ColorCellStorage ends the registration.
    msg::addObserver_selector_name_object(ns::defaultCenter(), me, pane::updateColorView.sel(),
                                          std::string(kSettingsChanged), nullptr);
    Id swatch = ui::makeView("UIView", cg::CGRectMake(0, 0, 29, 29));
    msg::setTag(swatch, kExemptTag);
    Id layer = msg::layer(swatch);
    // Half the side makes the square a circle. The divisor is a double so that the radius is 14.5;
    // integer division would give 14.
    msg::calayer::setCornerRadius(layer, 29 / 2.0);
    msg::calayer::setBorderWidth(layer, 2.0);
    msg::calayer::setBorderColor(layer, msg::CGColor(ui::lightGrayColor()));
    msg::setBackgroundColor(swatch, storedColour(specifier));
    msg::setAccessoryView(me, swatch);
    return me;
}

// The swatch shows the colour stored now (the picker has written one).
void updateColorView(id self, SEL) {
    // The accessory view is the swatch set in colorCellInit. The specifier comes from the cell's
    // ivar because this method is given nothing but the cell.
    msg::setBackgroundColor(msg::accessoryView(self), storedColour(rt::ivarObject(self, "_specifier")));
}

}  // namespace

// The class and ivar names here must match the strings the functions above pass to callSuper,
// setIvarObject and ivarObject; the compiler does not check them.
void registerCells(rt::Runtime& rt) {
    rt::ClassBuilder(rt, "PFHeaderCell", "PSTableCell")
        .ivar("headerImageViewContainer")
        .ivar("headerImageView")
        .method(msg::initWithStyle_reuseIdentifier_specifier, headerInit)
        .method(prepareHeaderImage, prepareHeader)
        .method(applyHeaderImage,
                [](id self, SEL) { msg::addSubview(self, rt::ivarObject(self, "headerImageViewContainer")); })
        .method(msg::layoutSubviews, headerLayout)
        .classMethod(pane::colorFromHex, colorFromHex);

    // Created with its own storage type so that the destructor that unregisters the observer
    // belongs to each cell.
    rt::ClassBuilder::withStorage<ColorCellStorage>(rt, "TTAColorCell", "PSTableCell")
        .method(msg::initWithStyle_reuseIdentifier_specifier, colorCellInit)
        .method(msg::layoutSubviews, [](id self, SEL) { ui::callSuper(self, "TTAColorCell", msg::layoutSubviews); })
        .method(pane::updateColorView, updateColorView)
        .classMethod(pane::colorFromHex, colorFromHex);
}

}  // namespace tintara_prefs
