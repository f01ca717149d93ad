// tintara pane: the Tintara pane drawn as the Settings app shows it, with the
// tweak running in the Settings app (or, --without-tweak, not injected): the
// root list, the preset manager, the per-app override list or the colour
// picker.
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

// The initial values are the defaults the options fall back on, since an option that is not given
// leaves its field alone. They have to agree with the defaults named in the help texts below.
struct PaneArgs {
    std::string root;
    std::string page = "root";
    std::string colour = "primary";
    std::string preset;
    std::string output;
    bool json = false;
    bool withoutTweak = false;
};

// Failures leave as PaneError and are turned into a message and status 1 by the command's
// callback, so a normal return means that the picture was written.
int run(const PaneArgs& a) {
    // The flag is negated because PaneDriver's second argument says whether to inject the tweak.
    PaneDriver pane(a.root, !a.withoutTweak);
    pane.openPage(a.page, a.colour, a.preset);
    render::Screen shape;
    // The default screen height goes in and the height of the laid-out page comes back, so the
    // picture covers the whole page. The page must be open before this, and the drawing must
    // follow it to use the new height.
    shape.height = pane.layoutWholePage(shape.height);
    rt::Id screen = msg::view(pane.app().rootController());
    render::Surface image = render::renderScreen({pane.app().process()}, screen, shape);
    // The image is tested first, so writePNG is not called with an empty surface. A failed drawing
    // and a failed write share this message.
    if (!image || !ui::writePNG(image.get(), a.output)) throw PaneError("cannot write " + a.output);
    // A top controller without a title is reported with an empty string.
    const std::string title = msg::title(pane.top()).value_or("");
    if (a.json)
        std::cout << nlohmann::json{{"page", a.page}, {"output", a.output}, {"title", title}}.dump(2) << "\n";
    else
        std::cout << "drew the " << a.page << " page (" << title << ") into " << a.output << "\n";
    return 0;
}

}  // namespace

// Page and colour names are checked while parsing, so the callback never sees others. The colour
// and the preset are passed on whatever the page is.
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
    cmd->add_flag("--without-tweak", a->withoutTweak,
                  "Draw the page in a Settings process the tweak is not injected into (as the drawn audit compares)");
    cmd->add_flag("--json", a->json, "Print one JSON object");
    // Copying the shared pointer keeps the arguments alive until parsing runs this callback.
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
