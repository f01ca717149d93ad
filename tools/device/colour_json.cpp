/*
 * Gives colour objects, numeric components and stored colour strings one JSON form, with the
 * object overload handing its components to the numeric one.
 */
#include "tools/device/colour_json.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/uikit/uicolor.h"

namespace tools {

nlohmann::json colourJson(rt::id colour) {
    if (!colour) return nullptr;
    double r = 0, g = 0, b = 0, a = 0;
    // A colour that gives no RGB components is asked for its white level, which then serves as all
    // three. If that fails too, the fields are null.
    if (!msg::getRed_green_blue_alpha(colour, &r, &g, &b, &a)) {
        double w = 0;
        if (!msg::getWhite_alpha(colour, &w, &a)) return {{"hex", nullptr}, {"alpha", nullptr}, {"rgba", nullptr}};
        r = g = b = w;
    }
    return colourJson(r, g, b, a);
}

nlohmann::json colourJson(double r, double g, double b, double a) {
    // Only the hex text is clamped and rounded: 0.5 gives 80 and 1.2 gives ff, while rgba keeps
    // the numbers as they came.
    auto byte = [](double v) { return static_cast<int>(std::lround(std::clamp(v, 0.0, 1.0) * 255.0)); };
    char hex[8];
    std::snprintf(hex, sizeof hex, "#%02x%02x%02x", byte(r), byte(g), byte(b));
    return {{"hex", hex}, {"alpha", a}, {"rgba", {r, g, b, a}}};
}

nlohmann::json colourValueJson(const std::string& value) {
    unsigned r = 0, g = 0, b = 0;
    double alpha = 1.0;
    // Without ":alpha" the scan stops after blue and alpha stays 1.0.
    std::sscanf(value.c_str(), "#%2x%2x%2x:%lf", &r, &g, &b, &alpha);
    return {{"hex", value.substr(0, 7)}, {"alpha", alpha}, {"rgba", {r / 255.0, g / 255.0, b / 255.0, alpha}}};
}

}  // namespace tools
