// A throwaway device with one UI process, made current while the object
// lives: where the palette tools make colours and decode pictures without a
// device of the user's, leaving the caller's process alone.
#pragma once

#include "platform/host/process.h"
#include "tools/device/temp_folder.h"

namespace palette {

class ScratchProcess {
public:
    ScratchProcess();
    ScratchProcess(const ScratchProcess&) = delete;
    ScratchProcess& operator=(const ScratchProcess&) = delete;

private:
    tools::TemporaryFolder folder_;
    platform::Device device_;
    platform::Process& process_;
    platform::Process::Scope scope_;
};

}  // namespace palette
