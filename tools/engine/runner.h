// Carrying a parsed scene out in one process: the scene's named objects, the
// sends its steps and report entries make (arguments read as the method's
// signature types them, in arguments.cpp), and the bounds a run keeps (view
// tree depth, image memory). Steps and entries (steps.cpp, report_entries.cpp)
// act through this; platform actions are in platform_actions.cpp.
#pragma once

#include <any>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/foundation/strings.h"
#include "platform/host/process.h"
#include "platform/runtime/runtime.h"
#include "tools/engine/rows.h"
#include "tools/engine/scene.h"

namespace scene {

class Runner {
public:
    Runner(const Scene& s, platform::Process& process);
    ~Runner();

    RunResult run();

    const Scene& scene() const { return s_; }
    platform::Process& process() const { return process_; }
    [[noreturn]] void fail(const Pos& at, const std::string& what) const;

    // A class of the scene's process, or null.
    rt::Class lookUpClass(const std::string& name) const;
    // The object a step named (parsing made sure one did).
    rt::Id object(const std::string& name) const { return objects_.at(name); }
    const rt::Id* findObject(const std::string& name) const;
    void define(const std::string& name, rt::Id obj);
    // The scene's objects in the order they were named, for reported values.
    const std::vector<std::pair<std::string, rt::Id>>& named() const { return named_; }

    // Sends sel to target with args converted to the types of the method the
    // target answers for sel; label names the target in messages.
    std::any send(rt::id target, const std::string& label, const std::string& sel, const ArgList& args, const Pos& at);
    rt::Id asObject(const std::any& v, const Pos& at, const std::string& sel) const;
    // Runs f, turning the platform's refusal into an error at `at`.
    template <class F>
    void guarded(const Pos& at, const std::string& what, F&& f) const {
        try {
            f();
        } catch (const rt::ProgrammingError& e) {
            fail(at, what + ": " + e.what());
        }
    }

    bool isView(rt::id obj) const;
    // Refuses a view tree deeper than kMaxViewDepth.
    void checkDepth(rt::id obj, const Pos& at) const;

    const rt::Ivar& findIvar(const std::string& owner, const std::string& ivar, const Pos& at) const;
    rt::Id ivarObject(const std::string& owner, const std::string& ivar, const Pos& at) const;

    // Launch counts of apps at the start of the run, for "starts" entries.
    void noteStartsBefore(const std::string& app);
    std::uint64_t startsBefore(const std::string& app) const { return startsBefore_.at(app); }

    // The messages an object named `name` receives, from when a step makes
    // or names it (a new object: from its initialiser on).
    void watchSendsTo(const std::string& name);
    // For a new object before its initialiser: watched when its name is.
    void watchIfWanted(const std::string& name, rt::id obj);
    // What the watched objects received during the steps, in order.
    const std::vector<rt::SendLog::Received>& received() const { return received_; }

private:
    // arguments.cpp
    std::any argument(const nlohmann::json& v, const std::type_info& type, const Pos& at, const std::string& where,
                      std::size_t i);
    rt::Id objectArgument(const nlohmann::json& v, const Pos& at, const std::string& where, std::size_t i);
    rt::Id colour(const nlohmann::json& v, const Pos& at, const std::string& where, std::size_t i) const;
    rt::Id image(const nlohmann::json& v, const Pos& at);
    ns::AttrStr attributed(const nlohmann::json& v, const Pos& at, const std::string& where, std::size_t i);
    [[noreturn]] void wrongKind(const Pos& at, const std::string& where, std::size_t i,
                                const std::string& expected) const;
    void chargeImage(double width, double height, const Pos& at);
    [[noreturn]] void tooDeep(const Pos& at) const;

    const Scene& s_;
    platform::Process& process_;
    std::map<std::string, rt::Id> objects_;
    std::vector<std::pair<std::string, rt::Id>> named_;  // in the order the steps made them
    std::vector<rt::Id> temporaries_;  // objects made for borrowed arguments of the send being prepared
    double imageBytes_ = 0;            // pixel memory of the images made or read so far
    std::map<std::string, std::uint64_t> startsBefore_;  // by bundle identifier, when the run began
    std::set<std::string> watchWanted_;                   // names whose objects' sends are logged
    std::unique_ptr<rt::SendLog> sendLog_;                // open during the steps when an entry wants it
    // With the log, sends are counted too: the tweak then sends every message
    // it would on the device, with no shortcut past a send.
    std::unique_ptr<SendCounting> counting_;
    std::vector<rt::SendLog::Received> received_;          // what the log saw during the steps
};

}  // namespace scene
