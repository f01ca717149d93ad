// The drawn audit of a device: every built-in scene the device shows (each
// installed app's scenes, the generic scene in an app without one,
// SpringBoard's, the Tintara pane's pages in the Settings app) run with the tweak and without it, every text and tinted
// control measured on the finished pictures (drawn_contrast.h). A failure
// the tweak causes fails with it and passes, or is not drawn, without it;
// failures the platform has the same way are counted apart.
//
// The JSON of an audit is written here only (auditJson), for `check` and the
// studio alike.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tools/engine/preview.h"
#include "tools/palette/audit.h"
#include "tools/palette/drawn_contrast.h"

namespace palette {

// A light colour of a screen that the tweak keeps because its hue equals the
// primary's or the secondary's (the keep test compares hues alone).
struct KeptColour {
    std::string hex;       // "#efeff4"
    double hueDegrees = 0;  // the shared hue
    std::string key;       // "primary" or "secondary"
    std::string why;       // "the platform's #efeff4 has the primary's hue 240°, so the tweak keeps it"
};

struct SceneVerdict {
    std::string scene;               // built-in scene name
    std::optional<std::string> app;  // process it ran in
    Verdict verdict;
    std::vector<KeptColour> kept;
};

struct DeviceVerdict {
    std::vector<SceneVerdict> scenes;
    int caused() const;    // failures the tweak causes, every scene
    int platform() const;  // failures the platform has the same way
    int texts() const;     // texts measured with the tweak
    bool passes() const { return caused() == 0; }
};

// Which scenes: every one of the device, or those of one app, or one scene.
struct AuditScope {
    std::optional<std::string> app;    // bundle identifier
    std::optional<std::string> scene;  // built-in scene name
};

// The Tintara pane's pages ("pane-root", "pane-presets", "pane-overrides",
// "pane-picker": the pages `tintara pane --page` draws, the picker for the
// primary), audited as scenes of the Settings app: each page opened in a
// Settings process with the tweak and in one without it.
inline constexpr const char* kPaneApp = "com.apple.Preferences";
const std::vector<std::string>& panePages();
bool isPanePage(const std::string& scene);
// A built-in scene or a page of the pane.
bool isAuditedScene(const std::string& scene);

// A scene of the device and the process it runs in.
struct SceneRef {
    std::string scene;
    std::optional<std::string> app;
};
// The scenes a device shows, in the order of its installed apps (by bundle
// identifier; the pane's pages after the Settings app's scenes), narrowed by
// scope. Throws std::invalid_argument for an unknown scene name.
std::vector<SceneRef> scenesOfDevice(const std::filesystem::path& root, const AuditScope& scope = {});

// Audits palettes on one device. The drawings without the tweak do not depend
// on the colours, so they are made once per scene and kept (and only for
// scenes where something fails with the tweak). Safe to call from several
// threads; the device's own files are never changed (every run is on a
// private copy).
class DrawnAuditor {
public:
    explicit DrawnAuditor(std::filesystem::path root, int threads = 2);
    ~DrawnAuditor();
    DrawnAuditor(const DrawnAuditor&) = delete;
    DrawnAuditor& operator=(const DrawnAuditor&) = delete;

    // colours: those to audit instead of the device's (none: the device's own).
    DeviceVerdict audit(const scene::PaletteChoice& colours, const AuditScope& scope = {});
    SceneVerdict auditScene(const SceneRef& scene, const scene::PaletteChoice& colours);

private:
    struct Without {
        std::vector<MeasuredText> texts;
        std::vector<MeasuredShape> shapes;
        std::vector<scene::LightBackground> light;
    };
    const Without& without(const SceneRef& ref, const std::filesystem::path& deviceRoot);
    SceneVerdict run(const SceneRef& ref, const std::filesystem::path& deviceRoot);

    std::filesystem::path root_;
    int threads_;
    std::mutex mutex_;
    std::map<std::string, std::unique_ptr<Without>> without_;
};

// {"scenes": [{"scene", "app", "texts": [{"text", "size", "bold", "ratio", "required", "rect", "foreground",
//   "background", "causedByTweak", "ratioWithout"}], "controls": [...], "kept": [{"colour", "hue", "key",
//   "why"}], "fails", "platformFails", "measured"}], "fails", "platformFails", "measured"}
nlohmann::ordered_json auditJson(const DeviceVerdict& verdict);
nlohmann::ordered_json sceneJson(const SceneVerdict& scene);
// One failing text or control, as the scenes' "texts" and "controls" list them.
nlohmann::ordered_json findingJson(const TextFinding& finding);
nlohmann::ordered_json findingJson(const ShapeFinding& finding);
// The pair model's pairs, the explanation beside the drawn audit:
// [{"what", "foreground", "background", "ratio", "passes3", "passes4_5",
//   "passes7", "isText", "required", "passes", "suggestion": {"key", "value"} | null}]
nlohmann::ordered_json pairsJson(const std::vector<Pair>& pairs);

}  // namespace palette

#include "tools/palette/from_image.h"

namespace palette {

// A palette offered for a picture, with its drawn audit on a device with the
// default apps: "vivid" (the picture's palette as derived), "muted" (its
// colours at less chroma) and the picture's "dark" or "light" variant (the
// primary at the other end of lightness), each moved by the pair model's
// suggestions where text pairs fall short.
struct AuditedPalette {
    std::string name;
    RGBA primary, secondary, text;
    DeviceVerdict verdict;
};

// The three palettes of a picture's derived one, audited by drawing every
// scene of a fresh device (the default apps and SpringBoard), fewest failures
// caused by the tweak first (vivid, then muted, then the variant on a tie).
std::vector<AuditedPalette> auditedPalettes(const ImagePalette& derived);

}  // namespace palette
