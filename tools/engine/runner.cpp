// Running a scene: the steps become ordinary sends in the current process. Each
// argument is read according to the type the method's signature gives it.
#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>

#include "colour/colour_string.h"
#include "colour/components.h"
#include "platform/foundation/strings.h"
#include "platform/foundation/value.h"
#include "platform/host/process.h"
#include "platform/runtime/nsobject.h"
#include "platform/uikit/bars/bars.h"
#include "platform/uikit/drawing/cgcontext.h"
#include "platform/uikit/drawing/uicolor.h"
#include "platform/uikit/images/uiimage.h"
#include "platform/uikit/modal/alert.h"
#include "platform/uikit/modal/modal.h"
#include "platform/uikit/tables/tables.h"
#include "platform/uikit/text/label.h"
#include "platform/uikit/views/view.h"
#include "tools/engine/scene.h"

namespace scene {

using nlohmann::json;
using P = json::json_pointer;

namespace {

class Runner {
public:
    explicit Runner(const Scene& s) : s_(s) {}

    RunResult run() {
        // Starts are counted from here on: the scene's own process has started.
        platform::Device& device = platform::Process::current().device();
        if (s_.json.contains("report"))
            for (const json& r : s_.json.at("report"))
                if (r.contains("app")) {
                    const std::string& app = r.at("app").get_ref<const std::string&>();
                    startsBefore_[app] = device.launches(app);
                }
        const json& steps = s_.json.at("steps");
        for (std::size_t i = 0; i < steps.size(); ++i) step(steps[i], P("/steps") / i);
        RunResult result;
        if (s_.json.contains("report")) {
            const json& report = s_.json.at("report");
            for (std::size_t i = 0; i < report.size(); ++i) {
                const json& r = report[i];
                auto [name, value] = reportEntry(r, P("/report") / i);
                result.report[r.contains("name") ? r.at("name").get<std::string>() : name] = std::move(value);
            }
        }
        result.root = objects_.at(s_.root);
        if (!isView(result.root))
            fail(P("/root"), "the root object \"" + s_.root + "\" is a " + result.root->isa()->name() +
                                 ", not a view: the screen draws a view");
        result.objects = std::move(objects_);
        named_.clear();
        return result;
    }

private:
    [[noreturn]] void fail(const P& at, const std::string& what) const { throw SceneError(s_.where(at) + ": " + what); }

    void step(const json& st, const P& at) {
        if (st.contains("new")) {
            std::string name = st.at("new").get<std::string>();
            std::string className = st.at("class").get<std::string>();
            rt::Class cls = rt::objc_getClass(className);
            if (!cls)
                fail(at / "class", "cannot make \"" + name + "\": unknown class \"" + className + "\" in this process");
            rt::Id fresh = msg::alloc(cls);
            std::string init = st.contains("init") ? st.at("init").get<std::string>() : "init";
            rt::Id made = asObject(send(fresh, name + " (a new " + className + ")", init, st, at), at, init);
            if (!made) fail(at, "-[" + className + " " + init + "] gave nil for \"" + name + "\"");
            define(name, made);
            if (st.contains("in")) addTo(st.at("in").get<std::string>(), made, at);
            checkDepth(made, at);
        } else if (st.contains("send")) {
            std::string sel = st.at("send").get<std::string>();
            rt::id target;
            std::string label;
            if (st.contains("to")) {
                label = st.at("to").get<std::string>();
                target = objects_.at(label);
            } else {
                label = st.at("class").get<std::string>();
                target = rt::objc_getClass(label);
                if (!target) fail(at / "class", "unknown class \"" + label + "\" in this process");
            }
            std::any result = send(target, label, sel, st, at);
            if (st.contains("as")) {
                rt::Id obj = asObject(result, at, sel);
                if (!obj)
                    fail(at, "\"" + sel + "\" sent to \"" + label + "\" gave nil for \"" +
                                 st.at("as").get<std::string>() + "\"");
                define(st.at("as").get<std::string>(), obj);
                checkDepth(obj, at);
            }
            // A send may put a view given as an argument into another
            // (addSubview:, setTableHeaderView:, ...).
            if (st.contains("args"))
                for (const json& a : st.at("args"))
                    if (a.is_string())
                        if (auto it = objects_.find(a.get<std::string>()); it != objects_.end())
                            checkDepth(it->second, at);
        } else if (st.contains("layout")) {
            checkDepth(objects_.at(st.at("layout").get<std::string>()), at);
            guarded(at, "layout", [&] { msg::layoutIfNeeded(objects_.at(st.at("layout").get<std::string>())); });
        } else if (st.contains("subclass")) {
            makeSubclass(st.at("subclass").get<std::string>(), st.at("of").get<std::string>(), at);
        } else if (st.contains("ivar")) {
            std::string owner = st.at("of").get<std::string>(), ivar = st.at("ivar").get<std::string>();
            rt::Id held = ivarObject(owner, ivar, at / "ivar");
            if (!held) fail(at / "ivar", "\"" + owner + "\" holds nil in \"" + ivar + "\", which cannot be named");
            define(st.at("as").get<std::string>(), held);
        } else {
            platformAction(st, at);
        }
    }

