/*
 * Registers Telegram's view classes with the runtime and supplies their drawing. The setters put a
 * row's strings, fonts and flags into typed storage or named instance variables; layout then works
 * out rectangles, and drawRect: reads both to paint the text without subviews for it. For the
 * dialog and contact rows layout has to run before drawing, since drawing takes its geometry from
 * variables that layout fills. The separator classes are made in a loop over one list of names and
 * share two initialisers, which differ only in the initialiser they pass on to.
 */
#include "platform/apps/telegram/telegram.h"

#include <algorithm>
#include <string>

#include "platform/foundation/string_object.h"
#include "platform/host/process.h"
#include "platform/runtime/class_builder.h"
#include "platform/runtime/nsobject.h"
#include "platform/uikit/drawing/string_drawing.h"
#include "platform/uikit/drawing/uicolor.h"
#include "platform/uikit/tables/messages.h"
#include "platform/uikit/text/label.h"
#include "platform/uikit/views/view.h"

namespace telegram {

namespace {

using cg::CGRectMake;
using rt::Id;
using rt::id;
using rt::SEL;

// Channels run from 0 to 255. Dividing by 255.0 keeps the fraction, so 142 becomes about 0.557; an
// integer division would give 0.
Id rgb(int r, int g, int b) { return ui::rgba(r / 255.0, g / 255.0, b / 255.0); }
Id grey() { return rgb(142, 142, 147); }
Id blue() { return rgb(0, 122, 255); }

// The rectangle variable's size at the origin given.
cg::CGRect sized(id self, const char* ivar, double x, double y) {
    // Only the size of the stored rectangle is used, its origin being replaced by x and y. A
    // variable without a value counts as a zero rectangle.
    const cg::CGRect r = cg::rectFrom(rt::ivarValue(self, ivar).value_or(rt::Rect4{}));
    return CGRectMake(x, y, r.size.width, r.size.height);
}

// --- TGDialogListTextView: a dialog's title, author and last message, drawn by the view ----

TGDialogListTextViewStorage& dialog(id self) { return rt::as<TGDialogListTextViewStorage>(self); }

Id dialogInit(id self, SEL, cg::CGRect frame) {
    Id me = ui::callSuper(self, "TGDialogListTextView", msg::initWithFrame, frame);
    // A superclass initialiser that returns null leaves s null, so the defaults are skipped and
    // the null is passed on.
    if (auto* s = rt::asOrNull<TGDialogListTextViewStorage>(me.get())) {
        s->titleFont = ui::boldSystemFont(16);
        s->textFont = ui::systemFont(14);
        s->authorNameFont = ui::systemFont(14);
        s->textColor = grey();
    }
    return me;
}

// The title on the first line; a group's author on the second; the message
// (two lines, one in a group) below them.
void dialogLayoutSubviews(id self, SEL) {
    ui::callSuper(self, "TGDialogListTextView", msg::layoutSubviews);
    const double w = msg::bounds(self).size.width;
    const bool group = dialog(self).isMultichat;
    // For a width of 300 a group gets its title at y 0 to 20, author at 20 to 39 and message at 40
    // to 59; any other dialog has its message at 20 to 58. The author's rectangle is set in both
    // cases, but drawing uses it only for a group.
    rt::setIvarValue(self, "_titleFrame", cg::toRect4(CGRectMake(0, 0, w, 20)));
    rt::setIvarValue(self, "_authorNameFrame", cg::toRect4(CGRectMake(0, 20, w, 19)));
    rt::setIvarValue(self, "_textFrame", cg::toRect4(CGRectMake(0, group ? 40 : 20, w, group ? 19 : 38)));
}

// The app's own drawing: a black title and author, the message in the view's
// text colour, "typing" in blue.
void dialogDrawRect(id self, SEL, cg::CGRect) {
    const TGDialogListTextViewStorage& s = dialog(self);
    // The title and author live in instance variables as NSString objects, unlike the other texts,
    // which are C++ fields. A missing one is drawn as empty text.
    const std::string title = ns::stringValue(rt::ivarObject(self, "_title")).value_or("");
    ui::drawInRect(ui::attributedString(title, s.titleFont, ui::blackColor()), sized(self, "_titleFrame", 0, 0));
    if (s.isMultichat) {
        const std::string author = ns::stringValue(rt::ivarObject(self, "_authorName")).value_or("");
        ui::drawInRect(ui::attributedString(author, s.authorNameFont, ui::blackColor()),
                       sized(self, "_authorNameFrame", 0, 20));
    }
    // The message keeps its stored origin as well as its size, because its y depends on
    // isMultichat; the title and author have fixed origins.
    const cg::CGRect textFrame = cg::rectFrom(rt::ivarValue(self, "_textFrame").value_or(rt::Rect4{}));
    // The flag alone decides: while it is on, the message is not drawn, even when typingText holds
    // nothing.
    if (s.showTyping)
        ui::drawInRect(ui::attributedString(s.typingText.value_or(""), s.textFont, blue()), textFrame);
    else
        ui::drawInRect(ui::attributedString(s.text.value_or(""), s.textFont, s.textColor), textFrame);
}

// Stores the text as an NSString object, the form in which the getters and dialogDrawRect read the
// variable back, then marks the view for layout. The variable has to be one declared at
// registration, "_title" or "_authorName".
void setString(id self, const char* ivar, ns::Str value) {
    rt::setIvarObject(self, ivar, ns::makeString(value));
    msg::setNeedsLayout(self);
}

// --- TGContactCellContents: a contact's name (first name regular, last name bold) ----------

TGContactCellContentsStorage& contact(id self) { return rt::as<TGContactCellContentsStorage>(self); }

Id contactInit(id self, SEL, cg::CGRect frame) {
    Id me = ui::callSuper(self, "TGContactCellContents", msg::initWithFrame, frame);
    // As in dialogInit, a null result from the superclass skips the set-up.
    if (auto* s = rt::asOrNull<TGContactCellContentsStorage>(me.get())) {
        s->titleFont = ui::systemFont(17);
        s->dateLabel = ui::makeView("UILabel");
        msg::setFont(s->dateLabel, ui::systemFont(13));
        msg::setTextColor(s->dateLabel, grey());
        // The date is a real label, so it draws itself; contactDrawRect paints only the name.
        msg::addSubview(me, s->dateLabel);
    }
    return me;
}

void contactLayoutSubviews(id self, SEL) {
    ui::callSuper(self, "TGContactCellContents", msg::layoutSubviews);
    const double w = msg::bounds(self).size.width;
    // The name's origin is kept in a variable for contactDrawRect, so moving the name means
    // changing this point and not the drawing code.
    rt::setIvarValue(self, "_titleOffset", cg::toRect4(cg::CGPoint{14, 5}));
    // The label starts 14 in from the left and ends 10 short of the right edge: a width of 320
    // gives 296, ending at 310. For widths under 24 the clamp keeps the width at 0 instead of
    // negative.
    msg::setFrame(contact(self).dateLabel, CGRectMake(14, 26, std::max(0.0, w - 24), 16));
}

void contactDrawRect(id self, SEL, cg::CGRect) {
    const TGContactCellContentsStorage& s = contact(self);
    const std::string first = s.titleFirst.value_or("");
    ns::AttributedString name = ui::attributedString(first, s.titleFont, ui::blackColor());
    // The name is rebuilt as a whole, since the bold part is an attribute laid over a range of one
    // string. "Ann" and "Lee" give "Ann Lee" with the range starting at 4, past the space, and 3
    // long.
    if (s.titleSecond) {
        name = ui::attributedString(first + " " + *s.titleSecond, s.titleFont, ui::blackColor());
        // The bold font follows the size of the current title font. If that font reports no
        // positive size, 17 is used, the size set in contactInit.
        const double size = msg::pointSize(s.titleFont);
        name.addAttribute(ui::UITextAttributeFont, ui::boldSystemFont(size > 0 ? size : 17),
                          ns::NSRange{first.size() + 1, s.titleSecond->size()});
    }
    ui::drawAtPoint(name, cg::pointFrom(rt::ivarValue(self, "_titleOffset").value_or(rt::Rect4{})));
}

// --- TGGroupInfoUserCollectionItemViewContent: a member's name and status -----------------

TGGroupInfoUserContentStorage& member(id self) { return rt::as<TGGroupInfoUserContentStorage>(self); }

void memberDrawRect(id self, SEL, cg::CGRect) {
    const TGGroupInfoUserContentStorage& s = member(self);
    std::string name = s.firstName.value_or("");
    // The space is added together with the last name, so a member with only a first name gets no
    // trailing space.
    if (s.lastName) name += " " + *s.lastName;
    ui::drawAtPoint(ui::attributedString(name, ui::boldSystemFont(16), ui::blackColor()), cg::CGPoint{0, 2});
    const std::string status = s.status.value_or("");
    // The comparison is exact and case-sensitive, so "Online" would be drawn in grey.
    ui::drawAtPoint(ui::attributedString(status, ui::systemFont(13), status == "online" ? blue() : grey()),
                    cg::CGPoint{0, 24});
}

// --- the separator family: a grey hairline layer made with the cell or item ----------------

// The class of the family that self is (or derives from), whose initialiser runs.
const char* separatorClassOf(id self) {
    // One initialiser function serves ten classes, so it has to learn for which of them it is
    // running before it can call super. The walk goes upwards from the object's own class and the
    // nearest listed name wins: for a subclass of TGContactCell it passes the subclass and returns
    // "TGContactCell". Using the subclass's own name instead would make super lead back to the
    // same initialiser without end.
    for (rt::Class cls = rt::object_getClass(self); cls; cls = cls->superclass())
        for (const char* name : kSeparatorClasses)
            if (cls->name() == name) return name;
    // The separator initialisers are registered only on listed classes, so for their instances the
    // walk finds a name before it gets here.
    return nullptr;
}

void makeSeparator(const Id& me) {
    // Both initialisers pass on whatever super returned, so a failed initialisation arrives here
    // as null.
    if (!me) return;
    Id layer = rt::make("CALayer");
    msg::calayer::setBackgroundColor(layer, msg::CGColor(rgb(200, 199, 204)));
    rt::setIvarObject(me, "_separatorLayer", layer);
}

Id separatorCellInit(id self, SEL, long style, ns::Str reuseIdentifier) {
    // The separator goes to the object that super returns, not to self, because an initialiser may
    // return a different one.
    Id me = ui::callSuper(self, separatorClassOf(self), msg::initWithStyle_reuseIdentifier, style, reuseIdentifier);
    makeSeparator(me);
    return me;
}

// The collection items' counterpart of separatorCellInit: these views are made with a frame, not
// with a style and reuse identifier.
Id separatorItemInit(id self, SEL, cg::CGRect frame) {
    Id me = ui::callSuper(self, separatorClassOf(self), msg::initWithFrame, frame);
    makeSeparator(me);
    return me;
}

void registerTelegram(rt::Runtime& rt) {
    using namespace msg::telegram;
    // The layout and drawing code looks these variables up by name, so a name changed here has to
    // change there too. The remaining properties are fields of the storage struct.
    rt::ClassBuilder::withStorage<TGDialogListTextViewStorage>(rt, "TGDialogListTextView", "UIView")
        .ivar("_title")
        .ivar("_authorName")
        .ivar("_titleFrame", rt::IvarType::Rect)
        .ivar("_textFrame", rt::IvarType::Rect)
        .ivar("_authorNameFrame", rt::IvarType::Rect)
        .method(msg::initWithFrame, dialogInit)
        .method(msg::layoutSubviews, dialogLayoutSubviews)
        .method(msg::drawRect, dialogDrawRect)
        .method(title, [](id self, SEL) { return ns::stringValue(rt::ivarObject(self, "_title")); })
        .method(setTitle, [](id self, SEL, ns::Str s) { setString(self, "_title", std::move(s)); })
        .method(authorName, [](id self, SEL) { return ns::stringValue(rt::ivarObject(self, "_authorName")); })
        .method(setAuthorName, [](id self, SEL, ns::Str s) { setString(self, "_authorName", std::move(s)); })
        .method(msg::text, [](id self, SEL) { return dialog(self).text; })
        .method(msg::setText, [](id self, SEL, ns::Str s) { dialog(self).text = std::move(s); })
        .method(typingText, [](id self, SEL) { return dialog(self).typingText; })
        .method(setTypingText, [](id self, SEL, ns::Str s) { dialog(self).typingText = std::move(s); })
        .method(titleFont, [](id self, SEL) { return dialog(self).titleFont; })
        .method(setTitleFont, [](id self, SEL, id f) { dialog(self).titleFont = f; })
        .method(textFont, [](id self, SEL) { return dialog(self).textFont; })
        .method(setTextFont, [](id self, SEL, id f) { dialog(self).textFont = f; })
        .method(authorNameFont, [](id self, SEL) { return dialog(self).authorNameFont; })
        .method(setAuthorNameFont, [](id self, SEL, id f) { dialog(self).authorNameFont = f; })
        .method(msg::textColor, [](id self, SEL) { return dialog(self).textColor; })
        .method(msg::setTextColor, [](id self, SEL, id c) { dialog(self).textColor = c; })
        .method(isMultichat, [](id self, SEL) { return dialog(self).isMultichat; })
        .method(setIsMultichat,
                [](id self, SEL, bool b) {
                    // dialogLayoutSubviews chooses the message's row and height by this flag, so
                    // the old rectangles no longer fit once it changes.
                    dialog(self).isMultichat = b;
                    msg::setNeedsLayout(self);
                })
        .method(showTyping, [](id self, SEL) { return dialog(self).showTyping; })
        .method(setShowTyping, [](id self, SEL, bool b) { dialog(self).showTyping = b; });

    // This class answers titleFont with its own storage; sharing the message with
    // TGDialogListTextView shares nothing but the selector.
    rt::ClassBuilder::withStorage<TGContactCellContentsStorage>(rt, "TGContactCellContents", "UIView")
        .ivar("_titleOffset", rt::IvarType::Point)
        .method(msg::initWithFrame, contactInit)
        .method(msg::layoutSubviews, contactLayoutSubviews)
        .method(msg::drawRect, contactDrawRect)
        .method(titleFirst, [](id self, SEL) { return contact(self).titleFirst; })
        .method(setTitleFirst, [](id self, SEL, ns::Str s) { contact(self).titleFirst = std::move(s); })
        .method(titleSecond, [](id self, SEL) { return contact(self).titleSecond; })
        .method(setTitleSecond, [](id self, SEL, ns::Str s) { contact(self).titleSecond = std::move(s); })
        .method(titleFont, [](id self, SEL) { return contact(self).titleFont; })
        .method(setTitleFont, [](id self, SEL, id f) { contact(self).titleFont = f; })
        .method(dateLabel, [](id self, SEL) { return contact(self).dateLabel; });

    // It needs no initialiser or layout method, because memberDrawRect uses fixed fonts and
    // points.
    rt::ClassBuilder::withStorage<TGGroupInfoUserContentStorage>(rt, "TGGroupInfoUserCollectionItemViewContent",
                                                                 "UIView")
        .method(msg::drawRect, memberDrawRect)
        .method(firstName, [](id self, SEL) { return member(self).firstName; })
        .method(setFirstName, [](id self, SEL, ns::Str s) { member(self).firstName = std::move(s); })
        .method(lastName, [](id self, SEL) { return member(self).lastName; })
        .method(setLastName, [](id self, SEL, ns::Str s) { member(self).lastName = std::move(s); })
        .method(status, [](id self, SEL) { return member(self).status; })
        .method(setStatus, [](id self, SEL, ns::Str s) { member(self).status = std::move(s); });

    // The rows of the app's collection screens (profile, group info).
    rt::ClassBuilder(rt, "TGCollectionItemView", "UIView");
    // This row is not in kSeparatorClasses, so it gets neither the separator variable nor its
    // initialiser.
    rt::ClassBuilder(rt, "TGGroupInfoUserCollectionItemView", "TGCollectionItemView");

    // The end of the name picks the superclass and the initialiser: "TGFlatActionCell" becomes a
    // UITableViewCell, "TGUserInfoPhoneCollectionItemView" a TGCollectionItemView. A cell added to
    // the list must therefore end in "Cell". The loop comes after TGCollectionItemView is
    // registered, as it names that class as a superclass.
    for (const char* name : kSeparatorClasses) {
        const bool cell = std::string_view(name).ends_with("Cell");
        rt::ClassBuilder b(rt, name, cell ? "UITableViewCell" : "TGCollectionItemView");
        // makeSeparator stores its layer under this name, so every class of the family declares
        // it.
        b.ivar("_separatorLayer");
        if (cell)
            b.method(msg::initWithStyle_reuseIdentifier, separatorCellInit);
        else
            b.method(msg::initWithFrame, separatorItemInit);
    }
}

bool isTelegram(const platform::ProcessConfig& c) {
    // The identifier may be absent, so it is tested before it is dereferenced for the search.
    return c.uikit && c.bundleIdentifier &&
           std::find(kBundleIdentifiers.begin(), kBundleIdentifiers.end(), *c.bundleIdentifier) !=
               kBundleIdentifiers.end();
}

}  // namespace

platform::ClassPack classPack() { return {"Telegram", isTelegram, registerTelegram}; }

}  // namespace telegram
