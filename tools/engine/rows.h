// Which of the tweak's method replacements a run reached: for every row the
// tweak installed in the current process, the sends its replacement received.
// This is how a scene shows which rules it exercises.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/runtime/runtime.h"

namespace scene {

struct RowReach {
    std::string group;
    std::string className;
    std::string selector;
    bool classMethod = false;
    std::uint64_t sends = 0;       // sends dispatched to the replacement while counting was on
    std::string describe() const;  // "-[UILabel setTextColor:]"
};

// The installed rows of the current process, in table order; empty when the
// tweak is not loaded in it. Sends are counted only while a SendCounting is
// alive (rt::holdCountingSends), since counting costs every send.
std::vector<RowReach> installedRows();

// Counts sends per method for its lifetime (and for as long as any other
// SendCounting lives, in any thread).
class SendCounting {
public:
    SendCounting() { rt::holdCountingSends(true); }
    ~SendCounting() { rt::holdCountingSends(false); }
    SendCounting(const SendCounting&) = delete;
    SendCounting& operator=(const SendCounting&) = delete;
};

}  // namespace scene