    bool isView(rt::id obj) const {
        if (!obj || obj->isa()->isMetaclass()) return false;
        rt::Class viewClass = rt::runtimeOf(obj).lookUpClass("UIView");
        return viewClass && obj->isa()->isSubclassOf(viewClass);
    }

    // Refuses a view tree deeper than kMaxViewDepth as soon as a step makes
    // one: layout, drawing and tearing down recurse once per level, and adding
    // a view walks its ancestors. Counts the levels above the view (stopping
    // past the bound) and below it, without recursion.
    void checkDepth(rt::id obj, const P& at) const {
        if (!isView(obj)) return;
        std::size_t above = 0;
        for (rt::Id v = msg::superview(obj); v; v = msg::superview(v))
            if (++above >= kMaxViewDepth) tooDeep(at);
        std::vector<std::pair<rt::Id, std::size_t>> pending{{rt::Id(obj), above + 1}};
        while (!pending.empty()) {
            auto [v, level] = std::move(pending.back());
            pending.pop_back();
            if (level > kMaxViewDepth) tooDeep(at);
            for (const rt::Id& sub : msg::subviews(v)) pending.emplace_back(sub, level + 1);
        }
    }
    [[noreturn]] void tooDeep(const P& at) const {
        fail(at, "the view tree is deeper than " + std::to_string(kMaxViewDepth) + " levels");
    }

    // Counts the pixel memory of the images a scene makes or reads, and
    // refuses the step that takes the total past kMaxSceneImageBytes.
    void chargeImage(double width, double height, const P& at) {
        imageBytes_ += std::ceil(width) * std::ceil(height) * 4;
        if (imageBytes_ > static_cast<double>(kMaxSceneImageBytes))
            fail(at, "the scene's images need more than " + std::to_string(kMaxSceneImageBytes >> 20) +
                         " MiB of pixels in all");
    }

    // A new class inheriting everything from its superclass, in this process.
    void makeSubclass(const std::string& name, const std::string& of, const P& at) {
        rt::Runtime& runtime = platform::Process::current().runtime();
        if (runtime.lookUpClass(name))
            fail(at / "subclass", "a class named \"" + name + "\" already exists in this process");
        rt::Class super = runtime.lookUpClass(of);
        if (!super) fail(at / "of", "unknown class \"" + of + "\" in this process");
        runtime.defineClass(name, super, nullptr);  // instances are made as the superclass makes them
    }

    const rt::Ivar& findIvar(const std::string& owner, const std::string& ivar, const P& at) const {
        rt::id obj = objects_.at(owner);
        const rt::Ivar* iv = rt::class_getInstanceVariable(rt::object_getClass(obj), ivar);
        if (!iv)
            fail(at, "\"" + owner + "\" (" + rt::object_getClass(obj)->name() + ") has no instance variable \"" +
                         ivar + "\"");
        return *iv;
    }

    rt::Id ivarObject(const std::string& owner, const std::string& ivar, const P& at) const {
        if (findIvar(owner, ivar, at).type != rt::IvarType::Object)
            fail(at, "the instance variable \"" + ivar + "\" of \"" + owner +
                         "\" holds a rectangle, point or number, not an object");
        return rt::ivarObject(objects_.at(owner), ivar);
    }

