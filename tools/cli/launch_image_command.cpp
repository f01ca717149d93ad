// tintara launch-image: what SpringBoard shows while an app starts.
#include <nlohmann/json.hpp>

#include <iostream>

#include "platform/springboard/springboard.h"
#include "platform/uikit/images/uiimage.h"
#include "tools/cli/commands.h"
#include "tools/device/device.h"

namespace tools {
namespace {

// Launches SpringBoard on the device, asks it for the app's launch image and tells a replacement
// from the app's own image by its size in pixels. Bad input throws UsageError, which main turns
// into exit status 2.
int runLaunchImage(const std::string& root, const std::string& typed, bool json) {
    auto device = openDevice(deviceRoot(root));
    const std::optional<std::string> named = matchApp(device->root(), typed);
    if (!named) throw UsageError("--app none names no app; give the app being launched");
    const std::string& app = *named;
    if (app == springboard::kBundleIdentifier)
        throw UsageError("SpringBoard has no launch image: it shows the launch images of the apps it starts; "
                         "give one of those (tintara list apps)");
    platform::Process& sb = device->launch(std::string(springboard::kBundleIdentifier));
    // Named, so that it lasts to the end of the function and covers the image calls below as well
    // as the lookup.
    platform::Process::Scope scope(sb);
    rt::Id application = springboard::applicationWithDisplayIdentifier(app);
    if (!application) {
        std::cerr << "tintara: no app with bundle identifier " << app << " is installed on the device\n";
        return 1;
    }
    rt::Id image = msg::_defaultPNGForScreen_launchingOrientation_orientation(application, nullptr, 1, 1);
    // Null when the result is not an image of this type, so each later use of s tests it first.
    auto* s = rt::asOrNull<ui::UIImageStorage>(image.get());
    // The app's own launch images are full screens; the replacement is one pixel.
    bool replaced = s && s->bitmap && s->bitmap->width() == 1 && s->bitmap->height() == 1;
    // Stays null unless the image was replaced, so the JSON output has the rgba key either way.
    nlohmann::json rgba = nullptr;
    if (replaced) {
        auto px = s->bitmap->pixelRGBA(0, 0);
        // Scaled to 0..1, so 51 becomes 0.2. The plain text multiplies red, green and blue back by
        // 255 and leaves alpha as a fraction.
        rgba = {px[0] / 255.0, px[1] / 255.0, px[2] / 255.0, px[3] / 255.0};
    }
    if (json) {
        std::cout << nlohmann::json{{"replaced", replaced}, {"rgba", rgba}}.dump() << "\n";
    } else if (replaced) {
        std::printf("%s: replaced by one pixel of rgba(%.0f, %.0f, %.0f, %.3f)\n", app.c_str(),
                    rgba[0].get<double>() * 255, rgba[1].get<double>() * 255, rgba[2].get<double>() * 255,
                    rgba[3].get<double>());
    } else {
        std::printf("%s: the app's own launch image (%.0f x %.0f points)\n", app.c_str(), s ? s->size.width : 0.0,
                    s ? s->size.height : 0.0);
    }
    return 0;
}

}  // namespace

void addLaunchImageCommand(CLI::App& app, int& status) {
    auto* cmd = app.add_subcommand("launch-image", "Ask a simulated SpringBoard for an app's launch image");
    // The parser writes into these after this function has returned, so they live on the heap and
    // the callback's copies of the pointers keep them alive. status is captured by reference and
    // must outlive the parse.
    auto root = std::make_shared<std::string>();
    auto bundle = std::make_shared<std::string>();
    auto json = std::make_shared<bool>(false);
    addRootOption(cmd, *root);
    cmd->add_option("--app", *bundle, "The app being launched: bundle identifier or name")->required();
    cmd->add_flag("--json", *json, "Print one JSON object");
    cmd->callback([=, &status] { status = runLaunchImage(*root, *bundle, *json); });
}

}  // namespace tools
