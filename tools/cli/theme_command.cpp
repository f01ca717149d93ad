// tintara export / import: all of a device's Tintara settings, presets and
// overrides as one theme file, and back.
//
// --json shape of import: {"dryRun": bool, "changes": [{"path", "action"}]}
// with action "create", "change" or "unchanged"; export prints the theme file.
#include <iostream>

#include <nlohmann/json.hpp>

#include "platform/foundation/files.h"
#include "platform/host/process.h"
#include "tools/cli/commands.h"
#include "tools/device/device.h"
#include "tools/palette/theme_file.h"

namespace tools {
namespace {

// Notices and errors go to standard error, so the theme written to standard output remains valid
// JSON that can be piped into a file or another program.
int runExport(const std::string& root, const std::string& output) {
    try {
        auto device = openDevice(deviceRoot(root));
        // The files are read inside a process of the device, as the pane reads them.
        platform::Process& p = device->launch(std::string("com.apple.Preferences"), /*inject=*/false);
        platform::Process::Scope scope(p);
        std::vector<std::string> notices;
        const palette::Theme theme = palette::readTheme(notices);
        for (const std::string& n : notices) std::cerr << "tintara: notice: " << n << "\n";
        // The whole text is built before the output is looked at. If reading or serialising
        // throws, an existing theme file has not been touched.
        const std::string text = palette::themeJson(theme).dump(2) + "\n";
        if (output.empty() || output == "-") {
            std::cout << text;
        } else {
            std::error_code ec;
            // symlink_status looks at the path itself and does not follow a link. A new path, a
            // regular file or a link may be written; a folder or a device node such as /dev/null
            // is refused, and so is a path whose status cannot be read, since its type is then
            // none.
            const auto kind = std::filesystem::symlink_status(output, ec).type();
            if (kind != std::filesystem::file_type::not_found && kind != std::filesystem::file_type::regular &&
                kind != std::filesystem::file_type::symlink) {
                std::cerr << "tintara: " << output << " is not a regular file; not replacing it\n";
                return 1;
            }
            if (!ns::writeFileHost(output, text)) {
                std::cerr << "tintara: cannot write " << output << "\n";
                return 1;
            }
            std::cout << "wrote " << std::filesystem::absolute(output).string() << "\n";
        }
        return 0;
    } catch (const std::exception& e) {
        std::cerr << "tintara: " << e.what() << "\n";
        return 1;
    }
}

// A dry run takes the same path as a real import up to the choice between plannedChanges and
// importTheme. Both return the same kind of list, so the reporting below serves either.
int runImport(const std::string& file, const std::string& root, bool dryRun, bool json) {
    try {
        // Everything is validated before the device is even opened.
        const palette::Theme theme = palette::readThemeFile(file);
        auto device = openDevice(deviceRoot(root));
        platform::Process& p = device->launch(std::string("com.apple.Preferences"), /*inject=*/false);
        // Declared outside the block because the list is still needed after the process scope has
        // closed.
        std::vector<palette::ThemeChange> changes;
        {
            platform::Process::Scope scope(p);
            changes = dryRun ? palette::plannedChanges(theme) : palette::importTheme(theme);
        }
        // Called after the scope has closed, so the device runs its pending work before the result
        // is reported and the command ends.
        device->runUntilIdle();
        if (json) {
            // ordered_json keeps the keys in the order they are added, so dryRun comes before
            // changes. The explicit array makes an empty import print [] instead of null.
            nlohmann::ordered_json out{{"dryRun", dryRun}, {"changes", nlohmann::ordered_json::array()}};
            for (const auto& c : changes) out["changes"].push_back({{"path", c.path}, {"action", c.action}});
            std::cout << out.dump(2) << "\n";
        } else {
            // Only an action that a dry run holds back gets the prefix: "would change  path"
            // against "unchanged  path".
            for (const auto& c : changes)
                std::cout << (dryRun && c.action != "unchanged" ? "would " : "") << c.action << "  " << c.path
                          << "\n";
            if (changes.empty()) std::cout << "the theme holds nothing to import\n";
            if (!dryRun) std::cout << "posted com.quillmere.Tintara.settingsChanged\n";
        }
        // The status tells whether the import ran, not whether anything differed, so a list of
        // nothing but "unchanged" also gives 0.
        return 0;
    } catch (const std::exception& e) {
        std::cerr << "tintara: " << e.what() << "\n";
        return 1;
    }
}

}  // namespace

void addExportCommand(CLI::App& app, int& status) {
    auto* cmd = app.add_subcommand("export", "Write the device's settings, presets and overrides as one theme file");
    auto root = std::make_shared<std::string>();
    auto output = std::make_shared<std::string>();
    addRootOption(cmd, *root);
    cmd->add_option("-o,--output", *output, "Theme file to write (default: standard output)");
    // The strings are read when the callback runs, by which time parsing has filled them. The
    // lambda's copies of the shared pointers keep them alive after this function returns.
    cmd->callback([=, &status] { status = runExport(*root, *output); });
}

void addImportCommand(CLI::App& app, int& status) {
    auto* cmd = app.add_subcommand("import", "Validate a theme file, then write its settings, presets and overrides");
    auto root = std::make_shared<std::string>();
    auto file = std::make_shared<std::string>();
    // Starts as false, which is the value the callback sees when the flag is not given.
    auto dryRun = std::make_shared<bool>(false);
    auto json = std::make_shared<bool>(false);
    addRootOption(cmd, *root);
    cmd->add_option("FILE", *file, "Theme file (JSON) made by tintara export")->required();
    cmd->add_flag("--dry-run", *dryRun, "Say which files would be created or changed; write nothing");
    cmd->add_flag("--json", *json, "Print one JSON object");
    cmd->callback([=, &status] { status = runImport(*file, *root, *dryRun, *json); });
}

}  // namespace tools