    // One report entry: its default name and its value.
    std::pair<std::string, json> reportEntry(const json& r, const P& at) {
        if (r.contains("platform")) {
            if (r.at("platform") == "alerts") {
                json titles = json::array();
                for (const ns::Str& t : ui::shownAlertTitles()) titles.push_back(t ? json(*t) : json());
                return {"alerts", titles};
            }
            const std::string& app = r.at("app").get_ref<const std::string&>();
            return {"starts of " + app, platform::Process::current().device().launches(app) - startsBefore_.at(app)};
        }
        std::string obj = r.at("object").get<std::string>();
        if (!r.contains("ivar")) {
            std::string sel = r.at("get").get<std::string>();
            return {obj + "." + sel, reportValue(send(objects_.at(obj), obj, sel, r, at), named_)};
        }
        std::string ivar = r.at("ivar").get<std::string>();
        if (r.contains("get")) {
            std::string sel = r.at("get").get<std::string>();
            rt::Id held = ivarObject(obj, ivar, at / "ivar");
            std::string label = obj + "." + ivar;
            // A message to nil answers nil, as on the device.
            json value = held ? reportValue(send(held, label, sel, r, at), named_) : json();
            return {label + "." + sel, value};
        }
        const rt::Ivar& iv = findIvar(obj, ivar, at / "ivar");
        json value;
        if (iv.type == rt::IvarType::Object) {
            value = reportValue(rt::ivarObject(objects_.at(obj), ivar), named_);
        } else if (iv.type == rt::IvarType::Integer) {
            value = rt::ivarInteger(objects_.at(obj), ivar).value_or(0);
        } else {
            const rt::Rect4 v = rt::ivarValue(objects_.at(obj), ivar).value_or(rt::Rect4{});
            value = iv.type == rt::IvarType::Rect ? json::array({v.v[0], v.v[1], v.v[2], v.v[3]})
                                                  : json::array({v.v[0], v.v[1]});
        }
        return {obj + "." + ivar, value};
    }

    void define(const std::string& name, rt::Id obj) {
        objects_[name] = obj;
        named_.emplace_back(name, std::move(obj));
    }

    void addTo(const std::string& superName, rt::id view, const P& at) {
        guarded(at, "addSubview:", [&] { msg::addSubview(objects_.at(superName), view); });
    }

    void platformAction(const json& st, const P& at) {
        std::string action = st.at("platform").get<std::string>();
        if (action == "insertCell") {
            guarded(at, "insertCell", [&] {
                ui::insertCell(objects_.at(st.at("table").get<std::string>()),
                               objects_.at(st.at("cell").get<std::string>()));
            });
            checkDepth(objects_.at(st.at("cell").get<std::string>()), at);
        } else if (action == "insertHeader") {
            guarded(at, "insertHeader", [&] {
                ui::insertHeaderFooter(objects_.at(st.at("table").get<std::string>()),
                                       objects_.at(st.at("view").get<std::string>()));
            });
            checkDepth(objects_.at(st.at("view").get<std::string>()), at);
        } else if (action == "alert") {
            ui::AlertContent content;
            auto text = [&](const char* key) -> ns::Str {
                if (!st.contains(key) || st.at(key).is_null()) return std::nullopt;
                return st.at(key).get<std::string>();
            };
            content.title = text("title");
            content.subtitle = text("subtitle");
            content.message = text("message");
            if (st.contains("buttons")) content.buttons = st.at("buttons").get<std::vector<std::string>>();
            if (st.contains("fields"))
                for (const json& f : st.at("fields")) {
                    content.loginField = content.loginField || f == "login";
                    content.passwordField = content.passwordField || f == "password";
                }
            rt::Id alert;
            guarded(at, "alert", [&] { alert = ui::makeAlertContentView(content); });
            define(st.at("as").get<std::string>(), alert);
        } else if (action == "settings") {
            changeSettings(st, at);
        } else if (action == "tapAlert") {
            tapAlert(st.at("button").get<std::string>(), st.value("optional", false), at);
        }
    }

    // Writes the device's settings and announces the change, then lets every
    // running process handle the notification on its run loop.
    void changeSettings(const json& st, const P& at) {
        platform::Process& self = platform::Process::current();
        platform::Device& device = self.device();
        if (auto error = tools::changeSettings(settingsStep(s_, st, at))) fail(at, *error);
        // A restart of SpringBoard asked for from inside SpringBoard would end
        // the scene's own process while the device runs.
        if (device.springBoardRestartPending() && self.bundleIdentifier() == "com.apple.springboard")
            fail(at, "SpringBoard is about to restart, ending the scene's own process; a scene cannot go on after it");
        guarded(at, "settings", [&] { device.runUntilIdle(); });
    }

