// Running a parsed scene: its steps in order, then its report entries, in the
// scene's process. Each step and entry does its own part (steps.cpp,
// platform_actions.cpp, report_entries.cpp); this holds what they share.
#include "tools/engine/runner.h"

#include <type_traits>

#include "platform/runtime/nsobject.h"
#include "platform/uikit/views/view.h"

namespace scene {

using nlohmann::json;

Runner::Runner(const Scene& s, platform::Process& process) : s_(s), process_(process) {}
Runner::~Runner() = default;

RunResult Runner::run() {
    // The device runs the scene's code inside its process.
    platform::Process::Scope inProcess(process_);
    for (const ReportEntry& e : s_.report)
        std::visit(
            [&](const auto& entry) {
                if constexpr (requires { entry.begin(*this); }) entry.begin(*this);
            },
            e.what);
    for (const Step& step : s_.steps) std::visit([&](const auto& st) { st.run(*this); }, step);
    // What the watched objects received during the steps; the report's own
    // getters are not part of it.
    if (sendLog_) received_ = sendLog_->received();
    sendLog_.reset();
    counting_.reset();

    RunResult result;
    for (const ReportEntry& e : s_.report) {
        auto [label, value] = std::visit(
            [&](const auto& entry) { return std::pair<std::string, json>(entry.label(), entry.value(*this)); },
            e.what);
        result.report[e.name.value_or(label)] = std::move(value);
    }
    result.root = objects_.at(s_.root);
    if (!isView(result.root))
        fail(Pos("/root"), "the root object \"" + s_.root + "\" is a " + result.root->isa()->name() +
                               ", not a view: the screen draws a view");
    result.objects = std::move(objects_);
    named_.clear();
    return result;
}

void Runner::fail(const Pos& at, const std::string& what) const { throw SceneError(s_.where(at) + ": " + what); }

rt::Class Runner::lookUpClass(const std::string& name) const { return process_.runtime().lookUpClass(name); }

const rt::Id* Runner::findObject(const std::string& name) const {
    auto it = objects_.find(name);
    return it == objects_.end() ? nullptr : &it->second;
}

void Runner::define(const std::string& name, rt::Id obj) {
    if (sendLog_ && watchWanted_.count(name)) sendLog_->watch(obj.get());
    objects_[name] = obj;
    named_.emplace_back(name, std::move(obj));
}

bool Runner::isView(rt::id obj) const {
    if (!obj || obj->isa()->isMetaclass()) return false;
    rt::Class viewClass = rt::runtimeOf(obj).lookUpClass("UIView");
    return viewClass && obj->isa()->isSubclassOf(viewClass);
}

// Refuses a view tree deeper than kMaxViewDepth as soon as a step makes one:
// layout, drawing and tearing down recurse once per level, and adding a view
// walks its ancestors. Counts the levels above the view (stopping past the
// bound) and below it, without recursion.
void Runner::checkDepth(rt::id obj, const Pos& at) const {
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

void Runner::tooDeep(const Pos& at) const {
    fail(at, "the view tree is deeper than " + std::to_string(kMaxViewDepth) + " levels");
}

const rt::Ivar& Runner::findIvar(const std::string& owner, const std::string& ivar, const Pos& at) const {
    rt::id obj = objects_.at(owner);
    const rt::Ivar* iv = rt::class_getInstanceVariable(rt::object_getClass(obj), ivar);
    if (!iv)
        fail(at, "\"" + owner + "\" (" + rt::object_getClass(obj)->name() + ") has no instance variable \"" + ivar +
                     "\"");
    return *iv;
}

rt::Id Runner::ivarObject(const std::string& owner, const std::string& ivar, const Pos& at) const {
    if (findIvar(owner, ivar, at).type != rt::IvarType::Object)
        fail(at, "the instance variable \"" + ivar + "\" of \"" + owner +
                     "\" holds a rectangle, point or number, not an object");
    return rt::ivarObject(objects_.at(owner), ivar);
}

void Runner::noteStartsBefore(const std::string& app) { startsBefore_[app] = process_.device().launches(app); }

void Runner::watchSendsTo(const std::string& name) {
    if (!sendLog_) {
        sendLog_ = std::make_unique<rt::SendLog>();
        counting_ = std::make_unique<SendCounting>();
    }
    watchWanted_.insert(name);
}

void Runner::watchIfWanted(const std::string& name, rt::id obj) {
    if (sendLog_ && watchWanted_.count(name)) sendLog_->watch(obj);
}

// Sends sel to target with the arguments converted to the types of the method
// the target answers for sel.
std::any Runner::send(rt::id target, const std::string& label, const std::string& sel, const ArgList& args,
                      const Pos& at) {
    rt::SEL s = rt::sel_registerName(sel);
    const rt::Method* m = target->isa()->findMethod(s);
    std::string where =
        std::string(target->isa()->isMetaclass() ? "+[" : "-[") + target->isa()->name() + " " + sel + "]";
    if (!m) fail(at, "\"" + label + "\" (" + rt::object_getClass(target)->name() + ") does not respond to \"" + sel + "\"");
    const auto& types = m->sig->arguments;
    if (args.size() != types.size())
        fail(at, where + " sent to \"" + label + "\" takes " + std::to_string(types.size()) + " argument(s), " +
                     std::to_string(args.size()) + " given");
    std::vector<std::any> values;
    for (std::size_t i = 0; i < args.size(); ++i) values.push_back(argument(args[i], *types[i], at / "args" / i, where, i));
    std::vector<rt::Id> keep = std::exchange(temporaries_, {});
    try {
        return rt::invoke(target, s, std::move(values));
    } catch (const rt::ProgrammingError& e) {
        fail(at, where + " sent to \"" + label + "\" failed: " + e.what());
    }
}

rt::Id Runner::asObject(const std::any& v, const Pos& at, const std::string& sel) const {
    if (v.type() == typeid(rt::Id)) return std::any_cast<rt::Id>(v);
    if (v.type() == typeid(rt::id)) return rt::Id(std::any_cast<rt::id>(v));
    if (v.type() == typeid(rt::Class)) return rt::Id(std::any_cast<rt::Class>(v));
    fail(at, "\"" + sel + "\" does not answer an object");
}

RunResult runScene(const Scene& scene, platform::Process& process) { return Runner(scene, process).run(); }

}  // namespace scene
