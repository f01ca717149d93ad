#include "tools/studio/api.h"

#include <cairo.h>

#include <utility>

#include "layout/device_layout.h"
#include "platform/foundation/files.h"
#include "platform/host/device_setup.h"
#include "platform/host/process.h"
#include "tools/device/colour_input.h"
#include "tools/device/colour_json.h"
#include "tools/device/device.h"
#include "tools/device/pane_actions.h"
#include "tools/device/settings_file.h"
#include "tools/device/temp_folder.h"
#include "tools/engine/preview.h"
#include "tools/palette/audit.h"
#include "tools/palette/drawn/drawn_audit.h"
#include "tools/palette/device_files.h"
#include "tools/palette/from_image.h"
#include "tools/palette/theme_file.h"
#include "tweak/settings/settings_store.h"

namespace studio {

using nlohmann::json;

namespace {

constexpr const char* kColourKeys[] = {"primary", "secondary", "text"};

std::string base64(const std::string& bytes) {
    static const char table[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 2 < bytes.size(); i += 3) {
        const unsigned v = (static_cast<unsigned char>(bytes[i]) << 16) |
                           (static_cast<unsigned char>(bytes[i + 1]) << 8) | static_cast<unsigned char>(bytes[i + 2]);
        out += table[v >> 18];
        out += table[(v >> 12) & 63];
        out += table[(v >> 6) & 63];
        out += table[v & 63];
    }
    if (i < bytes.size()) {
        unsigned v = static_cast<unsigned char>(bytes[i]) << 16;
        if (i + 1 < bytes.size()) v |= static_cast<unsigned char>(bytes[i + 1]) << 8;
        out += table[v >> 18];
        out += table[(v >> 12) & 63];
        out += i + 1 < bytes.size() ? table[(v >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

// A string field of a request body, or nothing when absent or null.
std::optional<std::string> field(const json& in, const char* key) {
    auto it = in.find(key);
    if (it == in.end() || it->is_null()) return std::nullopt;
    if (!it->is_string()) throw BadRequest(std::string("\"") + key + "\" must be a string");
    return it->get<std::string>();
}

std::string requiredField(const json& in, const char* key) {
    auto v = field(in, key);
    if (!v) throw BadRequest(std::string("\"") + key + "\" is missing");
    return *v;
}

// The colours of a request in the stored form; a colour that is no colour is a bad request.
scene::PaletteChoice coloursOf(const json& in) {
    scene::PaletteChoice c;
    std::optional<std::string>* slots[] = {&c.primary, &c.secondary, &c.text};
    for (int i = 0; i < 3; ++i) {
        auto text = field(in, kColourKeys[i]);
        if (!text || text->empty()) continue;
        tools::ColourInput read = tools::readColourInput(*text);
        if (!read.value) throw BadRequest(std::string(kColourKeys[i]) + ": " + read.error);
        *slots[i] = *read.value;
    }
    return c;
}

// A bundle identifier given by the page: SpringBoard or an installed app.
std::optional<std::string> appOf(const json& in, const std::filesystem::path& root) {
    auto app = field(in, "app");
    if (!app || app->empty()) return std::nullopt;
    if (*app != "com.apple.springboard" && !platform::bundlePathForIdentifier(root, *app))
        throw BadRequest("\"" + *app + "\" is not an app installed on the device");
    return app;
}

json errorBody(int status, const std::string& message) { return {{"error", message}, {"status", status}}; }

json colourOf(const palette::RGBA& c) { return tools::colourJson(c.r, c.g, c.b, c.a); }

// The contrast audit's pairs and the drawn audit of the scene shown, in the
// shapes `tintara check --json` gives them (written by the drawn audit).
json auditJson(const palette::Audit& a, const scene::Preview& p, const scene::Scene& sc) {
    const palette::SceneVerdict drawn{sc.name, sc.app, p.verdict, {}};
    return {{"pairs", json::parse(palette::pairsJson(a.pairs).dump())},
            {"textPasses", a.textPasses()},
            {"passes", a.passes()},
            {"drawn", json::parse(palette::sceneJson(drawn).dump())}};
}

}  // namespace

std::string pngDataUrl(cairo_surface_t* surface) {
    std::string bytes;
    cairo_surface_write_to_png_stream(
        surface,
        [](void* closure, const unsigned char* data, unsigned int length) {
            static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
            return CAIRO_STATUS_SUCCESS;
        },
        &bytes);
    return "data:image/png;base64," + base64(bytes);
}

Api::Api(std::filesystem::path root) : root_(std::move(root)) {
    engine_.run([this] { tools::openDevice(root_); });  // a new device is made now, not on the first request
}

Reply Api::handle(const std::string& method, const std::string& path, const std::string& body) {
    struct Route {
        const char* path;
        const char* method;
        std::function<json(Api&, const json&)> run;
        bool rawBody = false;  // the body is handed over as {"body": bytes}, not read as JSON
    };
    auto pane = [](auto action) {
        return [action](Api& api, const json& in) {
            tools::PaneDriver driver(api.root_.string());
            return action(driver, in);
        };
    };
    static const std::vector<Route> routes{
        {"/api/state", "GET", [](Api& api, const json&) { return api.state(); }},
        {"/api/preview", "POST", [](Api& api, const json& in) { return api.preview(in); }},
        {"/api/settings", "POST", [](Api& api, const json& in) { return api.settings(in); }},
        {"/api/presets/save", "POST",
         [](Api& api, const json& in) {
             const std::string name = requiredField(in, "name");
             // The pane saves the device's colours, so the page's go there first;
             // not for a name the pane will refuse.
             if (coloursOf(in).any() && (name.empty() || layout::isSafeFileName(name))) api.settings(in);
             tools::PaneDriver driver(api.root_.string());
             return tools::presetsAction(driver, "save", name).json;
         }},
        {"/api/presets/load", "POST", pane([](tools::PaneDriver& d, const json& in) {
             return tools::presetsAction(d, "load", requiredField(in, "name")).json;
         })},
        {"/api/presets/delete", "POST", pane([](tools::PaneDriver& d, const json& in) {
             return tools::presetsAction(d, "delete", requiredField(in, "name")).json;
         })},
        {"/api/overrides/use", "POST", pane([](tools::PaneDriver& d, const json& in) {
             return tools::overrideAction(d, "use", requiredField(in, "preset"), requiredField(in, "app")).json;
         })},
        {"/api/overrides/clear", "POST", pane([](tools::PaneDriver& d, const json& in) {
             return tools::overrideAction(d, "clear", "", requiredField(in, "app")).json;
         })},
        {"/api/reset", "POST", pane([](tools::PaneDriver& d, const json&) {
             tools::resetAction(d);
             return json{{"reset", true}};
         })},
        {"/api/palette-from-image", "POST", [](Api& api, const json& in) { return api.fromImage(in); }, true},
        {"/api/theme", "GET", [](Api& api, const json&) { return api.exportTheme(); }},
        {"/api/theme/import", "POST", [](Api& api, const json& in) { return api.importTheme(in, false); }},
        {"/api/theme/check", "POST", [](Api& api, const json& in) { return api.importTheme(in, true); }},
        {"/api/respring", "POST", pane([](tools::PaneDriver& d, const json&) {
             const auto before = d.device().springBoardLaunches();
             d.tapRow("Respring");
             d.device().runUntilIdle();
             if (d.device().springBoardLaunches() == before) throw tools::PaneError("SpringBoard did not restart");
             return json{{"restarted", true}};
         })},
    };

    const Route* found = nullptr;
    bool pathKnown = false;
    for (const Route& r : routes) {
        if (path != r.path) continue;
        pathKnown = true;
        if (method == r.method) found = &r;
    }
    if (!found)
        return pathKnown ? Reply{405, errorBody(405, method + " is not allowed on " + path)}
                         : Reply{404, errorBody(404, "no such address: " + path)};
    try {
        json in = json::object();
        if (found->rawBody) {
            in = {{"body", body}};
        } else if (method == "POST" && !body.empty()) {
            in = json::parse(body, nullptr, /*allow_exceptions=*/false);
            if (in.is_discarded()) throw BadRequest("the request body is not JSON");
            if (!in.is_object()) throw BadRequest("the request body must be a JSON object");
        }
        return Reply{200, engine_.run([&] { return found->run(*this, in); })};
    } catch (const BadRequest& e) {
        return Reply{400, errorBody(400, e.what())};
    } catch (const tools::PaneError& e) {
        return Reply{422, errorBody(422, e.what())};
    } catch (const palette::ThemeError& e) {
        return Reply{422, errorBody(422, e.what())};
    } catch (const palette::ImageError& e) {
        return Reply{422, errorBody(422, e.what())};
    } catch (const std::exception& e) {
        return Reply{500, errorBody(500, e.what())};
    } catch (...) {
        return Reply{500, errorBody(500, "the request failed")};
    }
}

json Api::storedColours() {
    auto device = tools::openDevice(root_);
    platform::Process& p = device->launch(std::string("com.apple.Preferences"), /*inject=*/false);
    platform::Process::Scope scope(p);
    const ns::Dict settings = tintara::loadSettings();
    json out = json::object();
    for (const char* key : kColourKeys) {
        const ns::Value* v = ns::objectForKey(settings, key);
        out[key] = v && v->string() ? json(*v->string()) : json(nullptr);
    }
    return out;
}

json Api::state() {
    json out;
    out["device"] = root_.string();
    out["settings"] = storedColours();
    out["apps"] = json::parse(tools::listApps(root_, scene::builtinSceneNamesByApp()).dump());
    {
        tools::PaneDriver driver(root_.string());
        out["presets"] = tools::presetsAction(driver, "list", "").json["presets"];
    }
    {
        tools::PaneDriver driver(root_.string());
        out["overrides"] = tools::overrideAction(driver, "list", "", "").json["overrides"];
    }
    // The palette tools this build's studio offers.
    out["tools"] = {{"check", true}, {"fromImage", true}, {"theme", true}};
    return out;
}

json Api::preview(const json& in) {
    const scene::PaletteChoice colours = coloursOf(in);
    const std::optional<std::string> app = appOf(in, root_);
    const scene::Scene sc = app ? scene::builtinSceneForApp(app) : scene::builtinScene("generic");
    scene::PreviewOptions options;
    options.checkContrast = true;
    if (root_ != tools::userDeviceRoot()) options.settingsCommand = "tintara settings --root " + root_.string();
    const scene::Preview p = scene::makePreview(sc, root_, colours, options);
    json palette = nullptr, contrast = nullptr;
    if (p.primary) {
        palette = {{"primary", tools::colourValueJson(*p.primary)},
                   {"secondary", tools::colourValueJson(*p.secondary)},
                   {"text", tools::colourValueJson(*p.text)}};
        // The pairs of the Palette this app shows, with the device's switches that change them.
        palette::Scheme scheme;
        scheme.primary = *p.primary;
        scheme.secondary = *p.secondary;
        scheme.text = *p.text;
        const json switches = deviceSwitches();
        scheme.statusBarStyle = switches["statusBarStyle"].get<long long>();
        scheme.colorKeyboard = switches["colorKeyboard"].get<bool>();
        contrast = auditJson(palette::audit(scheme), p, sc);
    }
    return {{"scene", sc.name},
            {"app", sc.app ? json(*sc.app) : json(nullptr)},
            {"before", pngDataUrl(p.before.get())},
            {"after", pngDataUrl(p.after.get())},
            {"palette", palette},
            {"contrast", contrast},
            {"notes", scene::previewNotes(colours, p, sc.app, root_)}};
}

json Api::deviceSwitches() {
    auto device = tools::openDevice(root_);
    platform::Process& p = device->launch(std::string("com.apple.Preferences"), /*inject=*/false);
    platform::Process::Scope scope(p);
    const ns::Dict settings = tintara::loadSettings();
    return {{"statusBarStyle", ns::longLongValue(ns::objectForKey(settings, "statusBarStyle"))},
            {"colorKeyboard", ns::boolValue(ns::objectForKey(settings, "colorKeyboard"))}};
}

json Api::fromImage(const json& in) {
    const std::string& bytes = in.at("body").get_ref<const std::string&>();
    if (bytes.empty()) throw BadRequest("no picture was sent");
    // The picture goes through the same reader as `tintara palette --from-image FILE`.
    tools::TemporaryFolder folder("tintara-studio");
    const std::filesystem::path file = folder.path() / "picture";
    if (!ns::writeFileHost(file, bytes)) throw std::runtime_error("cannot keep the picture for reading");
    const palette::ImagePalette p = palette::paletteFromImage(file);
    return {{"primary", palette::hexOf(p.primary)},
            {"secondary", palette::hexOf(p.secondary)},
            {"text", palette::hexOf(p.text)},
            {"textRatio", p.textRatio},
            {"secondaryRatio", p.secondaryRatio}};
}

json Api::exportTheme() {
    auto device = tools::openDevice(root_);
    platform::Process& p = device->launch(std::string("com.apple.Preferences"), /*inject=*/false);
    platform::Process::Scope scope(p);
    std::vector<std::string> notices;
    const palette::Theme theme = palette::readTheme(notices);
    return {{"theme", json::parse(palette::themeJson(theme).dump())}, {"notices", notices}};
}

json Api::importTheme(const json& in, bool dryRun) {
    // Everything is validated before the device is touched; a fault names its place.
    const palette::Theme theme = palette::parseTheme(in);
    auto device = tools::openDevice(root_);
    platform::Process& p = device->launch(std::string("com.apple.Preferences"), /*inject=*/false);
    std::vector<palette::ThemeChange> changes;
    {
        platform::Process::Scope scope(p);
        changes = dryRun ? palette::plannedChanges(theme) : palette::importTheme(theme);
    }
    device->runUntilIdle();
    json out{{"dryRun", dryRun}, {"changes", json::array()}};
    for (const auto& c : changes) out["changes"].push_back({{"path", c.path}, {"action", c.action}});
    return out;
}

json Api::settings(const json& in) {
    const scene::PaletteChoice colours = coloursOf(in);
    tools::SettingsChange change;
    const std::optional<std::string>* slots[] = {&colours.primary, &colours.secondary, &colours.text};
    for (int i = 0; i < 3; ++i)
        if (*slots[i]) change.set.emplace_back(kColourKeys[i], ns::Value(**slots[i]));
    if (!change.set.empty()) {
        auto device = tools::openDevice(root_);
        // A process of the Settings app makes the change, as the pane does.
        platform::Process& p = device->launch(std::string("com.apple.Preferences"), /*inject=*/false);
        platform::Process::Scope scope(p);
        if (auto error = tools::changeSettings(change)) throw tools::PaneError(*error);
    }
    return {{"settings", storedColours()}};
}

}  // namespace studio
