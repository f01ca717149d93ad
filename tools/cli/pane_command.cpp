// tintara pane: the Tintara pane drawn as the Settings app shows it, with the
// tweak running in the Settings app: the root list, the preset manager, the
// per-app override list or the colour picker.
//
// --json shape: {"page": PAGE, "output": FILE, "title": the top controller's title}
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <iostream>

#include "platform/runtime/nsobject.h"
#include "platform/uikit/bars/bars.h"
#include "platform/uikit/images/uiimage.h"
#include "platform/uikit/tables/tables.h"
#include "platform/uikit/views/view.h"
#include "platform/uikit/views/view_controller.h"
#include "tools/cli/commands.h"
#include "tools/device/device.h"
#include "tools/device/pane_driver.h"
#include "tools/engine/render/renderer.h"

namespace tools {
namespace {

struct PaneArgs {
    std::string root;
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
            std::vector<std::string> names = pane_msg::presets(pane.openManager());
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
    // The whole page is drawn: a list longer than the phone's screen makes the
    // picture taller instead of being cut off.
    render::Screen shape;
    rt::Id page = msg::view(pane.top());
    for (const rt::Id& sub : msg::subviews(page)) {
        rt::Id wrapper = ui::tableWrapperView(sub);
        if (!wrapper) continue;
        double bottom = 0;
        for (const rt::Id& row : msg::subviews(wrapper)) {
            const cg::CGRect f = msg::frame(row);
            bottom = std::max(bottom, f.origin.y + f.size.height);
        }
        const double top = msg::frame(page).origin.y;
        if (top + bottom + 20 <= shape.height) break;
        shape.height = std::min(4000.0, std::ceil(top + bottom + 20));
        cg::CGRect frame = msg::frame(screen);
        frame.size.height = shape.height;
        msg::setFrame(screen, frame);
        cg::CGRect pageFrame = msg::frame(page);
        pageFrame.size.height = shape.height - top;
        msg::setFrame(page, pageFrame);
        cg::CGRect tableFrame = msg::frame(sub);
        tableFrame.size.height = shape.height - top;
        msg::setFrame(sub, tableFrame);
        msg::setNeedsLayout(sub);
        msg::layoutIfNeeded(screen);
        break;
    }
    render::Surface image = render::renderScreen({pane.app().process()}, screen, shape);
    if (!image || !ui::writePNG(image.get(), a.output)) throw PaneError("cannot write " + a.output);
    const std::string title = msg::title(pane.top()).value_or("");
    if (a.json)
        std::cout << nlohmann::json{{"page", a.page}, {"output", a.output}, {"title", title}}.dump(2) << "\n";
    else
        std::cout << "drew the " << a.page << " page (" << title << ") into " << a.output << "\n";
    return 0;
}

}  // namespace

void addPaneCommand(CLI::App& app, int& status) {
    auto* cmd = app.add_subcommand("pane", "Draw the Tintara pane as the Settings app shows it");
    auto a = std::make_shared<PaneArgs>();
    addRootOption(cmd, a->root);
    cmd->add_option("--page", a->page, "root, presets, overrides or picker (default: root)")
        ->check(CLI::IsMember({"root", "presets", "overrides", "picker"}));
    cmd->add_option("--colour", a->colour, "The picker's colour: primary, secondary or text (default: primary)")
        ->check(CLI::IsMember({"primary", "secondary", "text"}));
    cmd->add_option("--preset", a->preset, "The preset the override list is opened for (default: the first)");
    cmd->add_option("-o,--output", a->output, "PNG file to write")->required();
    cmd->add_flag("--json", a->json, "Print one JSON object");
    cmd->callback([=, &status] {
        try {
            status = run(*a);
        } catch (const PaneError& e) {
            std::cerr << "tintara: " << e.what() << "\n";
            status = 1;
        }
    });
}

}  // namespace tools
