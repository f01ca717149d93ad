// The one form colours take in the tool's JSON output:
//   {"hex": "#rrggbb", "alpha": a, "rgba": [r, g, b, a]}
// with components from 0 to 1 as the colour reports them; null for nil, and
// {"hex": null, "alpha": null, "rgba": null} for a colour with no RGB form
// (a pattern).
#pragma once

#include <nlohmann/json.hpp>

#include <string>

#include "platform/runtime/runtime.h"

namespace tools {

nlohmann::json colourJson(rt::id colour);
// The same form for components given as numbers.
nlohmann::json colourJson(double r, double g, double b, double alpha);

// The same form for a colour value string "#rrggbb[:alpha]".
nlohmann::json colourValueJson(const std::string& value);

}  // namespace tools
