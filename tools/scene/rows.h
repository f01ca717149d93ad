// Which of the tweak's method replacements a run reached: for every row the
// tweak installed in the current process, the sends its replacement received.
// This is how a scene shows which rules it exercises.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace scene {

struct RowReach {
    std::string group;
    std::string className;
    std::string selector;
    bool classMethod = false;
    std::uint64_t sends = 0;  // sends dispatched to the replacement since it was installed
    std::string describe() const;  // "-[UILabel setTextColor:]"
};

// The installed rows of the current process, in table order; empty when the
// tweak is not loaded in it.
std::vector<RowReach> installedRows();

}  // namespace scene
