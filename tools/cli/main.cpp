// tintara: the command-line tool. The subcommands are listed in tools/cli/commands.cpp.
//
// Exit status: 0 done, 1 the work failed (unreadable file, refused write,
// broken scene), 2 bad usage (unknown command or option, missing or extra
// argument, malformed value). Errors are one line on standard error.
#include <CLI/CLI.hpp>

#include <cctype>
#include <exception>
#include <iostream>

#include "tools/cli/commands.h"
#include "tools/device/device.h"
#include "tools/device/temp_folder.h"

#ifndef TINTARA_VERSION
#define TINTARA_VERSION "unknown"
#endif

// cairo keeps fontconfig's caches for the life of the program; in sanitizer
// builds LeakSanitizer would report them at exit.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

namespace {

// CLI11's messages, made one line and named after the tool.
int usageError(const CLI::App& app, const CLI::ParseError& e, int argc, char** argv) {
    std::string what = e.what();
    if (dynamic_cast<const CLI::RequiredError*>(&e) && what.find("subcommand") != std::string::npos) {
        const bool named = argc > 1 && argv[1][0] != '-';
        what = (named ? "unknown command " + std::string(argv[1]) : std::string("missing command")) +
               "; one of: " + tools::commandNames(app);
    }
    // "The following argument..." reads as part of a line; "VALUE is required" keeps its name.
    if (what.size() > 1 && std::islower(static_cast<unsigned char>(what[1])))
        what[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(what[0])));
    for (char& c : what)
        if (c == '\n') c = ' ';
    std::cerr << "tintara: " << what << " (see tintara --help)\n";
    return tools::kExitUsage;
}

}  // namespace

int main(int argc, char** argv) {
    // Private copies and scratch folders go with the run, even on Ctrl-C; those
    // of runs killed outright are removed by the next one.
    tools::sweepTemporaryFolders();
    tools::removeTemporaryFoldersOnSignals();
    CLI::App app{"Tintara: see the recolouring system work on a simulated device"};
    app.set_version_flag("--version", std::string("tintara ") + TINTARA_VERSION);
    app.require_subcommand(1);
    // Options a command defines (--root) are also taken after its own nested words.
    app.fallthrough();
    // Set by the callback of the command that runs.
    int status = tools::kExitOk;
    for (tools::CommandAdder add : tools::commandTable()) add(app, status);
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e);
    } catch (const CLI::CallForAllHelp& e) {
        return app.exit(e);
    } catch (const CLI::CallForVersion& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        return usageError(app, e, argc, argv);
    } catch (const tools::AppNotFound& e) {
        std::cerr << "tintara: " << e.what() << "\n";
        return tools::kExitUsage;
    } catch (const tools::UsageError& e) {
        std::cerr << "tintara: " << e.what() << "\n";
        return tools::kExitUsage;
    } catch (const std::exception& e) {
        std::cerr << "tintara: " << e.what() << "\n";
        return tools::kExitFailed;
    }
    return status;
}
