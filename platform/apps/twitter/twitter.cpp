/*
 * Adds Twitter's named colours to UIColor and registers two view classes that hold a row's texts
 * and styling. The colours come from a table that pairs each message with a function made for one
 * RGB value, and registration walks it to add them as class methods. The views here only store and
 * return their properties; they have no layout or drawing methods of their own. appColour goes the
 * other way, from a colour's name at run time to the method registered under it, so it finds the
 * table's colours only after registration has run.
 */
#include "platform/apps/twitter/twitter.h"

#include "platform/host/process.h"
#include "platform/runtime/class_builder.h"
#include "platform/runtime/nsobject.h"
#include "platform/uikit/drawing/uicolor.h"
#include "platform/uikit/text/messages.h"

namespace twitter {

namespace {

using rt::id;
using rt::Id;
using rt::SEL;

// One of Twitter's colours, 0xRRGGBB, made anew at each call as the app does.
template <unsigned RGB>
Id twitterColour(id, SEL) {
    // Each channel is shifted down, masked to 8 bits and scaled to the range 0 to 1: 0x55acee
    // gives 85, 172 and 238, or about 0.333, 0.675 and 0.933. With the value as a template
    // argument, each colour is a plain function that needs no stored state.
    return ui::rgba(((RGB >> 16) & 0xff) / 255.0, ((RGB >> 8) & 0xff) / 255.0, (RGB & 0xff) / 255.0);
}

// Holds a pointer to the message, which is a global in messages.h, next to the function that
// answers it.
struct ColourMethod {
    const rt::Message<Id()>* message;
    rt::Message<Id()>::Imp imp;
};

// A new colour needs a message in messages.h and a row here; the registration loop picks it up
// without further change.
const ColourMethod kColourMethods[] = {
    {&msg::twitter::tfn_cellSeparatorColor, twitterColour<0xe1e8ed>},
    {&msg::twitter::twitterColorTextLink, twitterColour<0x0084b4>},
    {&msg::twitter::twitterColorTextUsername, twitterColour<0x8899a6>},
    {&msg::twitter::twitterColorTextTimestamp, twitterColour<0x8899a6>},
    {&msg::twitter::twitterColorTextSocial, twitterColour<0x8899a6>},
    {&msg::twitter::twitterColorTextLinkSubtle, twitterColour<0x8899a6>},
    {&msg::twitter::twitterColorActivityTitle, twitterColour<0x292f33>},
    {&msg::twitter::twitterColorChangeTrendsLocationText, twitterColour<0x55acee>},
    {&msg::twitter::twitterColorTextDetails, twitterColour<0x66757f>},
    {&msg::twitter::twitterColorConversationLine, twitterColour<0xccd6dd>},
    {&msg::twitter::twitterColorTextDarkBackground, twitterColour<0xffffff>},
    {&msg::twitter::twitterColorDMInboxMessageTextRead, twitterColour<0x8899a6>},
    {&msg::twitter::twitterColorText, twitterColour<0x292f33>},
};

T1StatusViewStorage& status(id self) { return rt::as<T1StatusViewStorage>(self); }
T1StyledLabelStorage& styled(id self) { return rt::as<T1StyledLabelStorage>(self); }

// The field is a template argument, so neither lambda has to capture anything, and each property
// gets its own pair of functions.
template <ns::Str T1StatusViewStorage::*Field>
void registerStringProperty(rt::ClassBuilder& b, const rt::Message<ns::Str()>& get,
                            const rt::Message<void(ns::Str)>& set) {
    b.method(get, [](id self, SEL) { return status(self).*Field; });
    b.method(set, [](id self, SEL, ns::Str s) { status(self).*Field = std::move(s); });
}

void registerTwitter(rt::Runtime& rt) {
    // A category on UIColor: class methods added to the platform's class.
    rt::Class uiColor = ui::UIColorClass();  // the process being started is current
    // Class methods are looked up on the metaclass; added to uiColor itself they would answer to
    // colour instances instead. The encoding "@@:" says that the method returns an object and
    // takes just the receiver and the selector.
    for (const ColourMethod& m : kColourMethods) rt::class_addMethod(uiColor->metaclass(), *m.message, m.imp, "@@:");

    rt::ClassBuilder statusView = rt::ClassBuilder::withStorage<T1StatusViewStorage>(rt, "T1StatusView", "UIView");
    registerStringProperty<&T1StatusViewStorage::name>(statusView, msg::twitter::name, msg::twitter::setName);
    registerStringProperty<&T1StatusViewStorage::username>(statusView, msg::twitter::username,
                                                           msg::twitter::setUsername);
    // The text uses the toolkit's own selectors, so code that sends text or setText: to a label
    // can send them to this view too.
    registerStringProperty<&T1StatusViewStorage::text>(statusView, msg::text, msg::setText);
    registerStringProperty<&T1StatusViewStorage::timestamp>(statusView, msg::twitter::timestamp,
                                                            msg::twitter::setTimestamp);
    registerStringProperty<&T1StatusViewStorage::socialContext>(statusView, msg::twitter::socialContext,
                                                                msg::twitter::setSocialContext);
    registerStringProperty<&T1StatusViewStorage::details>(statusView, msg::twitter::details, msg::twitter::setDetails);
    statusView.method(msg::twitter::showsConversationLine,
                      [](id self, SEL) { return status(self).showsConversationLine; });
    statusView.method(msg::twitter::setShowsConversationLine,
                      [](id self, SEL, bool on) { status(self).showsConversationLine = on; });

    // A UIView and not a UILabel, so the label messages it answers are registered here one by one
    // over its own storage.
    rt::ClassBuilder::withStorage<T1StyledLabelStorage>(rt, "T1StyledLabel", "UIView")
        .method(msg::text, [](id self, SEL) { return styled(self).text; })
        .method(msg::setText, [](id self, SEL, ns::Str s) { styled(self).text = std::move(s); })
        .method(msg::twitter::colorName, [](id self, SEL) { return styled(self).colorName; })
        .method(msg::twitter::setColorName, [](id self, SEL, ns::Str s) { styled(self).colorName = std::move(s); })
        .method(msg::font, [](id self, SEL) { return styled(self).font; })
        .method(msg::setFont, [](id self, SEL, id f) { styled(self).font = f; })
        .method(msg::textAlignment, [](id self, SEL) { return styled(self).textAlignment; })
        .method(msg::setTextAlignment, [](id self, SEL, long a) { styled(self).textAlignment = a; });
}

}  // namespace

platform::ClassPack classPack() {
    return {"Twitter",
            [](const platform::ProcessConfig& c) { return c.uikit && c.bundleIdentifier == kBundleIdentifier; },
            registerTwitter};
}

// Finds a colour by the name of its class method on UIColor. anyObject serves only to reach the
// UIColor class that belongs with it; a null object or a missing class gives a null result.
Id appColour(id anyObject, const std::string& colorName) {
    if (!anyObject) return {};
    rt::Class uiColor = ui::UIColorClass(anyObject);
    if (!uiColor) return {};
    rt::SEL sel = rt::sel_registerName(colorName);
    // The name can be any text, so the method is looked up before anything is sent, and an unknown
    // name gives null.
    const rt::Method* m = uiColor->metaclass()->findMethod(sel);
    // The call below passes no arguments and casts the result to Id, so a method of any other
    // shape, such as one taking a number, is turned down here. Without this test the any_cast
    // could throw.
    if (!m || !m->sig->same(rt::signatureOf<Id()>())) return {};
    std::any result = rt::invoke(uiColor, sel, {});
    // An empty result is turned into a null Id, as casting an empty any would throw.
    return result.has_value() ? std::any_cast<Id>(result) : Id();
}

}  // namespace twitter