    // Taps the button titled title on the front-most alert of this process.
    void tapAlert(const std::string& title, bool optional, const P& at) {
        std::vector<rt::Id> shown = ui::visibleAlerts();
        if (shown.empty()) {
            if (optional) return;
            fail(at, "no alert is shown in the scene's process to tap \"" + title + "\"");
        }
        rt::id front = shown.back();
        ui::AlertInfo info = ui::alertInfo(front);
        auto it = std::find(info.buttons.begin(), info.buttons.end(), title);
        if (it == info.buttons.end()) {
            std::string buttons;
            for (const std::string& b : info.buttons) buttons += (buttons.empty() ? "\"" : ", \"") + b + "\"";
            fail(at, "the front-most alert (\"" + info.title.value_or("") + "\") has no button \"" + title +
                         "\"; its buttons: " + (buttons.empty() ? "none" : buttons));
        }
        guarded(at, "tapAlert", [&] { ui::tapAlertButton(front, it - info.buttons.begin()); });
    }

    template <class F>
    void guarded(const P& at, const std::string& what, F&& f) {
        try {
            f();
        } catch (const rt::ProgrammingError& e) {
            fail(at, what + ": " + e.what());
        }
    }

    // Sends sel to target with the step's "args", converted to the types of
    // the method the target answers for sel.
    std::any send(rt::id target, const std::string& label, const std::string& sel, const json& st, const P& at) {
        rt::SEL s = rt::sel_registerName(sel);
        const rt::Method* m = target->isa()->findMethod(s);
        std::string where =
            std::string(target->isa()->isMetaclass() ? "+[" : "-[") + target->isa()->name() + " " + sel + "]";
        if (!m)
            fail(at,
                 "\"" + label + "\" (" + rt::object_getClass(target)->name() + ") does not respond to \"" + sel + "\"");
        const json empty = json::array();
        const json& args = st.contains("args") ? st.at("args") : empty;
        const auto& types = m->sig->arguments;
        if (args.size() != types.size())
            fail(at, where + " sent to \"" + label + "\" takes " + std::to_string(types.size()) + " argument(s), " +
                         std::to_string(args.size()) + " given");
        std::vector<std::any> values;
        for (std::size_t i = 0; i < args.size(); ++i)
            values.push_back(argument(args[i], *types[i], at / "args" / i, where, i));
        std::vector<rt::Id> keep = std::exchange(temporaries_, {});
        try {
            return rt::invoke(target, s, std::move(values));
        } catch (const rt::ProgrammingError& e) {
            fail(at, where + " sent to \"" + label + "\" failed: " + e.what());
        }
    }

    rt::Id asObject(const std::any& v, const P& at, const std::string& sel) const {
        if (v.type() == typeid(rt::Id)) return std::any_cast<rt::Id>(v);
        if (v.type() == typeid(rt::id)) return rt::Id(std::any_cast<rt::id>(v));
        if (v.type() == typeid(rt::Class)) return rt::Id(std::any_cast<rt::Class>(v));
        fail(at, "\"" + sel + "\" does not answer an object");
    }

    [[noreturn]] void wrongKind(const P& at, const std::string& where, std::size_t i,
                                const std::string& expected) const {
        fail(at, "argument " + std::to_string(i + 1) + " of " + where + " must be " + expected);
    }

