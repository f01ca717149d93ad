/*
 * Lists the hook rows whose group is installed in the current process, each with the send count
 * its method holds at the time of the call.
 */
#include "tools/engine/rows.h"

#include "platform/host/process.h"
#include "tweak/core/state.h"
#include "tweak/startup/registry.h"

namespace scene {

std::string RowReach::describe() const { return (classMethod ? "+[" : "-[") + className + " " + selector + "]"; }

std::vector<RowReach> installedRows() {
    std::vector<RowReach> out;
    tintara::State* st = tintara::stateOrNull();
    if (!st) return out;
    rt::Runtime& runtime = platform::Process::current().runtime();
    for (const tintara::HookRow& row : tintara::hookRegistry()) {
        if (!st->groups.at(static_cast<std::size_t>(row.group)).installed) continue;
        rt::Class cls = runtime.lookUpClass(row.className);
        if (!cls) continue;
        // Class methods are kept on the metaclass, so the lookup below must start there.
        if (row.kind == tintara::Kind::ClassMethod) cls = cls->metaclass();
        // A row whose method is not found is still listed, with 0 sends.
        const rt::Method* m = cls->ownMethod(row.sel());
        out.push_back(RowReach{tintara::groupInfo(row.group).name, row.className, rt::sel_getName(row.sel()),
                               row.kind == tintara::Kind::ClassMethod, m ? m->sends : 0});
    }
    return out;
}

}  // namespace scene
