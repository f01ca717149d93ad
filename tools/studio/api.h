// The studio's JSON API over one simulated device: every answer comes from the
// same code as the command line (scene runs and the renderer for pictures, the
// pane's own controllers for presets, overrides and reset, the locked settings
// write for colours).
//
//   GET  /api/state             {"device", "settings": {"primary", "secondary", "text"}, "apps": [{...,
//                                "scenes": [NAME...]}], "sceneTitles": {NAME: title}, "presets", "overrides", "vision": {"protanopia": 3x3
//                                matrix on linear RGB, "deuteranopia", "tritanopia", "achromatopsia"}, "tools"}
//   POST /api/preview           {"app", "scene"?, "primary", "secondary", "text", "haveBefore"?, "thumbnail"?,
//                                "view"?, "generation"?} -> {"scene", "app", "beforeId", "before", "after",
//                                "palette": {"primary", "secondary", "text"} | null, "notes",
//                                "contrast": {"pairs", "textPasses", "passes"} | null}
//                                (pictures as PNG data URLs; palette colours in the tool's JSON colour form;
//                                pairs as `tintara check --json` gives them, with "passes")
//                                "scene": one of the app's built-in scenes (GET /api/state lists them as "scenes");
//                                only "after" is drawn while the device's files stay unchanged, the "before"
//                                picture being kept: "before" is null when "haveBefore" is its "beforeId";
//                                "withBefore": false leaves "before" out; "thumbnail": pictures at half size
//                                and "contrast" with "drawn" alone; "contrast": {"pairs", "textPasses",
//                                "passes", "drawn": the drawn audit of the scene as `tintara check --json`
//                                gives each scene (texts with their rectangles in the picture's pixels),
//                                "vision": {"threshold", "findings": [{"deficiency", "what", "colours",
//                                "distance", "normal"}]} as `tintara check --cvd` finds them on this screen}; a drawing whose "generation" is below the
//                                latest one asked for by the same "view" is answered 409 with "superseded": true
//   POST /api/palette-from-image?name=FILE  the picture's bytes (PNG or JPEG) -> {"primary", "secondary",
//                                "text", "textRatio", "secondaryRatio", "palettes": [{"name", "primary", "secondary", "text",
//                                "fails", "passes"}], "chosen", "candidates": [{"colour", "share", "chroma"}]}
//                                (the three palettes of `palette --from-image`, each audited by drawing every
//                                scene, the answer being the chosen one; the picture's colours, best first;
//                                nothing is stored; messages name FILE)
//   POST /api/pairs             {"primary", "secondary", "text"} (as the tweak resolved them: "palette" of a
//                                preview) -> {"pairs", "textPasses", "passes"}, worked out beside the drawings
//                                (a preview asked with "pairs": false leaves them to this)
//   POST /api/variants          {"primary", "secondary", "text"} -> {"variants": [{"name": "light" | "dark",
//                                "primary", "secondary", "text", "fails", "passes", "tried", "scenes"}]}: the
//                                same hues with lightness moved until the drawn audit of every scene of the
//                                device passes ("passes"), or of the few tried the one with the fewest
//                                failures the tweak causes (nothing is stored)
//   GET  /api/theme             {"theme": the theme file, "notices"}
//   POST /api/theme/check       a theme file -> {"dryRun": true, "changes": [{"path", "action"}]} (writes nothing)
//   POST /api/theme/import      a theme file -> {"dryRun": false, "changes"} (validated whole first)
//   POST /api/settings          {"primary"?, "secondary"?, "text"?} -> {"settings"}
//   POST /api/presets/save      {"name", "primary"?, "secondary"?, "text"?, "replace"?} -> {"saved", "primary",
//                                "secondary", "text"}: a preset of these colours (the device's for those not
//                                given), written by the pane; the device's settings stay as they are. 409 with
//                                "exists": true for a name listed already, unless "replace" is true (the name
//                                stays listed once)
//   POST /api/presets/load      {"name"}          POST /api/presets/delete  {"name"}
//   POST /api/overrides/use     {"preset", "app"} POST /api/overrides/clear {"app"}
//   POST /api/reset             {}                POST /api/respring        {}
//   (respring: {"restarted": true}, 422 when SpringBoard did not restart)
// Errors: {"error": "...", "status": N} with 400 (malformed request), 404, 405, 409 (superseded, exists),
// 422 (refused: an unsafe name, no such preset, a theme file or picture that cannot be used) or 500.
#pragma once

#include <cairo.h>
#include <nlohmann/json.hpp>

#include <atomic>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "tools/engine/preview.h"
#include "tools/palette/audit.h"
#include "tools/palette/drawn/drawn_audit.h"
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

    // Answers one request; never throws. fileName: the name of the user's file
    // a picture came from (query "name"), for messages.
    Reply handle(const std::string& method, const std::string& path, const std::string& body,
                 const std::string& fileName = "");

    const std::filesystem::path& root() const { return root_; }

private:
    nlohmann::json state();
    nlohmann::json preview(const nlohmann::json& in);
    nlohmann::json settings(const nlohmann::json& in);
    nlohmann::json storedColours();
    nlohmann::json deviceSwitches();
    nlohmann::json fromImage(const nlohmann::json& in);
    nlohmann::json exportTheme();
    nlohmann::json importTheme(const nlohmann::json& theme, bool dryRun);
    nlohmann::json pairs(const nlohmann::json& in);
    nlohmann::json variants(const nlohmann::json& in);
    nlohmann::json pairsOf(const palette::Scheme& scheme, const nlohmann::json& switches);

    // Whether a drawing asked for by a page view has been superseded by a
    // newer one of the same view (its generation is below the latest seen).
    bool superseded(const nlohmann::json& in);
    void noteGeneration(const nlohmann::json& in);
    // Drops the kept "before" halves when the device's files changed.
    void checkDevice();

    std::filesystem::path root_;
    // Kept "before" halves by scene and app, with their pictures as sent and
    // an identifier the page gives back to be spared the picture; valid for
    // the device files' stamp they were drawn with.
    struct KeptBefore {
        std::shared_ptr<const scene::BeforeHalf> half;
        std::string id, url, thumbnailUrl;
    };
    std::map<std::string, KeptBefore> befores_;
    std::string deviceStamp_;
    nlohmann::json switches_;  // the device's switches that change the contrast pairs
    std::mutex auditorMutex_;
    std::shared_ptr<palette::DrawnAuditor> auditor_;  // for the variants, with the stamp of the files it drew
    std::string auditorStamp_;
    std::mutex pairsMutex_;
    std::map<std::string, nlohmann::json> pairs_;  // the pairs by colours and switches
    unsigned long long beforeCount_ = 0;
    // Latest drawing generation of each page view, bounded (the oldest views are forgotten).
    std::mutex generationsMutex_;
    std::map<std::string, std::pair<long long, unsigned long long>> generations_;  // view -> generation, arrival
    unsigned long long arrivals_ = 0;
    Engine engine_;
};

// "data:image/png;base64,..." of a picture (encoded for speed, as the renderer writes files).
std::string pngDataUrl(cairo_surface_t* surface);
// The same of the picture at half its size, for thumbnails.
std::string thumbnailDataUrl(cairo_surface_t* surface);

}  // namespace studio
