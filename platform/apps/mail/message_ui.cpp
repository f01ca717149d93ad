#include "platform/apps/mail/message_ui.h"

#include "platform/apps/mail/mail.h"
#include "platform/runtime/class_builder.h"
#include "platform/uikit/drawing/uicolor.h"
#include "platform/uikit/text/label.h"

namespace message_ui {

namespace {

using rt::id;
using rt::Id;
using rt::SEL;

MFComposeBodyFieldStorage& body(id self) { return rt::as<MFComposeBodyFieldStorage>(self); }

// The body is white from the start, as a new message is.
Id bodyInitWithFrame(id self, SEL, cg::CGRect frame) {
    Id me = ui::callSuper(self, "MFComposeBodyField", msg::initWithFrame, frame);
    // Goes through the class's own setBackgroundColor:, which hands the colour to UIView, so the
    // getter reads it back from there.
    msg::setBackgroundColor(me, ui::whiteColor());
    return me;
}

void registerMessageUI(rt::Runtime& rt) {
    // Own methods on the device, each passing on to UIView's.
    rt::ClassBuilder::withStorage<MFComposeBodyFieldStorage>(rt, "MFComposeBodyField", "UIView")
        .method(msg::initWithFrame, bodyInitWithFrame)
        .method(msg::backgroundColor,
                [](id self, SEL) { return ui::callSuper(self, "MFComposeBodyField", msg::backgroundColor); })
        .method(msg::setBackgroundColor,
                [](id self, SEL, id c) { ui::callSuper(self, "MFComposeBodyField", msg::setBackgroundColor, c); })
        .method(msg::layoutSubviews,
                [](id self, SEL) { ui::callSuper(self, "MFComposeBodyField", msg::layoutSubviews); })
        .method(msg::text, [](id self, SEL) { return body(self).text; })
        .method(msg::setText, [](id self, SEL, ns::Str t) { body(self).text = std::move(t); });

    // Adds no behaviour: the override exists on this class and passes the string to UILabel.
    rt::ClassBuilder(rt, "MFSimpleLabel", "UILabel").method(msg::setAttributedText, [](id self, SEL, ns::AttrStr s) {
        ui::callSuper(self, "MFSimpleLabel", msg::setAttributedText, std::move(s));
    });
}

}  // namespace

platform::ClassPack classPack() { return {"MessageUI", loadsMessageUI, registerMessageUI, kFramework}; }

// Defined outside the unnamed namespace because the header declares it for other callers too.
bool loadsMessageUI(const platform::ProcessConfig& config) {
    return config.uikit && (config.bundleIdentifier == mail::kBundleIdentifier ||
                            config.bundleIdentifier == "com.apple.MobileAddressBook");
}

}  // namespace message_ui
