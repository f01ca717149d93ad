// The whole HookRegistry against the stand-ins: every group, in each process a
// device can start where its guard holds, installs each row whose class the
// process has on a method that class answered before the tweak loaded (an
// instance or a class method, as the row says), and fills the row's saved
// implementation slot. The walk goes over the group table and the installed
// apps, so groups and rows added later are checked without touching this file;
// a group guarded by classes that no stand-in provides yet is reported as
// skipped.
#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/host/device_setup.h"
#include "tests/support/tweak_fixtures.h"
#include "tweak/startup/registry.h"

using namespace tintara;

namespace {

// Every process a test device can start: each installed app, SpringBoard, the
// bundle identifiers the guards name, and a process without an identifier.
std::vector<std::optional<std::string>> candidateProcesses() {
    std::vector<std::optional<std::string>> out;
    std::set<std::string> seen;
    auto add = [&](const std::string& id) {
        if (seen.insert(id).second) out.emplace_back(id);
    };
    add("com.apple.springboard");
    for (const platform::InstalledApp& app : platform::defaultApps()) add(app.bundleIdentifier);
    for (const GroupInfo& g : hookGroups())
        if (g.guard == GuardKind::BundleIdentifier)
            for (const char* name : g.names)
                if (name) add(name);
    out.emplace_back(std::nullopt);
    return out;
}

std::string describe(const HookRow& r) {
    return std::string(r.kind == Kind::ClassMethod ? "+[" : "-[") + r.className + " " + rt::sel_getName(r.sel()) + "]";
}

// The class a row installs on in the current process: the class itself or, for
// a class method, its metaclass; null when the process lacks the class.
rt::Class targetOf(const HookRow& r) {
    rt::Class cls = rt::objc_getClass(r.className);
    return r.kind == Kind::ClassMethod ? rt::object_getClass(cls) : cls;
}

class RegistryTest : public testing_support::TweakTest {};

TEST_F(RegistryTest, EveryGroupInstallsEachRowWhoseClassExistsOnAMethodItAnswers) {
    // SpringBoard not excluded, so that every group can hold there too.
    writeSettings({{"DisabledApp-com.apple.springboard", false}});
    const auto rows = hookRegistry();
    std::vector<int> processesInstalling(kGroupCount, 0);
    std::vector<std::set<std::size_t>> rowsChecked(kGroupCount);

    for (const std::optional<std::string>& bundle : candidateProcesses()) {
        const std::string where = bundle.value_or("(no bundle identifier)");

        // What the platform's classes answer before the tweak touches them.
        platform::Process& bare = device().launch(bundle, /*inject=*/false);
        enter(bare);
        std::vector<bool> answeredBefore(rows.size());
        for (std::size_t i = 0; i < rows.size(); ++i) {
            rt::Class cls = targetOf(rows[i]);
            answeredBefore[i] = cls && cls->findMethod(rows[i].sel());
        }
        scope_.reset();
        device().terminate(bare);

        platform::Process& p = launch(bundle);
        ASSERT_TRUE(st().enabled) << where;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const HookRow& r = rows[i];
            const std::size_t g = static_cast<std::size_t>(r.group);
            if (!st().groups.at(g).installed) continue;
            rt::Class cls = targetOf(r);
            if (!cls) continue;
            EXPECT_TRUE(answeredBefore[i]) << describe(r) << " in " << where
                                           << ": the stand-in class has no such method to replace";
            EXPECT_NE(cls->ownMethod(r.sel()), nullptr) << describe(r) << " in " << where << ": not installed";
            EXPECT_NE(p.runtime().savedSlot(r.savedSlot), nullptr)
                << describe(r) << " in " << where << ": the saved implementation slot is empty";
            rowsChecked[g].insert(i);
        }
        for (std::size_t g = 0; g < kGroupCount; ++g) processesInstalling[g] += st().groups[g].installed;
        scope_.reset();
        device().terminate(p);
    }

    for (const GroupInfo& g : hookGroups()) {
        const std::size_t index = static_cast<std::size_t>(g.group);
        if (processesInstalling[index] == 0) {
            // Only a class guard can lack a process today: its classes come with
            // stand-ins still to be written.
            EXPECT_EQ(g.guard, GuardKind::Class) << g.name << " is installed in no process";
            std::printf("  %-12s skipped: no stand-in provides %s%s%s\n", g.name, g.names[0],
                        g.names[1] ? " or " : "", g.names[1] ? g.names[1] : "");
            continue;
        }
        std::printf("  %-12s %3zu rows checked, installed in %d processes\n", g.name, rowsChecked[index].size(),
                    processesInstalling[index]);
    }
}

}  // namespace
