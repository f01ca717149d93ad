/*
 * Answers the studio page's requests with JSON. Api::handle looks the path and method up in a
 * table, reads the body, runs the handler and turns each kind of exception into a status code.
 * Work on the device goes through engine_, and befores_, switches_ and deviceStamp_ are touched
 * only there; audits of pairs, variants and pictures run on the request's thread instead. The
 * caches reached from both sides, pairs_, generations_ and auditor_, have a mutex each.
 * checkDevice must run before the device's cached values are used, since it drops them when the
 * files have changed.
 */
#include "tools/studio/api.h"

#include <cairo.h>

#include <algorithm>
#include <functional>
#include <future>
#include <mutex>
#include <utility>

#include "layout/device_layout.h"
#include "platform/foundation/files.h"
#include "platform/host/device_setup.h"
#include "platform/host/process.h"
#include "platform/uikit/images/uiimage.h"
#include "tools/device/colour_input.h"
#include "tools/device/colour_json.h"
#include "tools/device/device.h"
#include "tools/device/pane_actions.h"
#include "tools/device/shown_text.h"
#include "tools/device/settings_file.h"
#include "tools/device/temp_folder.h"
#include "tools/engine/preview.h"
#include "tools/palette/audit.h"
#include "tools/palette/drawn/drawn_audit.h"
#include "tools/palette/device_files.h"
#include "tools/palette/from_image.h"
#include "tools/palette/theme_file.h"
#include "tools/palette/vision.h"
#include "tweak/settings/settings_store.h"
#include "tools/studio/png_parallel.h"

