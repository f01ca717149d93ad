// The steps that make and name objects and send messages: each kind's parse
// (the shape of its JSON) beside its run (ordinary sends in the process).
// The platform's own actions are in platform_actions.cpp.
#include "platform/runtime/nsobject.h"
#include "platform/uikit/views/view.h"
#include "tools/engine/runner.h"
#include "tools/engine/step_reader.h"

namespace scene {

using nlohmann::json;

// --- new -------------------------------------------------------------------------

NewStep NewStep::parse(StepReader& r, json& st, const Pos& at) {
    // A misspelt key, such as "arg" for "args", fails here instead of being silently ignored.
    r.onlyKeys(st, at, {"new", "class", "init", "args", "in"});
    NewStep s;
    s.at = at;
    s.name = r.define(st, at, "new");
    s.className = r.string(st, at, "class");
    if (st.contains("init")) s.init = r.string(st, at, "init");
    // This moves the values out of st, so nothing after it may read the arguments from the JSON
    // again.
    s.args = r.args(st, at);
    if (st.contains("in")) s.in = r.definedName(st, at, "in");
    return s;
}

void NewStep::run(Runner& r) const {
    // Classes are looked up when the step runs, not when it is parsed, because an earlier subclass
    // step may have defined this one in the process.
    rt::Class cls = r.lookUpClass(className);
    // The pointer is extended to the faulty value: a step at /steps/3 reports the position of
    // /steps/3/class, not of the whole step.
    if (!cls) r.fail(at / "class", "cannot make \"" + name + "\": unknown class \"" + className + "\" in this process");
    rt::Id fresh = msg::alloc(cls);
    // Watching starts on the allocated object, before its initialiser is sent, so a "sendsTo"
    // report can include what arrives during init.
    r.watchIfWanted(name, fresh.get());
    rt::Id made = r.asObject(r.send(fresh, name + " (a new " + className + ")", init, args, at), at, init);
    if (!made) r.fail(at, "-[" + className + " " + init + "] gave nil for \"" + name + "\"");
    // The name goes to what the initialiser returned, which need not be the allocated object. It
    // is bound before addSubview:, whose didMoveToSuperview may run further code.
    r.define(name, made);
    if (in) r.guarded(at, "addSubview:", [&] { msg::addSubview(r.object(*in), made); });
    r.checkDepth(made, at);
}

// --- send ------------------------------------------------------------------------

SendStep SendStep::parse(StepReader& r, json& st, const Pos& at) {
    r.onlyKeys(st, at, {"send", "to", "class", "args", "as"});
    SendStep s;
    s.at = at;
    s.selector = r.string(st, at, "send");
    // Equality rejects both bad shapes: with both keys it compares true with true, with neither
    // false with false.
    if (st.contains("to") == st.contains("class"))
        r.fail(at, "a send needs exactly one of \"to\" (an object) or \"class\" (a class method)");
    if (st.contains("to")) s.to = r.definedName(st, at, "to");
    if (st.contains("class")) s.className = r.string(st, at, "class");
    s.args = r.args(st, at);
    // The new name is defined after "to" was checked, so a send cannot name its own result as its
    // receiver.
    if (st.contains("as")) s.as = r.define(st, at, "as");
    return s;
}

void SendStep::run(Runner& r) const {
    rt::Id target;
    std::string label;
    if (to) {
        label = *to;
        target = r.object(label);
    } else {
        label = *className;
        // The class object itself becomes the receiver, so the rest of the step is the same for
        // class and instance methods.
        target = rt::Id(r.lookUpClass(label));
        if (!target) r.fail(at / "class", "unknown class \"" + label + "\" in this process");
    }
    std::any result = r.send(target, label, selector, args, at);
    // Only a named result must be a non-nil object; without "as", a send may return a number or
    // nil.
    if (as) {
        rt::Id obj = r.asObject(result, at, selector);
        if (!obj) r.fail(at, "\"" + selector + "\" sent to \"" + label + "\" gave nil for \"" + *as + "\"");
        r.define(*as, obj);
        r.checkDepth(obj, at);
    }
    // A send may put a view given as an argument into another
    // (addSubview:, setTableHeaderView:, ...).
    for (const json& a : args)
        if (a.is_string())
            if (const rt::Id* obj = r.findObject(a.get<std::string>())) r.checkDepth(*obj, at);
}

// --- layout ----------------------------------------------------------------------

LayoutStep LayoutStep::parse(StepReader& r, json& st, const Pos& at) {
    r.onlyKeys(st, at, {"layout"});
    return LayoutStep{at, r.definedName(st, at, "layout")};
}

void LayoutStep::run(Runner& r) const {
    // The depth is checked first, so a tree nested beyond kMaxViewDepth fails the step before any
    // layout begins.
    r.checkDepth(r.object(view), at);
    r.guarded(at, "layout", [&] { msg::layoutIfNeeded(r.object(view)); });
}

// --- subclass --------------------------------------------------------------------

SubclassStep SubclassStep::parse(StepReader& r, json& st, const Pos& at) {
    r.onlyKeys(st, at, {"subclass", "of"});
    SubclassStep s;
    s.at = at;
    // Read as a plain string, not through define: class names are kept apart from the scene's
    // object names, and duplicates are found at run time.
    s.name = r.string(st, at, "subclass");
    s.of = r.string(st, at, "of");
    return s;
}

// A new class inheriting everything from its superclass, in the scene's process.
void SubclassStep::run(Runner& r) const {
    rt::Runtime& runtime = r.process().runtime();
    if (runtime.lookUpClass(name))
        r.fail(at / "subclass", "a class named \"" + name + "\" already exists in this process");
    rt::Class super = runtime.lookUpClass(of);
    if (!super) r.fail(at / "of", "unknown class \"" + of + "\" in this process");
    runtime.defineClass(name, super, nullptr);  // instances are made as the superclass makes them
}

// --- ivar ------------------------------------------------------------------------

IvarStep IvarStep::parse(StepReader& r, json& st, const Pos& at) {
    r.onlyKeys(st, at, {"ivar", "of", "as"});
    IvarStep s;
    s.at = at;
    s.ivar = r.string(st, at, "ivar");
    s.of = r.definedName(st, at, "of");
    s.as = r.define(st, at, "as");
    return s;
}

void IvarStep::run(Runner& r) const {
    rt::Id held = r.ivarObject(of, ivar, at / "ivar");
    if (!held) r.fail(at / "ivar", "\"" + of + "\" holds nil in \"" + ivar + "\", which cannot be named");
    // This adds a name for an existing object. If an earlier step already named it, reports still
    // show the first name.
    r.define(as, held);
}

}  // namespace scene
