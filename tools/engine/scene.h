// Scenes: one screen of one app described in a JSON file, and its run inside a
// simulated process. The steps are what the app's own code and the platform do
// to build the screen, in order: objects made through their initialisers,
// messages sent with their arguments, views added to superviews (which sends
// didMoveToSuperview), layout passes, classes the app defines, objects named
// from instance variables, and a few platform actions (a table receiving a cell
// from its data source, an alert being shown, the Settings pane changing the
// settings, the person tapping an alert's button). Every step is an ordinary
// send in the process, so every installed replacement takes part in the same
// order as on the device. The format is documented in docs/scenes.md.
#pragma once

#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/host/process.h"
#include "platform/runtime/runtime.h"
#include "tools/device/settings_file.h"
#include "tools/engine/render/renderer.h"
#include "tools/engine/steps.h"

namespace scene {

// A scene that cannot be read or run. The message names the file, the line and
// column of the step, and what went wrong (object, selector, argument).
class SceneError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct Scene {
    std::string file;           // for messages: the path, or "<name>" for a built-in scene
    std::filesystem::path dir;  // images named by a scene are read from here
    std::string source;         // the JSON text, for positions in messages

    std::string name;                // "title" of the scene, or the file name
    std::optional<std::string> app;  // bundle identifier of the process; nullopt: none
    // The "app" the file names: app differs when a scene runs in another app's process.
    std::optional<std::string> fileApp;
    std::string root;  // the scene object drawn as the screen
    render::Screen screen;
    bool changesSettings = false;  // a step writes the device's main settings file

    std::vector<Step> steps;           // in order
    std::vector<ReportEntry> report;   // in order

    // "file:line:column" of the value at a JSON pointer ("/steps/3/args/0").
    std::string where(const Pos& at) const;
};

// Reads a scene into its typed steps and report entries, checking their shape
// (keys, kinds of values, names defined before use) without running anything.
// Throws SceneError.
Scene parseScene(std::string_view text, std::string file, std::filesystem::path dir);
// A scene's view trees may nest at most this deep (a step going deeper fails).
inline constexpr std::size_t kMaxViewDepth = 256;
// The images a scene makes or reads may take at most this much pixel memory in all.
inline constexpr std::size_t kMaxSceneImageBytes = std::size_t{256} << 20;
// A scene file is a regular file of at most this many bytes.
inline constexpr std::size_t kMaxSceneFileBytes = 16u << 20;
Scene loadScene(const std::filesystem::path& path);

struct RunResult {
    std::map<std::string, rt::Id> objects;  // the scene's named objects
    rt::Id root;
    nlohmann::json report = nlohmann::json::object();  // entry name -> value
};

// Runs the steps in `process` (made current while they run, as the device
// runs code in a process), then sends the report's getters. Throws SceneError
// naming the step's position, the object and the selector; nothing is drawn by
// a failed run.
RunResult runScene(const Scene& scene, platform::Process& process);

// A getter's result as the report gives it: a colour as [r, g, b, a], nil as
// null, numbers, Booleans, strings, rectangles as [x, y, width, height], sizes
// as [width, height], points as [x, y], insets as [top, left, bottom, right],
// an attributed string as its text and runs (each run's foreground colour, and
// with allAttributes every attribute of the run), a font as its name and size,
// other objects as the first name the scene gave them (named: in the order
// made) or their class name.
nlohmann::json reportValue(const std::any& result, const std::vector<std::pair<std::string, rt::Id>>& named,
                           bool allAttributes = false);

// The scenes that ship inside the tool: name -> JSON text. "generic" is the
// default; others are named after what they show.
const std::map<std::string, std::string_view>& builtinScenes();
Scene builtinScene(const std::string& name);
// A scene file when nameOrPath is an existing path, holds a "/" or ends in
// ".json"; otherwise the built-in scene of that name.
Scene sceneNamed(const std::string& nameOrPath);
// The first built-in scene (in name order) of each app that has one, by bundle identifier.
std::map<std::string, std::string> builtinSceneNamesByApp();
// The built-in scene made for an app, or the generic one run in that app.
Scene builtinSceneForApp(const std::optional<std::string>& bundleIdentifier);

}  // namespace scene
