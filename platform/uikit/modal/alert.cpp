/*
 * Keeps a list of shown alert views for each process and stands in for the user who taps their
 * buttons. An alert is filled by its initializer, enters the list through show and leaves it in
 * tapAlertButton, which sends the delegate one message before the removal and one after. The list
 * holds its alerts strongly, while the delegate is a plain pointer that must stay valid for as
 * long as a tap can reach it. The query functions hand out copies, so a list already fetched does
 * not follow later changes.
 */
#include "platform/uikit/modal/alert.h"

#include <algorithm>

#include "platform/host/process.h"
#include "platform/runtime/class_builder.h"
#include "platform/runtime/nsobject.h"
#include "platform/uikit/views/view.h"

namespace ui {

namespace {

struct UIAlertViewStorage : UIViewStorage {
    ns::Str title;
    ns::Str message;
    std::vector<std::string> buttons;
    rt::id delegate = nullptr;
    long style = 0;
    std::vector<rt::Id> fields;  // the text fields of the style, made when it is set
};

// The alerts on screen in one process; the screen keeps them alive. The titles
// of all alerts ever shown are kept for tools that look back at a run.
struct ShownAlerts : platform::Extension {
    std::vector<rt::Id> alerts;
    std::vector<ns::Str> titles;
};
const std::size_t kShownKey = platform::allocateExtensionKey();

// Creates the record on first use, so callers need no null check. It is looked up again afterwards
// because the process has taken over the pointer.
ShownAlerts& shown(platform::Process& p) {
    if (auto* s = p.extension<ShownAlerts>(kShownKey)) return *s;
    p.setExtension(kShownKey, std::make_unique<ShownAlerts>());
    return *p.extension<ShownAlerts>(kShownKey);
}

rt::Id initAlert(rt::id self, rt::SEL, ns::Str title, ns::Str message, rt::id delegate, ns::Str cancel,
                 std::vector<std::string> others) {
    rt::Id view = msg::initWithFrame(self, cg::CGRectZero);
    auto& s = rt::as<UIAlertViewStorage>(view);
    s.title = std::move(title);
    s.message = std::move(message);
    s.delegate = delegate;
    // A cancel title takes index 0, so other titles "Yes" and "No" become 1 and 2; without it they
    // start at 0.
    if (cancel) s.buttons.push_back(*cancel);
    s.buttons.insert(s.buttons.end(), others.begin(), others.end());
    return view;
}

void showAlert(rt::id self, rt::SEL) {
    ShownAlerts& screen = shown(platform::Process::of(self));
    auto& list = screen.alerts;
    // Showing an alert that is already up changes nothing and records no second title. After its
    // dismissal it can be shown again and is then recorded again.
    if (std::find(list.begin(), list.end(), self) != list.end()) return;
    list.push_back(self);
    auto* storage = rt::asOrNull<UIAlertViewStorage>(self);
    screen.titles.push_back(storage ? storage->title : ns::Str());
}

// Styles 1 and 2 have one field, style 3 two (login and password).
void setAlertViewStyle(rt::id self, rt::SEL, long style) {
    auto& s = rt::as<UIAlertViewStorage>(self);
    s.style = style;
    // Setting a style makes new fields even when the style is unchanged, so whatever the old ones
    // held is lost.
    s.fields.clear();
    const int count = style == 3 ? 2 : (style == 1 || style == 2) ? 1 : 0;
    for (int i = 0; i < count; ++i) s.fields.push_back(makeView("UITextField"));
}

rt::Id textFieldAtIndex(rt::id self, rt::SEL, long index) {
    auto& fields = rt::as<UIAlertViewStorage>(self).fields;
    return index >= 0 && index < static_cast<long>(fields.size()) ? fields[index] : rt::Id();
}

}  // namespace

void registerUIAlertView(rt::Runtime& rt) {
    rt::ClassBuilder::withStorage<UIAlertViewStorage>(rt, "UIAlertView", "UIView")
        .method(msg::initWithTitle_message_delegate_cancelButtonTitle_otherButtonTitles, initAlert)
        .method(msg::show, showAlert)
        .method(msg::alertViewStyle, [](rt::id self, rt::SEL) { return rt::as<UIAlertViewStorage>(self).style; })
        .method(msg::setAlertViewStyle, setAlertViewStyle)
        .method(msg::textFieldAtIndex, textFieldAtIndex);
}

std::vector<rt::Id> visibleAlerts() { return shown(platform::Process::current()).alerts; }

std::vector<ns::Str> shownAlertTitles() { return shown(platform::Process::current()).titles; }

AlertInfo alertInfo(rt::id alert) {
    auto* s = rt::asOrNull<UIAlertViewStorage>(alert);
    if (!s) return {};
    return AlertInfo{s->title, s->message, s->buttons, msg::tag(alert), s->delegate, s->style};
}

// The index is checked against the alert's buttons and the alert against the list before the
// delegate hears anything, so a refused tap has no side effects.
bool tapAlertButton(rt::id alert, long index) {
    auto* s = rt::asOrNull<UIAlertViewStorage>(alert);
    if (!s || index < 0 || index >= static_cast<long>(s->buttons.size())) return false;
    auto& list = shown(platform::Process::of(alert)).alerts;
    auto it = std::find(list.begin(), list.end(), alert);
    if (it == list.end()) return false;
    rt::Id keep = alert;  // alive through the delegate calls
    rt::id delegate = s->delegate;
    if (msg::respondsToSelector(delegate, msg::alertView_clickedButtonAtIndex.sel()))
        msg::alertView_clickedButtonAtIndex(delegate, alert, index);
    list.erase(std::find(list.begin(), list.end(), alert));
    // The alert is off the list by now: a delegate that asks visibleAlerts here no longer finds
    // it, though it does during the click message.
    if (msg::respondsToSelector(delegate, msg::alertView_didDismissWithButtonIndex.sel()))
        msg::alertView_didDismissWithButtonIndex(delegate, alert, index);
    return true;
}

}  // namespace ui
