// The studio's JSON API over one simulated device: every answer comes from the
// same code as the command line (scene runs and the renderer for pictures, the
// pane's own controllers for presets, overrides and reset, the locked settings
// write for colours).
//
//   GET  /api/state             {"device", "settings": {"primary", "secondary", "text"}, "apps", "presets", "overrides"}
//   POST /api/preview           {"app", "primary", "secondary", "text"} -> {"scene", "app", "before", "after",
//                                "palette": {"primary", "secondary", "text"} | null, "notes"}
//                                (pictures as PNG data URLs; palette colours in the tool's JSON colour form)
//   POST /api/settings          {"primary"?, "secondary"?, "text"?} -> {"settings"}
//   POST /api/presets/save      {"name", "primary"?, "secondary"?, "text"?} (colours given are applied first)
//   POST /api/presets/load      {"name"}          POST /api/presets/delete  {"name"}
//   POST /api/overrides/use     {"preset", "app"} POST /api/overrides/clear {"app"}
//   POST /api/reset             {}                POST /api/respring        {}
// Errors: {"error": "...", "status": N} with 400 (malformed request), 404, 405,
// 422 (refused by the pane: an unsafe name, no such preset) or 500.
#pragma once

#include <cairo.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>

#include "tools/studio/engine.h"

namespace studio {

struct Reply {
    int status = 200;
    nlohmann::json body;
};

// A request the API answers with 400 and this message.
struct BadRequest : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class Api {
public:
    // root: the device folder (made with the default apps when missing).
    explicit Api(std::filesystem::path root);

    // Answers one request; never throws.
    Reply handle(const std::string& method, const std::string& path, const std::string& body);

    const std::filesystem::path& root() const { return root_; }

private:
    nlohmann::json state();
    nlohmann::json preview(const nlohmann::json& in);
    nlohmann::json settings(const nlohmann::json& in);
    nlohmann::json storedColours();

    std::filesystem::path root_;
    Engine engine_;
};

// "data:image/png;base64,..." of a picture.
std::string pngDataUrl(cairo_surface_t* surface);

}  // namespace studio
