// tintara run: a scene with the tweak, its report and picture.
#include <iostream>

#include "platform/host/process.h"
#include "platform/uikit/images/uiimage.h"
#include "tools/cli/commands.h"
#include "tools/device/device.h"
#include "tools/engine/rows.h"
#include "tools/engine/scene.h"

namespace tools {
namespace {

// Empty strings stand for options not given; an empty render means that no picture file is wanted.
struct RunArgs {
    std::string root, sceneFile, render;
    bool json = false, withoutTweak = false, rows = false;
};

// Every failure that arrives as an exception ends in one message and status 1. Replacements that
// the scene did not reach do not change the status.
int runRun(const RunArgs& a) {
    try {
        // The scene is read before the device is opened, so a wrong scene name fails without
        // touching the device.
        scene::Scene sc = scene::sceneNamed(a.sceneFile);
        auto device = openDevice(deviceRoot(a.root));
        std::optional<scene::SendCounting> counting;
        // Counting starts before the launch and lasts to the end of the try block, so it spans the
        // scene, the drawing and the reading of the rows. Without --rows it is not started.
        if (a.rows) counting.emplace();
        platform::Process& p = device->launch(sc.app, !a.withoutTweak);
        // The scope stays open to the end of the try block, so the scene, the drawing and the
        // listing of replacements run with this process as the current one.
        platform::Process::Scope scope(p);
        scene::RunResult run = scene::runScene(sc, p);
        // Drawing sends the getters the platform reads while drawing, so the
        // replacements reached include them.
        if (!a.render.empty() || a.rows) {
            // With --rows alone the screen is drawn just for its sends, and the image is dropped.
            render::Surface image = render::renderScreen({p}, run.root, sc.screen);
            if (!a.render.empty() && !ui::writePNG(image.get(), a.render)) {
                std::cerr << "tintara: cannot write " << a.render << "\n";
                return 1;
            }
        }
        // The counts are read here, after the drawing, or the sends made by it would be left out.
        std::vector<scene::RowReach> rows = scene::installedRows();
        std::vector<std::string> reached, unreached;
        nlohmann::json sends = nlohmann::json::array();
        // Each row lands in exactly one list: 3 sends put it among the reached, 0 among the
        // unreached. The two sizes therefore add up to the number of installed rows.
        for (const scene::RowReach& r : rows) {
            (r.sends ? reached : unreached).push_back(r.describe());
            sends.push_back({{"replacement", r.describe()}, {"group", r.group}, {"sends", r.sends}});
        }
        if (a.json) {
            // The flag changes the shape of the output: without --rows the report itself is the
            // top-level object, with it the report moves under "report".
            if (a.rows)
                std::cout << nlohmann::json{{"report", run.report},
                                            {"reached", reached},
                                            {"unreached", unreached},
                                            {"rows", sends}}
                                 .dump(2)
                          << "\n";
            else
                std::cout << run.report.dump(2) << "\n";
        } else {
            // Values are printed as JSON text, so strings keep their quotes and nested values stay
            // on one line.
            for (const auto& [name, value] : run.report.items()) std::cout << name << " = " << value.dump() << "\n";
            if (a.rows) {
                std::cout << "\nreplacements reached: " << reached.size() << " of " << rows.size() << " installed\n";
                for (const scene::RowReach& r : rows)
                    std::cout << (r.sends ? "  reached      " : "  not reached  ") << r.describe() << "  (" << r.group
                              << ", " << r.sends << (r.sends == 1 ? " send)\n" : " sends)\n");
            }
        }
        return 0;
    } catch (const std::exception& e) {
        std::cerr << "tintara: " << e.what() << "\n";
        return 1;
    }
}

}  // namespace

// The arguments are shared with the callback, which parsing runs later; status is written through
// a reference and must still exist then.
void addRunCommand(CLI::App& app, int& status) {
    auto* cmd = app.add_subcommand("run", "Run a scene in a process with the tweak and print its report");
    auto a = std::make_shared<RunArgs>();
    addRootOption(cmd, a->root);
    cmd->add_option("--scene", a->sceneFile, "Scene: a file (JSON), or the name of a built-in scene")->required();
    cmd->add_flag("--json", a->json, "Print the report as one JSON object");
    cmd->add_option("--render", a->render, "Also draw the screen into this PNG file");
    cmd->add_flag("--without-tweak", a->withoutTweak, "Run in a process without the tweak, for comparison");
    cmd->add_flag("--rows", a->rows,
                  "Also list the tweak's installed replacements and which the scene reached, drawing included");
    cmd->callback([a, &status] { status = runRun(*a); });
}

}  // namespace tools
