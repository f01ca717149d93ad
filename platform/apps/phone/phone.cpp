/*
 * Builds the phone dialer as runtime classes: a number display, a pad of twelve keys and a row of
 * buttons under it. Initialisers create the subviews and layoutSubviews computes their frames from
 * the bounds, reaching them through ivars or getters. The pad instead finds its keys among its
 * subviews and depends on the order they were added in. A key stores a key code and asks its own
 * class for an image at each layout, so the class that supplies the image methods decides the
 * drawing style.
 */
#include "platform/apps/phone/phone.h"

#include <cmath>

#include "platform/apps/drawn_images.h"
#include "platform/host/process.h"
#include "platform/runtime/class_builder.h"
#include "platform/runtime/nsobject.h"
#include "platform/uikit/drawing/cgcontext.h"
#include "platform/uikit/drawing/string_drawing.h"
#include "platform/uikit/drawing/uicolor.h"
#include "platform/uikit/text/label.h"
#include "platform/uikit/views/view.h"

namespace phone {

// The argument is a key code, not a text character: 5 gives "5", while the ASCII code of '5' (53)
// gives an empty string, as any value outside 0 to 11 does.
std::string keyDigit(int character) {
    if (character >= 0 && character <= 9) return std::string(1, static_cast<char>('0' + character));
    if (character == 10) return "*";
    if (character == 11) return "#";
    return "";
}

// The table is indexed by digit, so the range test has to come first. The keys 1, * and # yield an
// empty string, which keyImage takes as the sign to centre the digit.
std::string keyLetters(int character) {
    static const char* const letters[] = {"+", "", "ABC", "DEF", "GHI", "JKL", "MNO", "PQRS", "TUV", "WXYZ"};
    return character >= 0 && character <= 9 ? letters[character] : "";
}

namespace {

using cg::CGRectMake;
using rt::id;
using rt::Id;
using rt::SEL;

constexpr long kAlignCenter = 1;
constexpr double kKey = 75;  // a key's side, points

Id newView(id anyObject, const char* className, cg::CGRect frame) {
    return msg::initWithFrame(msg::alloc(rt::runtimeOf(anyObject).lookUpClass(className)), frame);
}

void centredText(cairo_t* cr, const std::string& text, double size, double cx, double cy, bool bold = false) {
    if (text.empty()) return;
    cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL,
                           bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, size);
    cairo_text_extents_t e;
    cairo_text_extents(cr, text.c_str(), &e);
    // Cairo places text by its origin on the baseline, and the bearings are the offsets from there
    // to the inked box. With width 20, x bearing 2 and cx 37.5 the origin goes to 25.5, so the ink
    // spans 27.5 to 47.5, centred on cx.
    cairo_move_to(cr, cx - e.width / 2 - e.x_bearing, cy - e.height / 2 - e.y_bearing);
    cairo_show_text(cr, text.c_str());
}

// --- the keys' images (class methods) -------------------------------------------------

// A ring with the digit and its letters: dark on the light keypad, white in the
// white version; a pressed key's ring is filled.
Id keyImage(id, SEL, int character, bool highlighted, bool whiteVersion) {
    const double ink = whiteVersion ? 1.0 : 0.11;
    return apps::drawnImage({kKey, kKey}, [&](cairo_t* cr) {
        // The radius is 36.5, and the 1.5 wide stroke reaches out to 37.25, just inside the
        // image's half width of 37.5, so the ring is not clipped.
        cairo_arc(cr, kKey / 2, kKey / 2, kKey / 2 - 1, 0, 2 * M_PI);
        if (highlighted) {
            cairo_set_source_rgba(cr, ink, ink, ink, 0.35);
            // Keeps the circle as the current path; a plain cairo_fill would clear it and leave
            // the stroke below with nothing to draw.
            cairo_fill_preserve(cr);
        }
        cairo_set_source_rgba(cr, ink, ink, ink, 1);
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
        const std::string letters = keyLetters(character);
        // A digit with letters moves up 6 points, to y 31.5, and its letters go to 54.5. Keys
        // without letters (1, * and #) have their sign in the middle, at 37.5.
        centredText(cr, keyDigit(character), 30, kKey / 2, letters.empty() ? kKey / 2 : kKey / 2 - 6);
        centredText(cr, letters, 9, kKey / 2, kKey / 2 + 17, true);
    });
}
// Sends the longer message back to cls instead of calling keyImage, so a subclass that overrides
// only that one changes the shorter forms as well.
Id keyImageHighlighted(id cls, SEL, int character, bool highlighted) {
    return msg::imageForCharacter_highlighted_whiteVersion(cls, character, highlighted, false);
}
Id keyImagePlain(id cls, SEL, int character) { return msg::imageForCharacter_highlighted(cls, character, false); }

// --- TPNumberPadButton ------------------------------------------------------------------

TPNumberPadButtonStorage& key(id self) { return rt::as<TPNumberPadButtonStorage>(self); }

// The frame comes from the fixed key size, so the caller gives none. The image view stays empty
// here, because the image depends on the highlight and is picked at layout.
Id keyInitForCharacter(id self, SEL, int character) {
    Id me = msg::initWithFrame(self, CGRectMake(0, 0, kKey, kKey));
    if (!me) return me;
    key(me).character = character;
    Id imageView = newView(me, "UIImageView", CGRectMake(0, 0, kKey, kKey));
    rt::setIvarObject(me, "_imageView", imageView);
    msg::addSubview(me, imageView);
    return me;
}

void keyLayoutSubviews(id self, SEL) {
    ui::callSuper(self, "TPNumberPadButton", msg::layoutSubviews);
    Id imageView = rt::ivarObject(self, "_imageView");
    msg::setFrame(imageView, msg::bounds(self));
    // The image methods are class methods registered on TPNumberPadLightStyleButton, not on
    // TPNumberPadButton, so they must be sent to the object's actual class.
    rt::Class cls = rt::object_getClass(self);
    const int c = key(self).character;
    msg::setImage(imageView, msg::isHighlighted(self) ? msg::imageForCharacter_highlighted(cls, c, true)
                                                      : msg::imageForCharacter(cls, c));
}

// --- TPNumberPad --------------------------------------------------------------------------

// Keys in reading order: 1 2 3, 4 5 6, 7 8 9, * 0 #.
int characterAt(int index) { return index < 9 ? index + 1 : index == 9 ? 10 : index == 10 ? 0 : 11; }

// Adds the keys in reading order, which padLayoutSubviews turns into rows and columns; another
// order would put them in other places.
Id padInitWithFrame(id self, SEL, cg::CGRect frame) {
    Id me = ui::callSuper(self, "TPNumberPad", msg::initWithFrame, frame);
    if (!me) return me;
    rt::Class keyClass = rt::runtimeOf(me).lookUpClass("TPNumberPadLightStyleButton");
    for (int i = 0; i < 12; ++i) msg::addSubview(me, msg::initForCharacter(msg::alloc(keyClass), characterAt(i)));
    return me;
}

void padLayoutSubviews(id self, SEL) {
    ui::callSuper(self, "TPNumberPad", msg::layoutSubviews);
    const cg::CGRect b = msg::bounds(self);
    // Columns keep a fixed distance while rows share the height. At 276 by 340 a row is 85 tall,
    // so keys start at y 5, 90, 175 and 260, and at x 5.5, 100.5 and 195.5.
    const double columnStep = 95, rowStep = b.size.height / 4;
    int i = 0;
    for (const Id& k : msg::subviews(self)) {
        // Subviews that are not keys are passed over without advancing i, so they leave no gap in
        // the grid.
        if (!rt::asOrNull<TPNumberPadButtonStorage>(k.get())) continue;
        const int row = i / 3, column = i % 3;
        msg::setFrame(k, CGRectMake(b.size.width / 2 + (column - 1) * columnStep - kKey / 2,
                                    row * rowStep + (rowStep - kKey) / 2, kKey, kKey));
        ++i;
    }
}

// Searches the subviews in order and answers an empty Id when no key has the code.
Id padButtonForCharacter(id self, SEL, int character) {
    for (const Id& k : msg::subviews(self))
        if (auto* s = rt::asOrNull<TPNumberPadButtonStorage>(k.get()); s && s->character == character) return k;
    return {};
}

// --- PHHandsetDialerLCDView ---------------------------------------------------------------

Id lcdInitWithFrame(id self, SEL, cg::CGRect frame) {
    Id me = ui::callSuper(self, "PHHandsetDialerLCDView", msg::initWithFrame, frame);
    if (!me) return me;
    Id number = newView(me, "UILabel", cg::CGRectZero);
    msg::setFont(number, ui::systemFont(34));
    msg::setTextAlignment(number, kAlignCenter);
    Id name = newView(me, "PHHandsetDialerNameLabelView", cg::CGRectZero);
    rt::setIvarObject(me, "_numberLabel", number);
    rt::setIvarObject(me, "_nameLabelView", name);
    msg::addSubview(me, number);
    msg::addSubview(me, name);
    return me;
}

void lcdLayoutSubviews(id self, SEL) {
    ui::callSuper(self, "PHHandsetDialerLCDView", msg::layoutSubviews);
    const cg::CGRect b = msg::bounds(self);
    // At the dialer's LCD height of 96 the number spans 28.8 to 70.8 and the name 72.8 to 94.8, 2
    // points below it and still inside the view.
    msg::setFrame(msg::numberLabel(self), CGRectMake(0, b.size.height * 0.3, b.size.width, 42));
    msg::setFrame(msg::nameLabelView(self), CGRectMake(0, b.size.height * 0.3 + 44, b.size.width, 22));
}

Id nameViewInitWithFrame(id self, SEL, cg::CGRect frame) {
    Id me = ui::callSuper(self, "PHHandsetDialerNameLabelView", msg::initWithFrame, frame);
    if (!me) return me;
    Id label = newView(me, "UILabel", cg::CGRectZero);
    msg::setFont(label, ui::systemFont(15));
    msg::setTextAlignment(label, kAlignCenter);
    rt::setIvarObject(me, "_nameAndLabelLabel", label);
    msg::addSubview(me, label);
    return me;
}

void nameViewLayoutSubviews(id self, SEL) {
    ui::callSuper(self, "PHHandsetDialerNameLabelView", msg::layoutSubviews);
    msg::setFrame(msg::nameAndLabelLabel(self), msg::bounds(self));
}

// --- PHHandsetDialerView ------------------------------------------------------------------

// The call button's handset, white.
Id handsetGlyph() {
    return apps::drawnImage({30, 30}, [](cairo_t* cr) {
        cairo_set_source_rgba(cr, 1, 1, 1, 1);
        cairo_set_line_width(cr, 7);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        // Angles run clockwise on screen because y points down: from 207 to 333 degrees the arc
        // passes over the top of its circle, at y 9, and the thick round-ended stroke gives it the
        // shape of a receiver.
        cairo_arc(cr, 15, 22, 13, M_PI * 1.15, M_PI * 1.85);
        cairo_stroke(cr);
    });
}

// The delete key: a left-pointing tag with a cross, grey.
Id deleteGlyph() {
    return apps::drawnImage({30, 22}, [](cairo_t* cr) {
        cairo_set_source_rgba(cr, 0.55, 0.55, 0.58, 1);
        cairo_set_line_width(cr, 1.5);
        cairo_move_to(cr, 1, 11);
        cairo_line_to(cr, 9, 2);
        cairo_line_to(cr, 29, 2);
        cairo_line_to(cr, 29, 20);
        cairo_line_to(cr, 9, 20);
        // Closing the tag ends its outline, and the cross follows as separate subpaths, so a
        // single stroke draws both in the same width and colour. The cross is centred at (18, 11),
        // half the image's height.
        cairo_close_path(cr);
        cairo_move_to(cr, 14, 7);
        cairo_line_to(cr, 22, 15);
        cairo_move_to(cr, 22, 7);
        cairo_line_to(cr, 14, 15);
        cairo_stroke(cr);
    });
}

Id dialerInitWithFrame(id self, SEL, cg::CGRect frame) {
    Id me = ui::callSuper(self, "PHHandsetDialerView", msg::initWithFrame, frame);
    if (!me) return me;
    msg::setBackgroundColor(me, ui::whiteColor());
    // Creates, records and adds a view in one step. Later parts lie above earlier ones, so the
    // order of the calls below is the stacking order.
    auto part = [&](const char* ivar, const char* className) {
        Id v = newView(me, className, cg::CGRectZero);
        rt::setIvarObject(me, ivar, v);
        msg::addSubview(me, v);
        return v;
    };
    part("_lcdView", "PHHandsetDialerLCDView");
    for (const char* blank : {"_topBlankView", "_bottomBlankView", "_leftBlankView", "_rightBlankView"})
        msg::setBackgroundColor(part(blank, "UIView"), ui::whiteColor());
    part("_phonePad", "TPNumberPad");
    // Black at 0.4 opacity, added after the pad so that it lies over it. Alpha 0 keeps it
    // invisible until it is raised.
    Id dimming = part("_dimmingView", "UIView");
    msg::setBackgroundColor(dimming, ui::white(0, 0.4));
    msg::setAlpha(dimming, 0);
    // The call button gets its green and glyph when it is made, before it is
    // added, as on the device: the colour it is sent when added comes last.
    Id call = newView(me, "TPSuperBottomBarButton", cg::CGRectZero);
    msg::setBackgroundColor(call, ui::rgba(0.298, 0.851, 0.392));
    msg::setImage_forState(call, handsetGlyph(), ui::UIControlStateNormal);
    rt::setIvarObject(me, "_callButton", call);
    msg::addSubview(me, call);
    Id del = part("_deleteButton", "TPButton");
    msg::setImage_forState(del, deleteGlyph(), ui::UIControlStateNormal);
    return me;
}

// The LCD on top, the pad under it with the blank views filling the margins,
// the bottom bar's buttons under the pad.
void dialerLayoutSubviews(id self, SEL) {
    ui::callSuper(self, "PHHandsetDialerView", msg::layoutSubviews);
    const cg::CGRect b = msg::bounds(self);
    const double w = b.size.width, lcdHeight = 96, padTop = lcdHeight + 4, padWidth = 276;
    // At most 340 points, less when the view is short, and never below zero. The 70 kept free hold
    // a 4 point gap and the 56 point call button, with 10 to spare: a height of 568 gives 340, 480
    // gives 310, and 170 or less gives 0.
    const double padHeight = std::max(0.0, std::min(340.0, b.size.height - padTop - 70));
    const double side = (w - padWidth) / 2, bottomBar = padTop + padHeight + 4;
    msg::setFrame(msg::lcdView(self), CGRectMake(0, 0, w, lcdHeight));
    msg::setFrame(msg::topBlankView(self), CGRectMake(0, lcdHeight, w, padTop - lcdHeight));
    msg::setFrame(msg::bottomBlankView(self), CGRectMake(0, padTop + padHeight, w, bottomBar - padTop - padHeight));
    msg::setFrame(msg::leftBlankView(self), CGRectMake(0, padTop, side, padHeight));
    msg::setFrame(msg::rightBlankView(self), CGRectMake(w - side, padTop, side, padHeight));
    msg::setFrame(msg::phonePad(self), CGRectMake(side, padTop, padWidth, padHeight));
    // Must stay equal to the pad's frame, or part of the pad would not be dimmed.
    msg::setFrame(msg::dimmingView(self), CGRectMake(side, padTop, padWidth, padHeight));
    msg::setFrame(msg::callButton(self), CGRectMake(w / 2 - 36, bottomBar, 72, 56));
    msg::setFrame(msg::deleteButton(self), CGRectMake(w / 2 + 72, bottomBar + 14, 44, 30));
}

// --- TPSuperBottomBarButton, TPRevealingRingView, TPBackgroundRoundedRectView ----------------

Id bottomBarButtonInitWithFrame(id self, SEL, cg::CGRect frame) {
    Id me = ui::callSuper(self, "TPSuperBottomBarButton", msg::initWithFrame, frame);
    // 28 is half the button's laid-out height of 56, which makes its short sides full half
    // circles.
    if (me) msg::calayer::setCornerRadius(msg::layer(me), 28);
    return me;
}

void roundedRectDrawRect(id self, SEL, cg::CGRect rect) {
    Id colour = rt::as<TPBackgroundRoundedRectViewStorage>(self).roundedRectColor;
    if (!colour) return;
    cg::CGContextRef c = cg::UIGraphicsGetCurrentContext();
    cg::CGContextSetFillColorWithColor(c, msg::CGColor(colour));
    cg::CGContextFillRect(c, rect);
}

// Reads the ivar as it stands, with no loading step, because the initialisers have filled it
// already. Name has to point to a constant array with static storage, so string literals can't be
// used directly.
template <const char* Name>
Id ivarGetter(id self, SEL) {
    return rt::ivarObject(self, Name);
}
constexpr char kLcd[] = "_lcdView";
constexpr char kPad[] = "_phonePad";
constexpr char kDimming[] = "_dimmingView";
constexpr char kTop[] = "_topBlankView";
constexpr char kBottom[] = "_bottomBlankView";
constexpr char kLeft[] = "_leftBlankView";
constexpr char kRight[] = "_rightBlankView";
constexpr char kCall[] = "_callButton";
constexpr char kDelete[] = "_deleteButton";
constexpr char kNumber[] = "_numberLabel";
constexpr char kNameView[] = "_nameLabelView";
constexpr char kNameLabel[] = "_nameAndLabelLabel";

// Superclasses are registered ahead of the classes that name them, TPButton before
// TPSuperBottomBarButton for example. The ivar names given here must match the strings the
// initialisers and getters use.
void registerPhone(rt::Runtime& rt) {
    rt::ClassBuilder(rt, "PhoneRootView", "UIView");

    rt::ClassBuilder(rt, "TPButton", "UIButton");
    rt::ClassBuilder(rt, "TPSuperBottomBarButton", "TPButton").method(msg::initWithFrame, bottomBarButtonInitWithFrame);
    rt::ClassBuilder::withStorage<TPRevealingRingViewStorage>(rt, "TPRevealingRingView", "UIView")
        .method(msg::colorInsideRing,
                [](id self, SEL) { return rt::as<TPRevealingRingViewStorage>(self).colorInsideRing; })
        .method(msg::setColorInsideRing,
                [](id self, SEL, id c) { rt::as<TPRevealingRingViewStorage>(self).colorInsideRing = c; });
    rt::ClassBuilder::withStorage<TPBackgroundRoundedRectViewStorage>(rt, "TPBackgroundRoundedRectView", "UIView")
        .method(msg::roundedRectColor,
                [](id self, SEL) { return rt::as<TPBackgroundRoundedRectViewStorage>(self).roundedRectColor; })
        .method(msg::setRoundedRectColor,
                [](id self, SEL, id c) { rt::as<TPBackgroundRoundedRectViewStorage>(self).roundedRectColor = c; })
        .method(msg::drawRect, roundedRectDrawRect);

    // Holds a key's code, image view and layout. Subclasses have to supply the imageForCharacter:
    // class methods, which layout sends to the key's class.
    rt::ClassBuilder::withStorage<TPNumberPadButtonStorage>(rt, "TPNumberPadButton", "UIControl")
        .ivar("_imageView")
        .method(msg::initForCharacter, keyInitForCharacter)
        .method(msg::character, [](id self, SEL) { return key(self).character; })
        .method(msg::layoutSubviews, keyLayoutSubviews);
    rt::ClassBuilder(rt, "TPNumberPadLightStyleButton", "TPNumberPadButton")
        .classMethod(msg::imageForCharacter_highlighted_whiteVersion, keyImage)
        .classMethod(msg::imageForCharacter_highlighted, keyImageHighlighted)
        .classMethod(msg::imageForCharacter, keyImagePlain);
    rt::ClassBuilder(rt, "TPNumberPad", "UIView")
        .method(msg::initWithFrame, padInitWithFrame)
        .method(msg::layoutSubviews, padLayoutSubviews)
        .method(msg::buttonForCharacter, padButtonForCharacter);

    rt::ClassBuilder(rt, "PHHandsetDialerNameLabelView", "UIView")
        .ivar("_nameAndLabelLabel")
        .method(msg::initWithFrame, nameViewInitWithFrame)
        .method(msg::layoutSubviews, nameViewLayoutSubviews)
        .method(msg::nameAndLabelLabel, ivarGetter<kNameLabel>);
    rt::ClassBuilder(rt, "PHHandsetDialerLCDView", "UIView")
        .ivar("_numberLabel")
        .ivar("_nameLabelView")
        .method(msg::initWithFrame, lcdInitWithFrame)
        .method(msg::layoutSubviews, lcdLayoutSubviews)
        .method(msg::numberLabel, ivarGetter<kNumber>)
        .method(msg::nameLabelView, ivarGetter<kNameView>);
    rt::ClassBuilder(rt, "PHAbstractDialerView", "UIView");
    rt::ClassBuilder(rt, "PHHandsetDialerView", "PHAbstractDialerView")
        .ivar("_lcdView")
        .ivar("_phonePad")
        .ivar("_dimmingView")
        .ivar("_topBlankView")
        .ivar("_bottomBlankView")
        .ivar("_leftBlankView")
        .ivar("_rightBlankView")
        .ivar("_callButton")
        .ivar("_deleteButton")
        .method(msg::initWithFrame, dialerInitWithFrame)
        .method(msg::layoutSubviews, dialerLayoutSubviews)
        .method(msg::lcdView, ivarGetter<kLcd>)
        .method(msg::phonePad, ivarGetter<kPad>)
        .method(msg::dimmingView, ivarGetter<kDimming>)
        .method(msg::topBlankView, ivarGetter<kTop>)
        .method(msg::bottomBlankView, ivarGetter<kBottom>)
        .method(msg::leftBlankView, ivarGetter<kLeft>)
        .method(msg::rightBlankView, ivarGetter<kRight>)
        .method(msg::callButton, ivarGetter<kCall>)
        .method(msg::deleteButton, ivarGetter<kDelete>);
}

// The classes derive from UIKit ones, so a process without UIKit is refused even if its identifier
// matches.
bool isPhone(const platform::ProcessConfig& c) { return c.uikit && c.bundleIdentifier == kPhoneBundleIdentifier; }

}  // namespace

platform::ClassPack classPack() { return {"Phone", isPhone, registerPhone}; }

}  // namespace phone
