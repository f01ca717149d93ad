// What each kind of report entry reports, read after all steps (read from the
// file in scene.cpp, readReportEntry).
#include "platform/foundation/strings.h"
#include "platform/uikit/modal/alert.h"
#include "tools/engine/runner.h"

namespace scene {

using nlohmann::json;

json GetEntry::value(Runner& r) const { return reportValue(r.send(r.object(object), object, selector, args, at), r.named(), allAttributes); }

json IvarEntry::value(Runner& r) const {
    if (selector) {
        rt::Id held = r.ivarObject(object, ivar, at / "ivar");
        // A message to nil answers nil, as on the device.
        return held ? reportValue(r.send(held, object + "." + ivar, *selector, args, at), r.named(), allAttributes) : json();
    }
    const rt::Ivar& iv = r.findIvar(object, ivar, at / "ivar");
    if (iv.type == rt::IvarType::Object) return reportValue(rt::ivarObject(r.object(object), ivar), r.named(), allAttributes);
    if (iv.type == rt::IvarType::Integer) return rt::ivarInteger(r.object(object), ivar).value_or(0);
    const rt::Rect4 v = rt::ivarValue(r.object(object), ivar).value_or(rt::Rect4{});
    return iv.type == rt::IvarType::Rect ? json::array({v.v[0], v.v[1], v.v[2], v.v[3]}) : json::array({v.v[0], v.v[1]});
}

json AlertsEntry::value(Runner&) const {
    json titles = json::array();
    for (const ns::Str& t : ui::shownAlertTitles()) titles.push_back(t ? json(*t) : json());
    return titles;
}

// Starts are counted from the run's start: the scene's own process has started.
void StartsEntry::begin(Runner& r) const { r.noteStartsBefore(app); }

json StartsEntry::value(Runner& r) const { return r.process().device().launches(app) - r.startsBefore(app); }

void SendsToEntry::begin(Runner& r) const {
    for (const std::string& o : objects) r.watchSendsTo(o);
}

json SendsToEntry::value(Runner& r) const {
    json sends = json::array();
    for (const rt::SendLog::Received& got : r.received())
        for (const std::string& o : objects)
            if (r.object(o).get() == got.receiver) {
                sends.push_back(list ? o + " " + rt::sel_getName(got.sel) : std::string(rt::sel_getName(got.sel)));
                break;
            }
    return sends;
}

}  // namespace scene