namespace studio {

using nlohmann::json;

namespace {

// The order matters: the slots arrays below list primary, secondary and text in the same order and
// are indexed together with this one.
constexpr const char* kColourKeys[] = {"primary", "secondary", "text"};

// Standard base64 with padding. Three bytes make a 24-bit number that is cut into four 6-bit
// indexes into the table.
std::string base64(const std::string& bytes) {
    static const char table[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 2 < bytes.size(); i += 3) {
        // The casts keep bytes above 0x7F from being sign-extended where char is signed, which
        // would set the high bits of v and index outside the table.
        const unsigned v = (static_cast<unsigned char>(bytes[i]) << 16) |
                           (static_cast<unsigned char>(bytes[i + 1]) << 8) | static_cast<unsigned char>(bytes[i + 2]);
        out += table[v >> 18];
        out += table[(v >> 12) & 63];
        out += table[(v >> 6) & 63];
        out += table[v & 63];
    }
    // One or two bytes are left. For the single byte 0x4D, v is 0x4D0000, the indexes are 19 and
    // 16, and the result is "TQ==". With two bytes the third character carries data and only the
    // last is "=".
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
    // A wrong type is refused and not treated as absent, so the page hears of its mistake as a
    // 400.
    if (!it->is_string()) throw BadRequest(std::string("\"") + key + "\" must be a string");
    return it->get<std::string>();
}

// Only absence and null are refused. An empty string passes, and what it means is left to the
// action that gets it.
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
        // An empty text counts as not given, like an absent one, so that slot stays empty and the
        // caller decides whether that is allowed.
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
    // SpringBoard is accepted by its identifier alone; any other app must have a bundle under the
    // device's root.
    if (*app != "com.apple.springboard" && !platform::bundlePathForIdentifier(root, *app))
        throw BadRequest("\"" + *app + "\" is not an app installed on the device");
    return app;
}

// A drawing that a newer one of the same page view has made pointless.
struct Superseded : std::runtime_error {
    // Thrown when a drawing's turn comes too late; handle answers it with 409 and "superseded" so
    // that the page can tell it from a real failure.
    Superseded() : std::runtime_error("superseded by a newer drawing") {}
};

// A name taken already, to be replaced only when asked for.
struct Exists : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// At most this many page views have their generations kept.
constexpr std::size_t kMaxViews = 64;

// A stamp of the device's files (path, size and modification time of each):
// what a "before" picture depends on beyond the scene. The walk is bounded;
// past the bound the stamp counts the entries only.
std::string filesStamp(const std::filesystem::path& root) {
    std::size_t hash = 0, entries = 0;
    std::error_code ec;
    // Folds one value into the hash. The result depends on the order of the values, so the stamp
    // also depends on the order in which the walk gives the entries.
    auto mix = [&hash](std::size_t v) { hash ^= v + 0x9e3779b97f4a7c15ull + (hash << 6) + (hash >> 2); };
    for (auto it = std::filesystem::recursive_directory_iterator(root, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        if (++entries > 20000) continue;
        // A separate error code for the entry: a file that vanishes during the walk gives an error
        // value here and does not end the loop, which watches ec.
        std::error_code e;
        mix(std::hash<std::string>{}(it->path().native()));
        if (it->is_regular_file(e)) mix(static_cast<std::size_t>(it->file_size(e)));
        mix(static_cast<std::size_t>(it->last_write_time(e).time_since_epoch().count()));
    }
    return std::to_string(hash) + "/" + std::to_string(entries);
}

// The colour-vision simulations the page applies to its pictures, as 3x3
// matrices on linear RGB: protanopia, deuteranopia and tritanopia at full
// severity from Machado, Oliveira and Fernandes, "A Physiologically-based
// Model for Simulation of Color Vision Deficiency" (IEEE TVCG 15(6), 2009);
// achromatopsia as the relative luminance of WCAG 2.x (Rec. 709 weights).
json visionMatrices() {
    // The json type reads a list of pairs that start with a string as an object, so this is keyed
    // by deficiency. Each matrix is a list of rows, one for each output channel; the three equal
    // rows of achromatopsia give red, green and blue the same value, a grey.
    return {{"protanopia", {{0.152286, 1.052583, -0.204868}, {0.114503, 0.786281, 0.099216}, {-0.003882, -0.048116, 1.051998}}},
            {"deuteranopia", {{0.367322, 0.860646, -0.227968}, {0.280085, 0.672501, 0.047413}, {-0.011820, 0.042940, 0.968881}}},
            {"tritanopia", {{1.255528, -0.076749, -0.178779}, {-0.078411, 0.930809, 0.147602}, {0.004733, 0.691367, 0.303900}}},
            {"achromatopsia", {{0.2126, 0.7152, 0.0722}, {0.2126, 0.7152, 0.0722}, {0.2126, 0.7152, 0.0722}}}};
}

// Each app's built-in scenes by bundle identifier, in name order.
const std::map<std::string, std::vector<std::string>>& scenesByApp() {
    // Built once, on first use; the language makes concurrent first calls wait for it. Scenes
    // without an app are left out, so the map cannot answer for them.
    static const std::map<std::string, std::vector<std::string>> byApp = [] {
        std::map<std::string, std::vector<std::string>> out;
        for (const auto& [name, text] : scene::builtinScenes()) {
            const scene::Scene sc = scene::builtinScene(name);
            if (sc.app) out[*sc.app].push_back(name);
        }
        return out;
    }();
    return byApp;
}

// The scene a preview asks for: one of the app's built-in scenes by name, or
// the app's own (the generic one without an app).
scene::Scene sceneOf(const std::optional<std::string>& name, const std::optional<std::string>& app) {
    if (!name || name->empty()) {
        // Read once: the built-in scenes are part of the tool.
        static std::mutex mutex;
        // Keyed by bundle identifier, with "" for no app. The lock covers lookup, insertion and
        // the copy that is returned.
        static std::map<std::string, scene::Scene> read;
        std::lock_guard lock(mutex);
        auto it = read.find(app.value_or(""));
        if (it == read.end())
            it = read.emplace(app.value_or(""), app ? scene::builtinSceneForApp(app) : scene::builtinScene("generic"))
                     .first;
        return it->second;
    }
    // A named scene must belong to the app asked for, so a name that exists under another app is
    // refused. Scenes without an app are not in the map and can be had only by leaving the name
    // out.
    const auto& byApp = scenesByApp();
    auto it = byApp.find(app.value_or(""));
    if (it == byApp.end() || std::find(it->second.begin(), it->second.end(), *name) == it->second.end())
        throw BadRequest("\"" + *name + "\" is not a scene of " + (app ? *app : std::string("the generic app")));
    return scene::builtinScene(*name);
}

json errorBody(int status, const std::string& message) { return {{"error", message}, {"status", status}}; }

// The contrast audit's pairs, in the shape `tintara check --json` gives them.
json pairsJson(const palette::Audit& a) {
    return {{"pairs", json::parse(palette::pairsJson(a.pairs).dump())},
            {"textPasses", a.textPasses()},
            {"passes", a.passes()}};
}

// Where the accents of the screen shown stop being told apart with a
// colour-vision deficiency, as `tintara check --cvd` judges them: secondary
// against primary, and each tinted control as drawn against what lies around
// it; only pairs that normal vision tells apart.
json visionJson(const scene::Preview& p) {
    std::vector<std::pair<std::string, std::pair<palette::RGBA, palette::RGBA>>> candidates;
    // The first seven characters are the "#rrggbb" part; whatever follows them is not part of the
    // comparison.
    const std::optional<palette::RGBA> primary = p.primary ? palette::rgbOfHex(p.primary->substr(0, 7)) : std::nullopt;
    const std::optional<palette::RGBA> secondary =
        p.secondary ? palette::rgbOfHex(p.secondary->substr(0, 7)) : std::nullopt;
    if (primary && secondary)
        candidates.push_back({"secondary against primary (tints, buttons, switches on against off)", {*secondary, *primary}});
    for (const palette::MeasuredShape& m : p.verdict.shapesShown)
        candidates.push_back({m.what + " against what lies around it", {m.foreground, m.background}});
    json findings = json::array();
    for (const auto& [what, colours] : candidates) {
        const auto [a, b] = colours;
        const double normal = palette::chromaDistance(a, b);
        // A pair that is close for everyone says nothing about a deficiency. With normal at 0.15
        // it is skipped here; with normal at 0.3 and a simulated distance of 0.07 it becomes a
        // finding.
        if (normal < palette::kTellApart) continue;
        for (palette::Deficiency d : palette::kDeficiencies) {
            const double seen = palette::chromaDistance(a, b, d);
            // The comparison is strict, so a distance of exactly kTellApart still counts as told
            // apart. One pair can give a finding for each deficiency.
            if (seen < palette::kTellApart)
                findings.push_back({{"deficiency", palette::nameOf(d)},
                                    {"what", what},
                                    {"colours", {palette::hexOf(a), palette::hexOf(b)}},
                                    {"distance", seen},
                                    {"normal", normal}});
        }
    }
    return {{"threshold", palette::kTellApart}, {"findings", findings}};
}

// The drawn audit of the scene shown, as `tintara check --json` gives it (written by the drawn audit).
json drawnJson(const scene::Preview& p, const scene::Scene& sc) {
    // The writer takes a scene's verdict with its name and app, so the preview's verdict is
    // wrapped in one.
    const palette::SceneVerdict drawn{sc.name, sc.app, p.verdict, {}};
    return json::parse(palette::sceneJson(drawn).dump());
}

}  // namespace

std::string pngDataUrl(cairo_surface_t* surface) {
    std::string bytes;
    if (!encodePngParallel(surface, bytes)) throw std::runtime_error("the picture cannot be encoded");
    return "data:image/png;base64," + base64(bytes);
}

// Draws the picture at half size and encodes that. The division rounds down, so 375 by 667 becomes
// 187 by 333, and max keeps a one-pixel side from becoming 0.
std::string thumbnailDataUrl(cairo_surface_t* surface) {
    const int w = cairo_image_surface_get_width(surface), h = cairo_image_surface_get_height(surface);
    render::Surface small(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, std::max(1, w / 2), std::max(1, h / 2)));
    cairo_t* cr = cairo_create(small.get());
    // The scale must be set before the source, because cairo fixes the source to the user space in
    // force at that call. The filter is set afterwards, since it belongs to the pattern which that
    // call creates.
    cairo_scale(cr, 0.5, 0.5);
    cairo_set_source_surface(cr, surface, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    cairo_paint(cr);
    // The context is released before the surface is encoded; the surface itself is owned by small.
    cairo_destroy(cr);
    return pngDataUrl(small.get());
}

Api::Api(std::filesystem::path root) : root_(std::move(root)) {
    engine_.run([this] { tools::openDevice(root_); });  // a new device is made now, not on the first request
}

Reply Api::handle(const std::string& method, const std::string& path, const std::string& body,
                  const std::string& fileName) {
    // One address with the one method it takes. run gets the Api as an argument because the table
    // is static and outlives any single Api object.
    struct Route {
        const char* path;
        const char* method;
        std::function<json(Api&, const json&)> run;
        bool rawBody = false;  // the body is handed over as {"body": bytes}, not read as JSON
    };
    // Wraps an action on the Settings pane: each request gets a new PaneDriver on the device, gone
    // again once the action has returned.
    auto pane = [](auto action) {
        return [action](Api& api, const json& in) {
            tools::PaneDriver driver(api.root_.string());
            return action(driver, in);
        };
    };
    static const std::vector<Route> routes{
        {"/api/state", "GET", [](Api& api, const json&) { return api.state(); }},
        {"/api/preview", "POST", [](Api& api, const json& in) {
             // Asked when the drawing's turn comes, not when it arrives: a newer request may have
             // been noted while this one waited for the engine.
             if (api.superseded(in)) throw Superseded();
             return api.preview(in);
         }},
        {"/api/settings", "POST", [](Api& api, const json& in) { return api.settings(in); }},
        {"/api/presets/save", "POST",
         [](Api& api, const json& in) {
             const std::string name = requiredField(in, "name");
             const scene::PaletteChoice c = coloursOf(in);
             const auto replace = in.find("replace");
             if (replace != in.end() && !replace->is_boolean()) throw BadRequest("\"replace\" must be true or false");
             tools::PaneDriver driver(api.root_.string());
             // Without "replace": true, a name already in the list is refused before anything is
             // saved. The check and the save use the same driver within one engine run.
             if (!(replace != in.end() && replace->get<bool>()) && tools::presetListed(driver, name))
                 throw Exists("a preset named " + tools::shownText(name) + " exists already");
             std::map<std::string, std::string> chosen;
             const std::optional<std::string>* slots[] = {&c.primary, &c.secondary, &c.text};
             // Only the colours given go into chosen; a missing key tells savePresetOf that the
             // request named no colour for it.
             for (int i = 0; i < 3; ++i)
                 if (*slots[i]) chosen[kColourKeys[i]] = **slots[i];
             return tools::savePresetOf(driver, name, chosen).json;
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
        {"/api/pairs", "POST", [](Api&, const json&) { return json(); }},     // answered by pairs()
        {"/api/variants", "POST", [](Api&, const json&) { return json(); }},  // answered by variants()
        {"/api/palette-from-image", "POST", [](Api& api, const json& in) { return api.fromImage(in); }, true},
        {"/api/theme", "GET", [](Api& api, const json&) { return api.exportTheme(); }},
        {"/api/theme/import", "POST", [](Api& api, const json& in) { return api.importTheme(in, false); }},
        {"/api/theme/check", "POST", [](Api& api, const json& in) { return api.importTheme(in, true); }},
        {"/api/respring", "POST", pane([](tools::PaneDriver& d, const json&) {
             // The tap itself reports no outcome, so the count of launches is compared before and
             // after. The device must run until idle in between, or the restart could still be
             // pending and look like a failure.
             const auto before = d.device().springBoardLaunches();
             d.tapRow("Respring");
             d.device().runUntilIdle();
             if (d.device().springBoardLaunches() == before) throw tools::PaneError("SpringBoard did not restart");
             return json{{"restarted", true}};
         })},
    };

    // pathKnown separates the two refusals: a known path with the wrong method is a 405, an
    // unknown path a 404.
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
        // A GET, or a POST with an empty body, reaches its handler as an empty object, so handlers
        // can look up fields without a check of their own.
        json in = json::object();
        if (found->rawBody) {
            in = {{"body", body}, {"name", fileName}};
        } else if (method == "POST" && !body.empty()) {
            in = json::parse(body, nullptr, /*allow_exceptions=*/false);
            // With exceptions off, a syntax error gives a discarded value. The object check
            // follows because valid JSON such as 5 or [] has no fields to look up.
            if (in.is_discarded()) throw BadRequest("the request body is not JSON");
            if (!in.is_object()) throw BadRequest("the request body must be a JSON object");
        }
        // Noted here, before waiting for the engine, so that an older drawing of the same view
        // still in the queue finds itself superseded when its turn comes.
        if (path == "/api/preview") noteGeneration(in);
        // The pairs are worked out on the request's own thread (they need no
        // device beyond its switches), so that redraws never wait for them.
        if (path == "/api/pairs" && method == "POST") return Reply{200, pairs(in)};
        // This waits for the engine only to learn the device's stamp; the long audits then run
        // without holding it.
        if (path == "/api/variants" && method == "POST") return Reply{200, variants(in)};
        // A picture's palettes are drawn on a device of their own: no need to wait for the engine.
        if (path == "/api/palette-from-image" && method == "POST") return Reply{200, fromImage(in)};
        return Reply{200, engine_.run([&] {
                         json out = found->run(*this, in);
                         // A request that may have written to the device drops what was cached
                         // from it. The excluded addresses only read. When the handler throws,
                         // this is skipped, and the next checkDevice has to notice any change by
                         // the stamp.
                         if (method != "GET" && path != "/api/preview" && path != "/api/theme/check" &&
                             path != "/api/palette-from-image")
                             {
                                 befores_.clear(), switches_ = nullptr;  // the device may have changed
                                 std::lock_guard lock(pairsMutex_);
                                 pairs_.clear();
                             }
                         return out;
                     })};
    } catch (const BadRequest& e) {
        return Reply{400, errorBody(400, e.what())};
    } catch (const Exists& e) {
        // Exists and Superseded derive from std::runtime_error, so their handlers must stand
        // before the one for std::exception, or both would end as a 500. The extra field tells the
        // page which of the two 409 answers it got.
        json answer = errorBody(409, e.what());
        answer["exists"] = true;
        return Reply{409, answer};
    } catch (const Superseded& e) {
        json answer = errorBody(409, e.what());
        answer["superseded"] = true;
        return Reply{409, answer};
    } catch (const tools::PaneError& e) {
        // 422 marks a request that was well formed but could not be carried out; the message is
        // passed on to the page as it is.
        return Reply{422, errorBody(422, e.what())};
    } catch (const palette::ThemeError& e) {
        return Reply{422, errorBody(422, e.what())};
    } catch (const palette::ImageError& e) {
        return Reply{422, errorBody(422, e.what())};
    } catch (const std::exception& e) {
        return Reply{500, errorBody(500, e.what())};
    } catch (...) {
        // The last resort for something thrown that is not a std::exception, so that the caller
        // still gets a Reply.
        return Reply{500, errorBody(500, "the request failed")};
    }
}

// Reads the three colours as a Settings process sees them, defaults included. It opens the device
// itself, so callers finish with their own device first.
json Api::storedColours() {
    auto device = tools::openDevice(root_);
    platform::Process& p = device->launch(std::string("com.apple.Preferences"), /*inject=*/false);
    platform::Process::Scope scope(p);
    const ns::Dict settings = tintara::loadSettings();
    json out = json::object();
    for (const char* key : kColourKeys) {
        const ns::Value* v = ns::objectForKey(settings, key);
        // A value that is absent or not a string becomes null, so all three keys are present in
        // the answer.
        out[key] = v && v->string() ? json(*v->string()) : json(nullptr);
    }
    return out;
}

// Gathers what the page needs to start. The device is opened several times in turn, and the inner
// braces end each driver before the next one opens the same root.
json Api::state() {
    json out;
    out["device"] = root_.string();
    out["settings"] = storedColours();
    out["apps"] = json::parse(tools::listApps(root_, scene::builtinSceneNamesByApp()).dump());
    for (json& a : out["apps"]) {
        // An app without built-in scenes gets an empty list, not a missing field.
        auto it = scenesByApp().find(a["bundleIdentifier"].get<std::string>());
        a["scenes"] = it == scenesByApp().end() ? json::array() : json(it->second);
    }
    {
        tools::PaneDriver driver(root_.string());
        out["presets"] = tools::presetsAction(driver, "list", "").json["presets"];
    }
    {
        tools::PaneDriver driver(root_.string());
        out["overrides"] = tools::overrideAction(driver, "list", "", "").json["overrides"];
    }
    out["vision"] = visionMatrices();
    // Built once, since the built-in scenes do not change while the program runs. It maps the name
    // a scene is asked for by to the name it carries itself.
    static const json titles = [] {
        json t = json::object();
        for (const auto& [app, names] : scenesByApp())
            for (const std::string& n : names) t[n] = scene::builtinScene(n).name;
        return t;
    }();
    out["sceneTitles"] = titles;
    // The palette tools this build's studio offers.
    out["tools"] = {{"check", true}, {"fromImage", true}, {"theme", true}};
    return out;
}

void Api::noteGeneration(const json& in) {
    auto view = in.find("view");
    auto generation = in.find("generation");
    // A request that lacks either field takes no part in superseding: it makes no other drawing
    // pointless and is not dropped itself.
    if (view == in.end() || generation == in.end()) return;
    if (!view->is_string() || view->get_ref<const std::string&>().size() > 64)
        throw BadRequest("\"view\" must be a string of at most 64 characters");
    if (!generation->is_number_integer()) throw BadRequest("\"generation\" must be an integer");
    std::lock_guard lock(generationsMutex_);
    auto& [latest, arrival] = generations_[view->get<std::string>()];
    // Requests can arrive out of order. After 7, a late 5 leaves latest at 7, so the 5 counts as
    // superseded and the 7 is still drawn.
    latest = std::max(latest, generation->get<long long>());
    // A running number that marks how recently the view was heard from, whatever its generation.
    arrival = ++arrivals_;
    // Going past the limit drops the view heard from longest ago. The view just noted has the
    // highest arrival number and so is not the one dropped.
    if (generations_.size() > kMaxViews) {
        auto oldest = generations_.begin();
        for (auto it = generations_.begin(); it != generations_.end(); ++it)
            if (it->second.second < oldest->second.second) oldest = it;
        generations_.erase(oldest);
    }
}

// Malformed fields give false and no exception here, because noteGeneration has already refused
// them. A view that has been dropped from the map also gives false, so its drawing goes ahead.
bool Api::superseded(const json& in) {
    auto view = in.find("view");
    auto generation = in.find("generation");
    if (view == in.end() || generation == in.end() || !view->is_string() || !generation->is_number_integer())
        return false;
    std::lock_guard lock(generationsMutex_);
    auto it = generations_.find(view->get<std::string>());
    // Strictly less, so the newest generation itself, or a repeat of it, is still drawn.
    return it != generations_.end() && generation->get<long long>() < it->second.first;
}

// Returns the audit of a scheme from the cache or makes it. The key holds the three colours and
// the switches as text, so a changed switch does not find an old result.
json Api::pairsOf(const palette::Scheme& scheme, const json& switches) {
    // The pairs depend on the colours and switches alone: every app shares them.
    const std::string key = scheme.primary + " " + scheme.secondary + " " + scheme.text + " " + switches.dump();
    {
        std::lock_guard lock(pairsMutex_);
        if (auto it = pairs_.find(key); it != pairs_.end()) return it->second;
    }
    // Made without the lock, so a slow audit does not hold up other requests. Two threads may then
    // make the same entry; emplace keeps the first, and each returns its own equal result.
    json made = pairsJson(palette::audit(scheme));
    std::lock_guard lock(pairsMutex_);
    // The cache is emptied at 32 entries and fills again, which bounds it without tracking which
    // entries are in use.
    if (pairs_.size() >= 32) pairs_.clear();
    pairs_.emplace(key, made);
    return made;
}

json Api::pairs(const json& in) {
    const scene::PaletteChoice colours = coloursOf(in);
    if (!colours.primary || !colours.secondary || !colours.text)
        throw BadRequest("\"primary\", \"secondary\" and \"text\" are all needed");
    // Only the switches need the device, so the engine is held for this step and the audit runs
    // after it. A null switches_ means not read since the last change.
    const json switches = engine_.run([this] {
        checkDevice();
        if (switches_.is_null()) switches_ = deviceSwitches();
        return switches_;
    });
    palette::Scheme scheme;
    scheme.primary = *colours.primary;
    scheme.secondary = *colours.secondary;
    scheme.text = *colours.text;
    scheme.statusBarStyle = switches["statusBarStyle"].get<long long>();
    scheme.colorKeyboard = switches["colorKeyboard"].get<bool>();
    return pairsOf(scheme, switches);
}

namespace {

// A light or a dark variant of a palette: the same hues, each colour's OKLCH
// lightness set for the kind (a dark primary under light text, or the
// reverse) and moved over a few steps (primary further from text, secondary
// two ways), each tried by the drawn audit of every scene; the first that
// passes, else the one with the fewest failures the tweak causes.
struct VariantPlan {
    const char* name;
    double primary[3];    // lightness tried, in order
    double secondary[2];
    double text;
};
// The light plan pairs a very light primary with dark text at 0.22, the dark plan a dark primary
// with text at 0.97. Later primaries move further from the text, from 0.95 to 0.99 or from 0.27 to
// 0.13.
constexpr VariantPlan kVariants[] = {{"light", {0.95, 0.97, 0.99}, {0.5, 0.4}, 0.22},
                                     {"dark", {0.27, 0.2, 0.13}, {0.75, 0.85}, 0.97}};

// Changes the OKLCH lightness and keeps the hue and chroma asked for. A value whose first seven
// characters are no hex colour comes back unchanged; otherwise what followed them is not carried
// over.
std::string withLightness(const std::string& value, double lightness) {
    const std::optional<palette::RGBA> c = palette::rgbOfHex(value.substr(0, 7));
    if (!c) return value;
    palette::Oklch o = palette::toOklch(*c);
    o.L = std::clamp(lightness, 0.0, 1.0);
    return palette::hexOf(palette::fromOklch(o));
}

}  // namespace

// Tries the light and the dark plan side by side and answers with the best palette found for each.
// All three colours are required, since each is adjusted from its own hue.
json Api::variants(const json& in) {
    const scene::PaletteChoice colours = coloursOf(in);
    if (!colours.primary || !colours.secondary || !colours.text)
        throw BadRequest("\"primary\", \"secondary\" and \"text\" are all needed");
    // The auditor keeps each scene's drawing without the tweak while the device's files stay as they are.
    const std::string stamp = engine_.run([this] {
        checkDevice();
        return deviceStamp_;
    });
    std::shared_ptr<palette::DrawnAuditor> auditor;
    {
        std::lock_guard lock(auditorMutex_);
        // A new stamp replaces the auditor, because the drawings the old one keeps belong to other
        // files. Requests still using the old one hold it by their shared pointer until they
        // finish.
        if (!auditor_ || auditorStamp_ != stamp) {
            auditor_ = std::make_shared<palette::DrawnAuditor>(root_);
            auditorStamp_ = stamp;
        }
        auditor = auditor_;
    }
    auto find = [&](const VariantPlan& plan) {
        json best;
        int tried = 0;
        // At most 3 x 2 = 6 palettes are tried. Light starts with primary 0.95 and secondary 0.5,
        // then 0.95 and 0.4, then 0.97 and 0.5, so the mildest primary comes first.
        for (double p : plan.primary)
            for (double sec : plan.secondary) {
                scene::PaletteChoice v;
                v.primary = withLightness(*colours.primary, p);
                v.secondary = withLightness(*colours.secondary, sec);
                v.text = withLightness(*colours.text, plan.text);
                const palette::DeviceVerdict verdict = auditor->audit(v);
                ++tried;
                // The null test must come first, since best has no "fails" before the first round.
                // Strictly fewer failures are needed to replace it, so on a tie the earlier
                // palette stays.
                if (best.is_null() || verdict.caused() < best["fails"].get<int>())
                    best = {{"name", plan.name}, {"primary", *v.primary}, {"secondary", *v.secondary},
                            {"text", *v.text}, {"fails", verdict.caused()}, {"passes", verdict.passes()},
                            {"scenes", verdict.scenes.size()}};
                // Counts the palettes tried so far, not the place of the best one: if the first of
                // six stays best, it still reports 6.
                best["tried"] = tried;
                if (verdict.passes()) return best;
            }
        return best;
    };
    std::vector<std::future<json>> found;
    // Both threads use find's references to colours and auditor. These outlive the threads,
    // because the results are awaited below and a future from std::async also waits in its
    // destructor if an exception leaves early.
    for (const VariantPlan& plan : kVariants) found.push_back(std::async(std::launch::async, find, std::cref(plan)));
    json out{{"variants", json::array()}};
    // Taken in the order of kVariants, so light comes before dark whichever ends first. get()
    // throws again what the search threw.
    for (auto& f : found) out["variants"].push_back(f.get());
    return out;
}

// Must run on the engine, which keeps befores_, switches_ and deviceStamp_ from being used by two
// threads at once; only pairs_ needs its lock. The stamp starts out empty, so the first call finds
// a difference and clears caches that hold nothing yet.
void Api::checkDevice() {
    std::string stamp = filesStamp(root_);
    if (stamp != deviceStamp_) {
        befores_.clear();
        switches_ = nullptr;
        std::lock_guard lock(pairsMutex_);
        pairs_.clear();
    }
    deviceStamp_ = std::move(stamp);
}

// Draws one scene with the request's colours and answers with the pictures before and after, the
// palette and the contrast findings. Most fields are checked before the device's files are walked
// or anything is drawn.
json Api::preview(const json& in) {
    const scene::PaletteChoice colours = coloursOf(in);
    const std::optional<std::string> app = appOf(in, root_);
    const std::optional<std::string> haveBefore = field(in, "haveBefore");
    const auto thumbnail = in.find("thumbnail");
    if (thumbnail != in.end() && !thumbnail->is_boolean()) throw BadRequest("\"thumbnail\" must be true or false");
    const bool small = thumbnail != in.end() && thumbnail->get<bool>();
    const auto withBefore = in.find("withBefore");
    if (withBefore != in.end() && !withBefore->is_boolean()) throw BadRequest("\"withBefore\" must be true or false");
    const bool sendBefore = withBefore == in.end() || withBefore->get<bool>();
    const scene::Scene sc = sceneOf(field(in, "scene"), app);
    checkDevice();
    // The app is part of the key because one scene can be shown for different apps, and the
    // tweak-free picture belongs to that pair.
    const std::string key = sc.name + "\n" + app.value_or("");
    scene::PreviewOptions options;
    options.checkContrast = true;
    if (root_ != tools::userDeviceRoot()) options.settingsCommand = "tintara settings --root " + root_.string();
    options.compose = false;
    auto kept = befores_.find(key);
    // A kept half is handed in so that makePreview can use it; otherwise p.beforeHalf is stored
    // below for the next request.
    if (kept != befores_.end()) options.before = kept->second.half;
    const scene::Preview p = scene::makePreview(sc, root_, colours, options);
    if (kept == befores_.end()) {
        if (befores_.size() >= 64) befores_.clear();  // more scenes than a device has: start again
        KeptBefore k;
        k.half = p.beforeHalf;
        // The number is new for each picture made, even for the same scene, so an id the page
        // still holds from before a change of the device no longer matches and the new picture is
        // sent.
        k.id = std::to_string(++beforeCount_);
        // Both sizes are encoded once and kept as text, so later requests for either one need no
        // encoding.
        k.url = pngDataUrl(k.half->image.get());
        k.thumbnailUrl = thumbnailDataUrl(k.half->image.get());
        kept = befores_.emplace(key, std::move(k)).first;
    }
    json palette = nullptr, contrast = nullptr;
    // Without a primary both palette and contrast stay null. The other two colours are read on the
    // strength of this one test, so a preview must set all three together.
    if (p.primary) {
        palette = {{"primary", tools::colourValueJson(*p.primary)},
                   {"secondary", tools::colourValueJson(*p.secondary)},
                   {"text", tools::colourValueJson(*p.text)}};
        // The pairs of the Palette this app shows, with the device's switches that change them.
        palette::Scheme scheme;
        scheme.primary = *p.primary;
        scheme.secondary = *p.secondary;
        scheme.text = *p.text;
        if (switches_.is_null()) switches_ = deviceSwitches();  // kept with the "before" pictures
        const json& switches = switches_;
        scheme.statusBarStyle = switches["statusBarStyle"].get<long long>();
        scheme.colorKeyboard = switches["colorKeyboard"].get<bool>();
        const auto withPairs = in.find("pairs");
        if (withPairs != in.end() && !withPairs->is_boolean()) throw BadRequest("\"pairs\" must be true or false");
        // A thumbnail, or "pairs": false, starts from an empty object and skips the pair audit.
        // The drawn and vision results are added in both cases.
        contrast = !small && (withPairs == in.end() || withPairs->get<bool>()) ? pairsOf(scheme, switches)
                                                                                 : json::object();
        contrast["drawn"] = drawnJson(p, sc);
        contrast["vision"] = visionJson(p);
    }
    const KeptBefore& before = kept->second;
    // The two sizes need ids of their own, or a page holding the thumbnail of picture 3 would be
    // told it already has the full one; it holds "3-small", not "3".
    const std::string beforeId = before.id + (small ? "-small" : "");
    // "before" is null when the page asked not to have it or already holds the picture with this
    // id; beforeId is sent regardless. "after" is encoded anew for each request.
    return {{"scene", sc.name},
            {"app", sc.app ? json(*sc.app) : json(nullptr)},
            {"beforeId", beforeId},
            {"before", !sendBefore || haveBefore == beforeId ? json(nullptr)
                                                             : json(small ? before.thumbnailUrl : before.url)}, 
            {"after", small ? thumbnailDataUrl(p.after.get()) : pngDataUrl(p.after.get())},
            {"palette", palette},
            {"contrast", contrast},
            {"notes", scene::previewNotes(colours, p, sc.app, root_)}};
}

// Reads the two switches that the pair audit depends on, defaults included. The callers keep the
// result in switches_ until the device changes.
json Api::deviceSwitches() {
    auto device = tools::openDevice(root_);
    platform::Process& p = device->launch(std::string("com.apple.Preferences"), /*inject=*/false);
    platform::Process::Scope scope(p);
    const ns::Dict settings = tintara::loadSettings();
    return {{"statusBarStyle", ns::longLongValue(ns::objectForKey(settings, "statusBarStyle"))},
            {"colorKeyboard", ns::boolValue(ns::objectForKey(settings, "colorKeyboard"))}};
}

json Api::fromImage(const json& in) {
    // handle fills "body" and "name" itself for addresses that take a raw body, so both are
    // present here; the name may be empty.
    const std::string& bytes = in.at("body").get_ref<const std::string&>();
    const std::string& given = in.at("name").get_ref<const std::string&>();
    const std::string shown = given.empty() ? std::string("the picture") : tools::shownText(given);
    if (bytes.empty()) throw BadRequest("no picture was sent");
    // The picture goes through the same reader as `tintara palette --from-image FILE`.
    tools::TemporaryFolder folder("tintara-studio");
    // The file has a fixed name in a folder of its own, so the name the page sent is used in
    // messages only and not in a path. The folder goes when this function returns or throws.
    const std::filesystem::path file = folder.path() / "picture";
    if (!ns::writeFileHost(file, bytes)) throw std::runtime_error("cannot keep the picture for reading");
    palette::ImagePalette p;
    try {
        p = palette::paletteFromImage(file);
    } catch (const palette::ImageError& e) {
        // The reader names the file it read, which is ours: the person's is meant.
        std::string message = e.what();
        // Replaces each occurrence of the temporary path by the name the person knows, then throws
        // the same kind of error again so that handle answers 422.
        for (std::size_t at; (at = message.find(file.string())) != std::string::npos;)
            message.replace(at, file.string().size(), shown);
        throw palette::ImageError(message);
    }
    // The picture's three palettes, each audited by drawing every scene, as
    // `tintara palette --from-image` offers them; the one with the fewest
    // failures the tweak causes is the answer's.
    const std::vector<palette::AuditedPalette> offered = palette::auditedPalettes(p);
    // The list comes with the best palette first, so the front one is the answer and must exist;
    // the whole list is sent along for the page to offer.
    const palette::AuditedPalette& chosen = offered.front();
    json palettes = json::array();
    for (const palette::AuditedPalette& o : offered)
        palettes.push_back({{"name", o.name},
                            {"primary", palette::hexOf(o.primary)},
                            {"secondary", palette::hexOf(o.secondary)},
                            {"text", palette::hexOf(o.text)},
                            {"fails", o.verdict.caused()},
                            {"passes", o.verdict.passes()}});
    json candidates = json::array();
    for (const palette::Candidate& c : p.candidates)
        candidates.push_back({{"colour", palette::hexOf(c.colour)}, {"share", c.share}, {"chroma", c.chroma}});
    // Both ratios are taken against the chosen primary, the colour that the text and the secondary
    // are set on.
    return {{"primary", palette::hexOf(chosen.primary)},
            {"secondary", palette::hexOf(chosen.secondary)},
            {"text", palette::hexOf(chosen.text)},
            {"textRatio", palette::contrastRatio(chosen.text, chosen.primary)},
            {"secondaryRatio", palette::contrastRatio(chosen.secondary, chosen.primary)},
            {"palettes", palettes},
            {"chosen", chosen.name},
            {"candidates", candidates}};
}

json Api::exportTheme() {
    auto device = tools::openDevice(root_);
    platform::Process& p = device->launch(std::string("com.apple.Preferences"), /*inject=*/false);
    // readTheme works on the device of the current process, so the scope must be in place before
    // the call.
    platform::Process::Scope scope(p);
    std::vector<std::string> notices;
    const palette::Theme theme = palette::readTheme(notices);
    // themeJson gives an ordered_json, and going through text turns it into the json type used
    // here, which sorts its keys by name. Entries left out of the theme are named in notices, so
    // the page can tell the person.
    return {{"theme", json::parse(palette::themeJson(theme).dump())}, {"notices", notices}};
}

json Api::importTheme(const json& in, bool dryRun) {
    // Everything is validated before the device is touched; a fault names its place.
    const palette::Theme theme = palette::parseTheme(in);
    auto device = tools::openDevice(root_);
    platform::Process& p = device->launch(std::string("com.apple.Preferences"), /*inject=*/false);
    // Declared outside the block because the process scope ends before the device runs on, while
    // the changes are still needed for the answer.
    std::vector<palette::ThemeChange> changes;
    {
        platform::Process::Scope scope(p);
        // Both calls return the same kind of list, so the page can show a check and an import
        // alike; only the second one writes.
        changes = dryRun ? palette::plannedChanges(theme) : palette::importTheme(theme);
    }
    // Lets the device work through what the import started, such as the settings-changed
    // notification it posts, before the answer goes out.
    device->runUntilIdle();
    json out{{"dryRun", dryRun}, {"changes", json::array()}};
    for (const auto& c : changes) out["changes"].push_back({{"path", c.path}, {"action", c.action}});
    return out;
}

json Api::settings(const json& in) {
    const scene::PaletteChoice colours = coloursOf(in);
    tools::SettingsChange change;
    const std::optional<std::string>* slots[] = {&colours.primary, &colours.secondary, &colours.text};
    // Only the colours given are put into the change, so the other keys are not named in it.
    for (int i = 0; i < 3; ++i)
        if (*slots[i]) change.set.emplace_back(kColourKeys[i], ns::Value(**slots[i]));
    // With no colour given nothing is opened or written, and the request simply returns the
    // settings as they are.
    if (!change.set.empty()) {
        auto device = tools::openDevice(root_);
        // A process of the Settings app makes the change, as the pane does.
        platform::Process& p = device->launch(std::string("com.apple.Preferences"), /*inject=*/false);
        platform::Process::Scope scope(p);
        // changeSettings returns a message on failure; as a PaneError it reaches the page as a
        // 422.
        if (auto error = tools::changeSettings(change)) throw tools::PaneError(*error);
    }
    // Read back from the device after the block above has closed it, so the answer shows what is
    // stored and not what was asked for.
    return {{"settings", storedColours()}};
}

}  // namespace studio
