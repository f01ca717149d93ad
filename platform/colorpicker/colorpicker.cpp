/*
 * Keeps one colour as a packed number in the controller's storage and mirrors it in a swatch, a
 * hex label and a slider. The number changes in two ways: viewWillAppear reads it from the
 * domain's file, and pickColour takes a new one after writing it there. Both need the key and the
 * domain set beforehand. The views are refreshed through show, which can run only once loadView
 * has created them.
 */
#include "platform/colorpicker/colorpicker.h"

#include <cstdio>

#include "platform/foundation/files.h"
#include "platform/foundation/notify.h"
#include "platform/runtime/class_builder.h"
#include "platform/runtime/nsobject.h"
#include "platform/uikit/controls/messages.h"
#include "platform/uikit/drawing/uicolor.h"
#include "platform/uikit/text/label.h"
#include "platform/uikit/views/view_controller.h"

namespace colorpicker {

namespace {

using rt::id;
using rt::Id;
using rt::SEL;

struct PickerStorage : ui::UIViewControllerStorage {
    ns::Str key;
    ns::Str defaults;
    bool usesAlpha = false;
    bool usesRGB = false;
    // Packed as 0xRRGGBB. This middle grey is what the picker shows until a stored colour is read
    // or one is picked.
    unsigned rgb = 0x808080;
    Id swatch, hexLabel, slider;
};

PickerStorage& picker(id self) { return rt::as<PickerStorage>(self); }

std::string domainPath(const std::string& domain) { return "/var/mobile/Library/Preferences/" + domain + ".plist"; }

std::string hexOf(unsigned rgb) {
    // Exactly "#", six digits and the terminating NUL. The mask keeps the number to six digits and
    // the format pads it: 0xFF gives "#0000ff".
    char text[8];
    std::snprintf(text, sizeof text, "#%06x", rgb & 0xFFFFFF);
    return text;
}

// "#rrggbb" with an optional ":alpha"; nothing for anything else.
std::optional<unsigned> parseHex(const std::string& text) {
    // The length check makes the six digit reads below valid. Characters from the eighth on are
    // not looked at, so "#ff8000:1" yields 0xff8000.
    if (text.size() < 7 || text[0] != '#') return std::nullopt;
    unsigned v = 0;
    for (std::size_t i = 1; i < 7; ++i) {
        const char c = text[i];
        const int d = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
        if (d < 0) return std::nullopt;
        v = v * 16 + static_cast<unsigned>(d);
    }
    return v;
}

Id colourOf(unsigned rgb) {
    return ui::rgba(((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0);
}

void show(id self) {
    PickerStorage& s = picker(self);
    msg::setBackgroundColor(s.swatch, colourOf(s.rgb));
    msg::setText(s.hexLabel, hexOf(s.rgb));
    // Brightness is the largest channel, as in the HSV model: 0x204080 has 128 as its largest and
    // puts the slider at about 0.5.
    const double brightness = std::max({(s.rgb >> 16) & 0xFF, (s.rgb >> 8) & 0xFF, s.rgb & 0xFF}) / 255.0;
    msg::setValue(s.slider, static_cast<float>(brightness));
}

void loadView(id self, SEL) {
    PickerStorage& s = picker(self);
    Id view = ui::makeView("UIView", cg::CGRectMake(0, 0, 320, 504));
    msg::setBackgroundColor(view, ui::whiteColor());
    msg::setView(self, view);
    msg::addSubview(view, ui::makeView("PFColorWheelView", cg::CGRectMake(30, 24, 260, 260)));
    s.slider = ui::makeView("UISlider", cg::CGRectMake(30, 304, 260, 31));
    msg::addSubview(view, s.slider);
    s.swatch = ui::makeView("UIView", cg::CGRectMake(30, 356, 64, 64));
    msg::addSubview(view, s.swatch);
    s.hexLabel = ui::makeView("UILabel", cg::CGRectMake(110, 356, 180, 64));
    msg::setFont(s.hexLabel, ui::systemFont(24));
    msg::addSubview(view, s.hexLabel);
    // Comes last because show writes to the swatch, label and slider made above.
    show(self);
}

// Shows the stored colour each time the picker appears.
void viewWillAppear(id self, SEL, bool) {
    PickerStorage& s = picker(self);
    // A missing key, file or entry, or a value that is not a readable colour string, leaves the
    // current colour in place.
    if (s.key && s.defaults)
        if (auto stored = ns::dictionaryWithContentsOfFile(domainPath(*s.defaults)))
            if (const ns::Value* v = ns::objectForKey(*stored, *s.key); v && v->string())
                if (auto rgb = parseHex(*v->string())) s.rgb = *rgb;
    // Before the view is loaded there is nothing to update; the colour is kept and loadView shows
    // it later.
    if (msg::isViewLoaded(self)) show(self);
}

}  // namespace

void registerColorPicker(rt::Runtime& rt) {
    rt::ClassBuilder(rt, "PFColorWheelView", "UIView");
    rt::ClassBuilder::withStorage<PickerStorage>(rt, "PFColorViewController", "UIViewController")
        .method(msg::loadView, loadView)
        .method(msg::viewWillAppear, viewWillAppear)
        .method(msg::key, [](id self, SEL) { return picker(self).key; })
        .method(msg::setKey, [](id self, SEL, ns::Str k) { picker(self).key = std::move(k); })
        .method(msg::defaults, [](id self, SEL) { return picker(self).defaults; })
        .method(msg::setDefaults, [](id self, SEL, ns::Str d) { picker(self).defaults = std::move(d); })
        .method(msg::setUsesAlpha, [](id self, SEL, bool on) { picker(self).usesAlpha = on; })
        .method(msg::setUsesRGB, [](id self, SEL, bool on) { picker(self).usesRGB = on; });
}

// Stores first and shows afterwards, so a failed write leaves the picker on its previous colour.
bool pickColour(rt::id self, unsigned rgb) {
    auto* s = rt::asOrNull<PickerStorage>(self);
    // The domain becomes part of a file name, and a slash in it would point to another folder.
    if (!s || !s->key || !s->defaults || s->defaults->find('/') != std::string::npos) return false;
    // The suffix stands for full opacity; parseHex skips it when the value is read back.
    const std::string value = hexOf(rgb) + (s->usesAlpha ? ":1" : "");
    ns::createDirectoryAtPath("/var/mobile/Library/Preferences", true);
    // The change runs on the dictionary just read, with the file's lock held, so the domain's
    // other keys survive. Returning true asks for the write.
    const ns::UpdateResult result = ns::updateFile(domainPath(*s->defaults), [&](ns::Dict& stored) {
        stored[*s->key] = value;
        return true;
    });
    if (result != ns::UpdateResult::Written) return false;
    s->rgb = rgb & 0xFFFFFF;
    if (msg::isViewLoaded(self)) show(self);
    // Posted only after the file is written, so a listener that reads it again finds the new
    // colour.
    cf::CFNotificationCenterPostNotification(cf::CFNotificationCenterGetDarwinNotifyCenter(), kChangeNotification,
                                             nullptr, nullptr, true);
    return true;
}

// Answers from the stored number, so it works before the view is loaded; an object that is not a
// picker gives an empty string.
std::string shownColour(rt::id self) {
    auto* s = rt::asOrNull<PickerStorage>(self);
    return s ? hexOf(s->rgb) : std::string();
}

}  // namespace colorpicker