    std::any argument(const json& v, const std::type_info& type, const P& at, const std::string& where, std::size_t i) {
        auto number = [&](const char* what) {
            if (!v.is_number()) wrongKind(at, where, i, what);
            return v.get<double>();
        };
        auto integer = [&]() -> long {
            if (!v.is_number_integer()) wrongKind(at, where, i, "an integer");
            // The platform's integers are 64-bit signed (NSInteger): a larger
            // number such as 2^64-1 has no value there and is refused, not
            // wrapped round to -1.
            if (v.is_number_unsigned() && v.get<std::uint64_t>() > static_cast<std::uint64_t>(LONG_MAX))
                wrongKind(at, where, i, "an integer from " + std::to_string(LONG_MIN) + " to " +
                                            std::to_string(LONG_MAX));
            return v.get<long>();
        };
        auto numbers = [&](std::size_t n, const char* what) {
            if (!v.is_array() || v.size() != n) wrongKind(at, where, i, what);
            std::vector<double> out;
            for (const json& x : v) {
                if (!x.is_number()) wrongKind(at, where, i, what);
                out.push_back(x.get<double>());
            }
            return out;
        };

        if (type == typeid(rt::id) || type == typeid(rt::Id)) {
            rt::Id obj = object(v, at, where, i);
            if (type == typeid(rt::Id)) return obj;
            // A borrowed pointer: the object made for the argument lives until the send is over.
            temporaries_.push_back(obj);
            return static_cast<rt::id>(obj.get());
        }
        if (type == typeid(bool)) {
            if (!v.is_boolean()) wrongKind(at, where, i, "true or false");
            return v.get<bool>();
        }
        if (type == typeid(long)) return integer();
        if (type == typeid(int)) {
            long n = integer();
            if (n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max())
                wrongKind(at, where, i, "an integer in the range of int");
            return static_cast<int>(n);
        }
        if (type == typeid(double)) return number("a number");
        if (type == typeid(float)) return static_cast<float>(number("a number"));
        if (type == typeid(ns::Str)) {
            if (v.is_null()) return ns::Str();
            if (!v.is_string()) wrongKind(at, where, i, "a string or null");
            return ns::Str(v.get<std::string>());
        }
        if (type == typeid(ns::AttrStr)) return attributed(v, at, where, i);
        if (type == typeid(ns::Value)) {
            // A property-list value: a Boolean, an integer, a real or a string.
            if (v.is_boolean()) return ns::Value(v.get<bool>());
            if (v.is_number_integer()) return ns::Value(v.get<std::int64_t>());
            if (v.is_number()) return ns::Value(v.get<double>());
            if (v.is_string()) return ns::Value(v.get<std::string>());
            wrongKind(at, where, i, "a value: true or false, a number or a string");
        }
        if (type == typeid(cg::CGRect)) {
            auto n = numbers(4, "a rectangle [x, y, width, height]");
            return cg::CGRect{{n[0], n[1]}, {n[2], n[3]}};
        }
        if (type == typeid(cg::CGPoint)) {
            auto n = numbers(2, "a point [x, y]");
            return cg::CGPoint{n[0], n[1]};
        }
        if (type == typeid(cg::CGSize)) {
            auto n = numbers(2, "a size [width, height]");
            return cg::CGSize{n[0], n[1]};
        }
        if (type == typeid(cg::UIEdgeInsets)) {
            auto n = numbers(4, "insets [top, left, bottom, right]");
            return cg::UIEdgeInsets{n[0], n[1], n[2], n[3]};
        }
        if (type == typeid(rt::Class)) {
            if (!v.is_string()) wrongKind(at, where, i, "a class name");
            rt::Class cls = rt::objc_getClass(v.get<std::string>());
            if (!cls) fail(at, "unknown class \"" + v.get<std::string>() + "\" in this process");
            return cls;
        }
        if (type == typeid(ui::TextAttributes)) {
            if (!v.is_object()) wrongKind(at, where, i, "text attributes {\"color\": ...}");
            ui::TextAttributes attrs;
            for (const auto& [k, x] : v.items()) {
                if (k == "color")
                    attrs[ns::NSForegroundColorAttributeName] = colour(x, at / k, where, i);
                else
                    fail(at / k, "unknown text attribute \"" + k + "\" (known: color)");
            }
            return attrs;
        }
        if (type == typeid(std::vector<rt::Id>)) {
            if (!v.is_array()) wrongKind(at, where, i, "an array of objects");
            std::vector<rt::Id> list;
            for (std::size_t k = 0; k < v.size(); ++k) list.push_back(object(v[k], at / k, where, i));
            return list;
        }
        fail(at, "argument " + std::to_string(i + 1) + " of " + where + " is of type " + rt::describeType(type) +
                     ", which a scene cannot give");
    }

    // An object argument: null, the name of a scene object, {"color": ...},
    // {"image": ...}, or {"class": name} for the class itself.
    rt::Id object(const json& v, const P& at, const std::string& where, std::size_t i) {
        if (v.is_null()) return {};
        if (v.is_string()) {
            auto it = objects_.find(v.get<std::string>());
            if (it == objects_.end())
                fail(at, "no object named \"" + v.get<std::string>() + "\" for argument " + std::to_string(i + 1) +
                             " of " + where + " (colours are written {\"color\": ...})");
            return it->second;
        }
        if (v.is_object() && v.size() == 1) {
            if (v.contains("color")) return colour(v.at("color"), at / "color", where, i);
            if (v.contains("image")) return image(v.at("image"), at / "image");
            if (v.contains("class") && v.at("class").is_string()) {
                rt::Class cls = rt::objc_getClass(v.at("class").get<std::string>());
                if (!cls) fail(at / "class", "unknown class \"" + v.at("class").get<std::string>() + "\"");
                return rt::Id(cls);
            }
        }
        wrongKind(at, where, i,
                  "an object: null, a scene object's name, {\"color\": ...}, {\"image\": ...} or {\"class\": ...}");
    }

