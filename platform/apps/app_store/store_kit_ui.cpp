/*
 * Registers the StoreKitUI classes: a colour scheme holding three colours, a text box view that
 * paints its background from such a scheme, and two plain subclasses. A scheme reaches the view
 * through setColorScheme:, is kept in an instance variable and is read back when the view draws.
 * The class pack pairs this registration with a test that accepts only the two store apps.
 */
#include "platform/apps/app_store/store_kit_ui.h"

#include "platform/host/process.h"
#include "platform/runtime/class_builder.h"
#include "platform/runtime/nsobject.h"
#include "platform/uikit/drawing/cgcontext.h"
#include "platform/uikit/drawing/string_drawing.h"
#include "platform/uikit/drawing/uicolor.h"
#include "platform/uikit/text/label.h"
#include "platform/uikit/views/view.h"

namespace store {

namespace {

using rt::id;
using rt::Id;
using rt::SEL;

SKUIColorSchemeStorage& scheme(id self) { return rt::as<SKUIColorSchemeStorage>(self); }

// Extends the view storage because the class is registered under UIView, whose state lives in that
// base.
struct SKUITextBoxViewStorage : ui::UIViewStorage {
    ns::Str title;
    ns::Str text;
};
SKUITextBoxViewStorage& textBox(id self) { return rt::as<SKUITextBoxViewStorage>(self); }

// The scheme is consulted at each draw, so a background colour changed in it shows the next time
// the view draws.
void textBoxDrawRect(id self, SEL, cg::CGRect rect) {
    Id colours = rt::ivarObject(self, "_colorScheme");
    Id background = msg::backgroundColor(colours);
    // Without a background colour nothing is painted, and what the context already holds stays
    // visible.
    if (!background) return;
    cg::CGContextRef c = cg::UIGraphicsGetCurrentContext();
    cg::CGContextSetFillColorWithColor(c, msg::CGColor(background));
    cg::CGContextFillRect(c, rect);
}

void registerStoreKitUI(rt::Runtime& rt) {
    rt::ClassBuilder::withStorage<SKUIColorSchemeStorage>(rt, "SKUIColorScheme", "NSObject")
        .method(msg::backgroundColor, [](id self, SEL) { return scheme(self).backgroundColor; })
        .method(msg::setBackgroundColor, [](id self, SEL, id c) { scheme(self).backgroundColor = c; })
        .method(msg::primaryTextColor, [](id self, SEL) { return scheme(self).primaryTextColor; })
        .method(msg::setPrimaryTextColor, [](id self, SEL, id c) { scheme(self).primaryTextColor = c; })
        .method(msg::secondaryTextColor, [](id self, SEL) { return scheme(self).secondaryTextColor; })
        .method(msg::setSecondaryTextColor, [](id self, SEL, id c) { scheme(self).secondaryTextColor = c; });

    // The scheme sits in a named instance variable, not in the storage struct, so it can be
    // reached by the name "_colorScheme" as well as through the accessors.
    rt::ClassBuilder::withStorage<SKUITextBoxViewStorage>(rt, "SKUITextBoxView", "UIView")
        .ivar("_colorScheme")
        .method(msg::colorScheme, [](id self, SEL) { return rt::ivarObject(self, "_colorScheme"); })
        .method(msg::setColorScheme, [](id self, SEL, id s) { rt::setIvarObject(self, "_colorScheme", s); })
        .method(msg::textBoxTitle, [](id self, SEL) { return textBox(self).title; })
        .method(msg::setTextBoxTitle, [](id self, SEL, ns::Str t) { textBox(self).title = std::move(t); })
        .method(msg::text, [](id self, SEL) { return textBox(self).text; })
        .method(msg::setText, [](id self, SEL, ns::Str t) { textBox(self).text = std::move(t); })
        .method(msg::drawRect, textBoxDrawRect);

    // Nothing is added to the parents here: these two classes behave as a UILabel and a
    // UITableViewCell under names of their own.
    rt::ClassBuilder(rt, "SKUIProductPageHeaderLabel", "UILabel");
    rt::ClassBuilder(rt, "SKUIItemTableViewCell", "UITableViewCell");
}

// The classes build on UIKit ones, so a process without UIKit is refused even when its identifier
// matches.
bool isStore(const platform::ProcessConfig& c) {
    return c.uikit &&
           (c.bundleIdentifier == kAppStoreBundleIdentifier || c.bundleIdentifier == kITunesStoreBundleIdentifier);
}

}  // namespace

platform::ClassPack classPack() { return {"StoreKitUI", isStore, registerStoreKitUI, kStoreKitUIFramework}; }

}  // namespace store
