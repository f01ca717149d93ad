// The code-injection host: loads the dynamic libraries installed in the
// device's "/Library/MobileSubstrate/DynamicLibraries" folder whose filter
// matches a starting process, and runs their initialisers for that process.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

namespace platform {

class Process;

using Initialiser = void (*)();
struct InitialiserList {
    const Initialiser* functions;
    std::size_t count;
};

// Every injectable library exports this symbol, listing its static
// initialisers in the order the loader must run them.
#define SUBSTRATE_INITIALISERS_SYMBOL "substrate_initialisers"
using InitialiserListFn = platform::InitialiserList (*)();

inline constexpr const char* kDynamicLibrariesFolder = "/Library/MobileSubstrate/DynamicLibraries";

// Runs a library's initialisers in order with the process current.
void runInitialisers(Process& p, const InitialiserList& list);

// Loads and runs the libraries whose filter matches p; answers their names.
std::vector<std::string> injectInto(Process& p);

// Installs a built library on a device as NAME.dylib with a filter file that
// asks for the given framework bundles and classes.
void installDynamicLibrary(const std::filesystem::path& deviceRoot, const std::string& name,
                           const std::filesystem::path& builtLibrary, const std::vector<std::string>& bundles,
                           const std::vector<std::string>& classes = {});

}  // namespace platform