    // A colour: a colour value string ("#rrggbb" or "#rrggbb:alpha", read as the
    // tweak reads settings) or the name of a class colour ("clear", "white", ...).
    rt::Id colour(const json& v, const P& at, const std::string& where, std::size_t i) {
        if (!v.is_string() || v.get_ref<const std::string&>().empty())
            wrongKind(at, where, i, "a colour: \"#rrggbb\", \"#rrggbb:alpha\" or a name such as \"clear\"");
        const std::string& text = v.get_ref<const std::string&>();
        if (text[0] == '#') return colour::colorFromValueString(text);
        rt::SEL named = rt::sel_registerName(text + "Color");
        rt::Class cls = ui::UIColorClass();
        if (!cls->isa()->findMethod(named)) fail(at, "unknown colour name \"" + text + "\"");
        try {
            return std::any_cast<rt::Id>(rt::invoke(cls, named, {}));
        } catch (const std::bad_any_cast&) {
            fail(at, "unknown colour name \"" + text + "\"");
        }
    }

    // An image: "file.png" beside the scene, or a generated one:
    // {"size": [w, h], "color": ..., "shape": "rect" | "circle" | "ring", "template": bool}.
    rt::Id image(const json& v, const P& at) {
        if (v.is_string()) {
            std::filesystem::path name = v.get<std::string>();
            const std::filesystem::path normal = name.lexically_normal();
            if (name.empty() || name.is_absolute() || normal.empty() || *normal.begin() == "..")
                fail(at, "an image file must be named relative to the scene's folder, inside it");
            if (s_.dir.empty()) fail(at, "a built-in scene cannot name image files");
            // The name alone does not tell: a link inside the folder may lead
            // out of it, and may be switched between a check and the open. So
            // the file is opened once and the open file's real path must lie
            // inside the folder's.
            ns::ReadError why = ns::ReadError::None;
            rt::Id img = ui::imageWithContentsOfFile(s_.dir / name, &why, &s_.dir);
            if (why == ns::ReadError::Outside)
                fail(at, "the image \"" + name.string() + "\" leads outside the scene's folder");
            if (!img)
                fail(at, "cannot read the image \"" + name.string() + "\": it " +
                             (why == ns::ReadError::None ? std::string("is not a PNG or JPEG image")
                                                         : ns::describeReadError(why)));
            if (const cg::CGImageRef bitmap = msg::CGImage(img))
                chargeImage(bitmap->width(), bitmap->height(), at);
            return img;
        }
        if (!v.is_object()) fail(at, "an image is a file name or {\"size\": [w, h], \"color\": ..., \"shape\": ...}");
        for (const auto& [k, x] : v.items())
            if (k != "size" && k != "color" && k != "shape" && k != "template")
                fail(at / k, "unknown image key \"" + k + "\"");
        const json& size = v.contains("size") ? v.at("size") : json();
        if (!size.is_array() || size.size() != 2 || !size[0].is_number() || !size[1].is_number() ||
            size[0].get<double>() <= 0 || size[1].get<double>() <= 0 || size[0].get<double>() > 1024 ||
            size[1].get<double>() > 1024)
            fail(at / "size", "an image's \"size\" must be [width, height], each from 1 to 1024 points");
        std::string shape = "rect";
        if (v.contains("shape")) {
            if (!v.at("shape").is_string()) fail(at / "shape", "\"shape\" must be \"rect\", \"circle\" or \"ring\"");
            shape = v.at("shape").get<std::string>();
            if (shape != "rect" && shape != "circle" && shape != "ring")
                fail(at / "shape", "\"shape\" must be \"rect\", \"circle\" or \"ring\"");
        }
        rt::Id fill = v.contains("color") ? colour(v.at("color"), at / "color", "the image", 0) : ui::grayColor();
        bool templ = false;
        if (v.contains("template")) {
            if (!v.at("template").is_boolean()) fail(at / "template", "\"template\" must be true or false");
            templ = v.at("template").get<bool>();
        }
        chargeImage(size[0].get<double>() * kGeneratedScale, size[1].get<double>() * kGeneratedScale, at);
        rt::Id img = generatedImage({size[0].get<double>(), size[1].get<double>()}, fill, shape);
        if (templ) img = msg::imageWithRenderingMode(img, static_cast<long>(ui::UIImageRenderingMode::AlwaysTemplate));
        return img;
    }

