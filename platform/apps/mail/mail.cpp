#include "platform/apps/mail/mail.h"

#include "platform/foundation/attributed_string_object.h"
#include "platform/host/process.h"
#include "platform/runtime/class_builder.h"
#include "platform/uikit/drawing/uicolor.h"
#include "platform/uikit/tables/tables.h"
#include "platform/uikit/text/label.h"

namespace mail {

namespace {

using rt::id;
using rt::Id;
using rt::SEL;

// Only the unread flag lives here; the cell's strings and subviews are named instance variables.
struct MailboxContentViewCellStorage : ui::UITableViewCellStorage {
    bool unread = false;
};

// Mail's fixed text colours: black for sender and subject, grey for the rest.
Id black() { return ui::blackColor(); }
Id grey() { return ui::rgba(0x8e / 255.0, 0x8e / 255.0, 0x93 / 255.0); }

// An attributed string of one colour, kept in an instance variable.
void keepString(id cell, const char* ivar, const ns::Str& text, Id colour) {
    // Absent text stores nil, so a reused cell does not keep the previous message's string. Text
    // that is present but empty still makes an attributed string, of length 0.
    if (!text) {
        rt::setIvarObject(cell, ivar, nullptr);
        return;
    }
    ns::AttributedString s(*text);
    // The range covers the whole string, so no character is left without the colour.
    s.addAttribute(ns::NSForegroundColorAttributeName, colour, ns::NSRange{0, s.length()});
    rt::setIvarObject(cell, ivar, ns::attributedStringObject(s));
}

// --- MailboxContentViewCell ----------------------------------------------------------

// The cell draws its strings on a white static view filling its content view;
// the mailbox's name sits in a small grey label on it.
Id contentCellInit(id self, SEL, long style, ns::Str reuseIdentifier) {
    Id me = ui::callSuper(self, "MailboxContentViewCell", msg::initWithStyle_reuseIdentifier, style,
                          std::move(reuseIdentifier));
    // Nothing is built when the superclass initialiser fails, and nil is passed on.
    if (!me) return me;
    Id staticView = ui::makeView("UIView");
    msg::setBackgroundColor(staticView, ui::whiteColor());
    msg::addSubview(msg::contentView(me), staticView);
    Id nameLabel = ui::makeView("UILabel");
    msg::setFont(nameLabel, ui::systemFont(12));
    msg::setTextAlignment(nameLabel, 2);  // NSTextAlignmentRight
    msg::setTextColor(nameLabel, grey());
    // The label goes into the white view and not beside it, so it is drawn on top of the white and
    // moves with that view.
    msg::addSubview(staticView, nameLabel);
    // Layout and setMailboxName: find the two views again through these variables.
    rt::setIvarObject(me, "_staticView", staticView);
    rt::setIvarObject(me, "_mailboxNameLabel", nameLabel);
    return me;
}

void contentCellLayoutSubviews(id self, SEL) {
    ui::callSuper(self, "MailboxContentViewCell", msg::layoutSubviews);
    const cg::CGRect b = msg::bounds(self);
    msg::setFrame(rt::ivarObject(self, "_staticView"), b);
    // Placed from the bottom right corner: in a cell of 320 x 80 points the label covers x 205 to
    // 305 and y 56 to 72, leaving 15 points at the right and 8 below.
    msg::setFrame(rt::ivarObject(self, "_mailboxNameLabel"),
                  cg::CGRectMake(b.size.width - 115, b.size.height - 24, 100, 16));
}

// --- MailboxGroupedPickerTableCell ----------------------------------------------------

// The mailbox's name, in its own label beside the mailbox icon.
Id pickerCellInit(id self, SEL, long style, ns::Str reuseIdentifier) {
    Id me = ui::callSuper(self, "MailboxGroupedPickerTableCell", msg::initWithStyle_reuseIdentifier, style,
                          std::move(reuseIdentifier));
    if (!me) return me;
    Id label = ui::makeView("UILabel");
    msg::setTextColor(label, black());
    msg::addSubview(msg::contentView(me), label);
    rt::setIvarObject(me, "_mailboxText", label);
    return me;
}

void pickerCellLayoutSubviews(id self, SEL) {
    ui::callSuper(self, "MailboxGroupedPickerTableCell", msg::layoutSubviews);
    const cg::CGRect b = msg::bounds(self);
    // The first 52 points stay free for the icon and the last 15 as a margin: a cell 320 wide
    // gives a label 253 wide, from x = 52 to 305, over the full height.
    msg::setFrame(rt::ivarObject(self, "_mailboxText"), cg::CGRectMake(52, 0, b.size.width - 67, b.size.height));
}

void registerMail(rt::Runtime& rt) {
    // The three string variables are declared with the same constants that the setters pass to
    // keepString, so a rename needs only the constant changed.
    rt::ClassBuilder::withStorage<MailboxContentViewCellStorage>(rt, "MailboxContentViewCell", "UITableViewCell")
        .ivar("_mailboxNameLabel")
        .ivar("_staticView")
        .ivar(kAttributedSubject)
        .ivar(kAttributedAddress)
        .ivar(kAttributedSummary)
        .method(msg::initWithStyle_reuseIdentifier, contentCellInit)
        .method(msg::layoutSubviews, contentCellLayoutSubviews)
        .method(msg::mail::setSender, [](id self, SEL, ns::Str s) { keepString(self, kAttributedAddress, s, black()); })
        .method(msg::mail::setSubject,
                [](id self, SEL, ns::Str s) { keepString(self, kAttributedSubject, s, black()); })
        .method(msg::mail::setSummary, [](id self, SEL, ns::Str s) { keepString(self, kAttributedSummary, s, grey()); })
        .method(msg::mail::setMailboxName,
                [](id self, SEL, ns::Str s) { msg::setText(rt::ivarObject(self, "_mailboxNameLabel"), std::move(s)); })
        .method(msg::mail::isUnread, [](id self, SEL) { return rt::as<MailboxContentViewCellStorage>(self).unread; })
        .method(msg::mail::setUnread,
                [](id self, SEL, bool on) { rt::as<MailboxContentViewCellStorage>(self).unread = on; });

    // Answers the same setMailboxName: message as the message cell, but writes to its own label
    // variable.
    rt::ClassBuilder(rt, "MailboxGroupedPickerTableCell", "UITableViewCell")
        .ivar("_mailboxText")
        .method(msg::initWithStyle_reuseIdentifier, pickerCellInit)
        .method(msg::layoutSubviews, pickerCellLayoutSubviews)
        .method(msg::mail::setMailboxName,
                [](id self, SEL, ns::Str s) { msg::setText(rt::ivarObject(self, "_mailboxText"), std::move(s)); });
}

}  // namespace

platform::ClassPack classPack() {
    return {"Mail", [](const platform::ProcessConfig& c) { return c.uikit && c.bundleIdentifier == kBundleIdentifier; },
            registerMail};
}

}  // namespace mail
