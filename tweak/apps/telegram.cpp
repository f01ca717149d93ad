#include "tweak/apps/telegram.h"

#include <string>

#include "platform/apps/telegram/messages.h"
#include "platform/foundation/string_object.h"
#include "platform/uikit/drawing/messages.h"
#include "platform/uikit/drawing/string_drawing.h"
#include "platform/uikit/text/messages.h"
#include "platform/uikit/views/messages.h"
#include "tweak/core/derived_colours.h"
#include "tweak/core/state.h"

namespace tintara {

namespace {

using cg::CGRect;
using cg::CGRectMake;
using rt::id;
using rt::Id;
using rt::SEL;

const ClassRef kUIFont("UIFont");

// A rectangle variable (zero when the class has none); only its size is used.
cg::CGSize storedSize(id self, const char* name) {
    return cg::rectFrom(rt::ivarValue(self, name).value_or(rt::Rect4{})).size;
}

// The string in an object variable, or the empty string for nil.
std::string storedString(id self, const char* name) { return ns::stringValue(rt::ivarObject(self, name)).value_or(""); }

// "%@" of a string: nil formats as the platform formats a nil object.
std::string formatted(const ns::Str& s) { return s.value_or("(null)"); }

// "%@ %@" of first and second when second is not nil, else "%@" of first.
std::string fullName(const ns::Str& first, const ns::Str& second) {
    return second ? formatted(first) + " " + *second : formatted(first);
}

Id dialogTextColor(id self, SEL) { return palette(self).text; }

void dialogSetTextColor(id self, SEL cmd, id) {
    TGDialogListTextView_setTextColor.saved(self, cmd, palette(self).text);
}

// The dialog row in the view's own coordinates: the title on the first line,
// a group's author on the second, then the message (or what is being typed)
// in the faded text colour. The rectangle given is not used.
void dialogDrawRect(id self, SEL, CGRect) {
    Id text = palette(self).text;
    Id faded = atAlpha(text, kFadedTextAlpha);
    const cg::CGSize title = storedSize(self, "_titleFrame");
    const cg::CGSize message = storedSize(self, "_textFrame");
    Id messageFont = msg::telegram::textFont(self);

    double y = title.height;
    if (msg::telegram::isMultichat(self)) {
        const cg::CGSize author = storedSize(self, "_authorNameFrame");
        ui::drawInRect(
            ui::attributedString(storedString(self, "_authorName"), msg::telegram::authorNameFont(self), text),
            CGRectMake(0, title.height, author.width, author.height));
        y = 2 * title.height;
    }
    ui::drawInRect(ui::attributedString(storedString(self, "_title"), msg::telegram::titleFont(self), text),
                   CGRectMake(0, 0, title.width, title.height));
    const ns::Str shown = msg::telegram::showTyping(self) ? msg::telegram::typingText(self) : msg::text(self);
    ui::drawInRect(ui::attributedString(shown.value_or(""), messageFont, faded),
                   CGRectMake(0, y, message.width, message.height));
}

// The name at the stored offset; then the date label is placed under it, shown
// and (again) made a subview, at every draw.
void contactDrawRect(id self, SEL, CGRect r) {
    Id text = palette(self).text;
    const cg::CGPoint offset = cg::pointFrom(rt::ivarValue(self, "_titleOffset").value_or(rt::Rect4{}));
    const std::string name = fullName(msg::telegram::titleFirst(self), msg::telegram::titleSecond(self));
    ui::drawAtPoint(ui::attributedString(name, msg::telegram::titleFont(self), text), offset);

    Id dateLabel = msg::telegram::dateLabel(self);
    msg::setFrame(dateLabel, CGRectMake(offset.x, 25, r.size.width, r.size.height));
    msg::setAlpha(dateLabel, 1.0);
    msg::setHidden(dateLabel, false);
    msg::addSubview(self, dateLabel);
}

void memberDrawRect(id self, SEL, CGRect) {
    Id text = palette(self).text;
    rt::Class font = kUIFont.get(state(self));
    const std::string name = fullName(msg::telegram::firstName(self), msg::telegram::lastName(self));
    ui::drawAtPoint(ui::attributedString(name, msg::systemFontOfSize(font, 16), text), cg::CGPoint{0, 0});
    ui::drawAtPoint(
        ui::attributedString(msg::telegram::status(self).value_or(""), msg::systemFontOfSize(font, 12), text),
        cg::CGPoint{0, 25});
}

template <Replacement<void()>& R>
void separatorLayoutSubviews(id self, SEL cmd) {
    R.saved(self, cmd);
    msg::calayer::setBackgroundColor(rt::ivarObject(self, "_separatorLayer"),
                                     msg::CGColor(primaryShifted(state(self), 40, 10)));
}

}  // namespace

Replacement<Id()> TGDialogListTextView_textColor{dialogTextColor};
Replacement<void(id)> TGDialogListTextView_setTextColor{dialogSetTextColor};
Replacement<void(CGRect)> TGDialogListTextView_drawRect{dialogDrawRect};
Replacement<void(CGRect)> TGContactCellContents_drawRect{contactDrawRect};
Replacement<void(CGRect)> TGGroupInfoUserCollectionItemViewContent_drawRect{memberDrawRect};

Replacement<void()> TGDialogListCell_layoutSubviews{separatorLayoutSubviews<TGDialogListCell_layoutSubviews>};
Replacement<void()> TGContactCell_layoutSubviews{separatorLayoutSubviews<TGContactCell_layoutSubviews>};
Replacement<void()> TGDialogListSearchCell_layoutSubviews{
    separatorLayoutSubviews<TGDialogListSearchCell_layoutSubviews>};
Replacement<void()> TGFlatActionCell_layoutSubviews{separatorLayoutSubviews<TGFlatActionCell_layoutSubviews>};
Replacement<void()> TGUserInfoAddPhoneCollectionItemView_layoutSubviews{
    separatorLayoutSubviews<TGUserInfoAddPhoneCollectionItemView_layoutSubviews>};
Replacement<void()> TGUserInfoButtonCollectionItemView_layoutSubviews{
    separatorLayoutSubviews<TGUserInfoButtonCollectionItemView_layoutSubviews>};
Replacement<void()> TGUserInfoEditingPhoneCollectionItemView_layoutSubviews{
    separatorLayoutSubviews<TGUserInfoEditingPhoneCollectionItemView_layoutSubviews>};
Replacement<void()> TGUserInfoEditingVariantCollectionItemView_layoutSubviews{
    separatorLayoutSubviews<TGUserInfoEditingVariantCollectionItemView_layoutSubviews>};
Replacement<void()> TGUserInfoPhoneCollectionItemView_layoutSubviews{
    separatorLayoutSubviews<TGUserInfoPhoneCollectionItemView_layoutSubviews>};
Replacement<void()> TGUserInfoVariantCollectionItemView_layoutSubviews{
    separatorLayoutSubviews<TGUserInfoVariantCollectionItemView_layoutSubviews>};

}  // namespace tintara