    static constexpr double kGeneratedScale = 2;
    static rt::Id generatedImage(cg::CGSize size, rt::id fill, const std::string& shape) {
        const double scale = kGeneratedScale;
        int w = static_cast<int>(std::ceil(size.width * scale)), h = static_cast<int>(std::ceil(size.height * scale));
        cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
        cairo_t* cr = cairo_create(surface);
        const colour::RGBA c = colour::rgbaOf(fill).value_or(colour::RGBA{});
        cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
        if (shape == "rect") {
            cairo_paint(cr);
        } else {
            double radius = std::min(w, h) / 2.0;
            cairo_arc(cr, w / 2.0, h / 2.0, shape == "ring" ? radius - scale : radius, 0, 2 * M_PI);
            if (shape == "ring") {
                cairo_set_line_width(cr, 2 * scale);
                cairo_stroke(cr);
            } else {
                cairo_fill(cr);
            }
        }
        cairo_destroy(cr);
        return ui::makeImage(std::make_shared<const cg::CGImage>(surface), size, scale);
    }

    // An attributed string: a plain string, or {"text": ..., "color": ...}.
    ns::AttrStr attributed(const json& v, const P& at, const std::string& where, std::size_t i) {
        if (v.is_null()) return std::nullopt;
        if (v.is_string()) return ns::AttributedString(v.get<std::string>());
        if (!v.is_object() || !v.contains("text") || !v.at("text").is_string())
            wrongKind(at, where, i, "an attributed string: a string or {\"text\": ..., \"color\": ...}");
        for (const auto& [k, x] : v.items())
            if (k != "text" && k != "color") fail(at / k, "unknown attributed string key \"" + k + "\"");
        ns::AttributedString str(v.at("text").get<std::string>());
        if (v.contains("color"))
            str.addAttribute(ns::NSForegroundColorAttributeName, colour(v.at("color"), at / "color", where, i),
                             ns::NSRange{0, str.length()});
        return str;
    }

    const Scene& s_;
    std::map<std::string, rt::Id> objects_;
    std::vector<std::pair<std::string, rt::Id>> named_;  // in the order the steps made them
    std::vector<rt::Id> temporaries_;  // objects made for borrowed arguments of the send being prepared
    double imageBytes_ = 0;            // pixel memory of the images made or read so far
    std::map<std::string, std::uint64_t> startsBefore_;  // by bundle identifier, when the run began
};

// A property-list value as JSON (data and dates as their description).
json plistValue(const ns::Value& v) {
    return std::visit(
        [](const auto& x) -> json {
            using T = std::decay_t<decltype(x)>;
            if constexpr (std::is_same_v<T, ns::Array>) {
                json out = json::array();
                for (const ns::Value& e : x) out.push_back(plistValue(e));
                return out;
            } else if constexpr (std::is_same_v<T, ns::Dict>) {
                json out = json::object();
                for (const auto& [k, e] : x) out[k] = plistValue(e);
                return out;
            } else if constexpr (std::is_same_v<T, ns::Data>) {
                return "<" + std::to_string(x.bytes.size()) + " bytes>";
            } else if constexpr (std::is_same_v<T, ns::Date>) {
                return json{{"secondsSince2001", x.secondsSince2001}};
            } else {
                return x;
            }
        },
        v.v);
}

json colourValue(rt::id c) {
    std::optional<colour::RGBA> v = colour::rgbaOf(c);
    if (!v) return nullptr;
    auto round4 = [](double x) { return std::round(x * 10000) / 10000; };
    return json::array({round4(v->r), round4(v->g), round4(v->b), round4(v->a)});
}

// An attributed string: its text and, for each run of attributes (a stretch
// over which no attribute changes), its range and foreground colour (null
// where it has none).
template <class ObjectValue>
json attributedValue(const ns::AttributedString& s, const ObjectValue& objectValue) {
    std::vector<std::size_t> cuts = {0, s.length()};
    for (const auto& run : s.runs()) {
        cuts.push_back(std::min(run.range.location, s.length()));
        cuts.push_back(std::min(run.range.location + run.range.length, s.length()));
    }
    std::sort(cuts.begin(), cuts.end());
    cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());
    // The same attributes at two indices: every run covers both or neither.
    auto sameAttributes = [&](std::size_t a, std::size_t b) {
        for (const auto& run : s.runs()) {
            auto covers = [&](std::size_t i) { return i >= run.range.location && i - run.range.location < run.range.length; };
            if (covers(a) != covers(b)) return false;
        }
        return true;
    };
    json runs = json::array();
    std::size_t start = 0;
    for (std::size_t k = 1; k < cuts.size(); ++k) {
        const std::size_t end = cuts[k];
        if (end < s.length() && sameAttributes(start, end)) continue;
        runs.push_back({{"range", {start, end - start}},
                        {"color", objectValue(s.objectAttribute(ns::NSForegroundColorAttributeName, start))}});
        start = end;
    }
    return json{{"text", s.string()}, {"runs", runs}};
}

}  // namespace

