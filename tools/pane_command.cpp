// tintara pane: the Tintara pane drawn as the Settings app shows it, with the
// tweak running in the Settings app: the root list, the preset manager, the
// per-app override list or the colour picker.
//
// --json shape: {"page": PAGE, "output": FILE, "title": the top controller's title}
#include <nlohmann/json.hpp>

#include <iostream>

#include "platform/runtime/nsobject.h"
#include "platform/uikit/bars.h"
#include "platform/uikit/uiimage.h"
#include "platform/uikit/view.h"
#include "tools/commands.h"
#include "tools/pane_driver.h"
#include "tools/render/renderer.h"

namespace tools {
namespace {

struct PaneArgs {
    std::string root = "device";
    std::string page = "root";
    std::string colour = "primary";
    std::string preset;
    std::string output;
    bool json = false;
};

int run(const PaneArgs& a) {
    PaneDriver pane(a.root);
    if (a.page == "presets") {
        pane.openManager();
    } else if (a.page == "overrides") {
        std::string preset = a.preset;
        if (preset.empty()) {
            // The list as the manager opens it, for its first preset when there is one.
            std::vector<std::string> names = msg::presets(pane.openManager());
            if (!names.empty()) preset = names.front();
            pane.app().goBack();
        }
        pane.openOverrides(preset);
    } else if (a.page == "picker") {
        static const std::map<std::string, std::string> rows = {
            {"primary", "Primary"}, {"secondary", "Secondary"}, {"text", "Text"}};
        pane.tapRow(rows.at(a.colour));
    }
    pane.app().settle();
    rt::Id screen = msg::view(pane.app().rootController());
    msg::layoutIfNeeded(screen);
    render::Surface image = render::renderScreen(screen, render::Screen{});
    if (!image || !ui::writePNG(image.get(), a.output)) throw PaneError("cannot write " + a.output);
    const std::string title = msg::title(pane.top()).value_or("");
    if (a.json)
        std::cout << nlohmann::json{{"page", a.page}, {"output", a.output}, {"title", title}}.dump(2) << "\n";
    else
        std::cout << "drew the " << a.page << " page (" << title << ") into " << a.output << "\n";
    return 0;
}

const CommandRegistration kPane([](CLI::App& app) {
    auto* cmd = app.add_subcommand("pane", "Draw the Tintara pane as the Settings app shows it");
    auto a = std::make_shared<PaneArgs>();
    cmd->add_option("--root", a->root, "Device root folder (default: ./device; created with default apps when missing)");
    cmd->add_option("--page", a->page, "root, presets, overrides or picker (default: root)")
        ->check(CLI::IsMember({"root", "presets", "overrides", "picker"}));
    cmd->add_option("--colour", a->colour, "The picker's colour: primary, secondary or text (default: primary)")
        ->check(CLI::IsMember({"primary", "secondary", "text"}));
    cmd->add_option("--preset", a->preset, "The preset the override list is opened for (default: the first)");
    cmd->add_option("-o,--output", a->output, "PNG file to write")->required();
    cmd->add_flag("--json", a->json, "Print one JSON object");
    cmd->callback([=] {
        try {
            setExitCode(run(*a));
        } catch (const PaneError& e) {
            std::cerr << "tintara: " << e.what() << "\n";
            setExitCode(1);
        }
    });
});

}  // namespace
}  // namespace tools
