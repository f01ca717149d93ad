#include "platform/host/injection.h"

#include "platform/host/process.h"

namespace platform {

void runInitialisers(Process& p, const InitialiserList& list) {
    Process::Scope scope(p);
    for (std::size_t i = 0; i < list.count; ++i) list.functions[i]();
}

std::vector<std::string> injectInto(Process&) { return {}; }

}  // namespace platform