json reportValue(const std::any& v, const std::vector<std::pair<std::string, rt::Id>>& named) {
    auto objectValue = [&](rt::id obj) -> json {
        if (!obj) return nullptr;
        rt::Class colourClass = ui::UIColorClass(obj);
        if (colourClass && !obj->isa()->isMetaclass() && obj->isa()->isSubclassOf(colourClass)) return colourValue(obj);
        for (const auto& [name, o] : named)
            if (o.get() == obj) return name;  // the first name the object was given
        return rt::object_getClass(obj)->isMetaclass() ? static_cast<rt::Class>(obj)->name() : obj->isa()->name();
    };
    if (!v.has_value()) return nullptr;
    if (v.type() == typeid(rt::Id)) return objectValue(std::any_cast<rt::Id>(v));
    if (v.type() == typeid(rt::id)) return objectValue(std::any_cast<rt::id>(v));
    if (v.type() == typeid(rt::Class))
        return std::any_cast<rt::Class>(v) ? json(std::any_cast<rt::Class>(v)->name()) : json();
    if (v.type() == typeid(bool)) return std::any_cast<bool>(v);
    if (v.type() == typeid(long)) return std::any_cast<long>(v);
    if (v.type() == typeid(int)) return std::any_cast<int>(v);
    if (v.type() == typeid(double)) return std::any_cast<double>(v);
    if (v.type() == typeid(float)) return std::any_cast<float>(v);
    if (v.type() == typeid(ns::Str)) {
        const auto& s = std::any_cast<const ns::Str&>(v);
        return s ? json(*s) : json();
    }
    if (v.type() == typeid(std::optional<ns::Value>)) {
        const auto& value = std::any_cast<const std::optional<ns::Value>&>(v);
        return value ? plistValue(*value) : json();
    }
    if (v.type() == typeid(ns::AttrStr)) {
        const auto& s = std::any_cast<const ns::AttrStr&>(v);
        return s ? attributedValue(*s, objectValue) : json();
    }
    if (v.type() == typeid(cg::CGRect)) {
        const auto& r = std::any_cast<const cg::CGRect&>(v);
        return json::array({r.origin.x, r.origin.y, r.size.width, r.size.height});
    }
    if (v.type() == typeid(cg::CGSize)) {
        const auto& s = std::any_cast<const cg::CGSize&>(v);
        return json::array({s.width, s.height});
    }
    if (v.type() == typeid(cg::CGColorRef)) {
        const auto& c = std::any_cast<const cg::CGColorRef&>(v);
        if (!c.present || c.pattern) return nullptr;
        auto round4 = [](double x) { return std::round(x * 10000) / 10000; };
        return json::array(
            {round4(c.components[0]), round4(c.components[1]), round4(c.components[2]), round4(c.components[3])});
    }
    if (v.type() == typeid(ui::TextAttributes)) {
        json out = json::object();
        for (const auto& [k, value] : std::any_cast<const ui::TextAttributes&>(v)) {
            if (const rt::Id* o = std::get_if<rt::Id>(&value))
                out[k] = objectValue(*o);
            else
                out[k] = std::get<std::string>(value);
        }
        return out;
    }
    if (v.type() == typeid(std::vector<rt::Id>)) {
        json out = json::array();
        for (const rt::Id& o : std::any_cast<const std::vector<rt::Id>&>(v)) out.push_back(objectValue(o));
        return out;
    }
    return "<" + rt::describeType(v.type()) + ">";
}

RunResult runScene(const Scene& scene) { return Runner(scene).run(); }

}  // namespace scene
