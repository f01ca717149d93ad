#include "tools/device.h"

#include "platform/host/device_setup.h"
#include "platform/uikit/uicolor.h"

namespace tools {

std::filesystem::path tweakLibrary() { return TINTARA_DYLIB; }

std::unique_ptr<platform::Device> openDevice(const std::filesystem::path& root) {
    if (!std::filesystem::exists(root)) platform::provisionDevice(root, tweakLibrary());
    return std::make_unique<platform::Device>(root);
}

std::optional<std::string> bundleArgument(const std::string& app) {
    if (app == "none") return std::nullopt;
    return app;
}

std::vector<double> hsbaOf(rt::id colour) {
    double h = 0, s = 0, b = 0, a = 0;
    if (!colour) return {};
    msg::getHue_saturation_brightness_alpha(colour, &h, &s, &b, &a);
    return {h, s, b, a};
}

std::vector<double> rgbaOf(rt::id colour) {
    double r = 0, g = 0, b = 0, a = 0;
    if (!colour) return {};
    msg::getRed_green_blue_alpha(colour, &r, &g, &b, &a);
    return {r, g, b, a};
}

}  // namespace tools
