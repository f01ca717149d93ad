// The HookRegistry: every method replacement, in guarded groups, in the order
// of installation.
#pragma once

#include <span>
#include <string_view>

#include "tweak/startup/hooks.h"

namespace tintara {

struct GroupInfo {
    Group group;
    const char* name;
    int plannedRows;  // the rows the group holds once every recolouring area has landed
};

std::span<const GroupInfo> hookGroups();
const GroupInfo& groupInfo(Group g);
// All rows, grouped, in table order.
std::span<const HookRow> hookRegistry();

}  // namespace tintara
