/*
 * Audits a palette by drawing scenes with the tweak and measuring the texts and shapes that come
 * out. The audit works on a temporary copy of the device: the colours are written there first,
 * then the pane is prepared, and then the scenes are drawn, side by side when several threads are
 * allowed. A scene is drawn without the tweak only when its verdict needs it, and that drawing is
 * cached in the auditor for later palettes. The verdicts go out as JSON, or serve to rank the
 * variants built from an image's palette.
 */
#include "tools/palette/drawn/drawn_audit.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <thread>

#include "colour/colour_math.h"
#include "layout/device_layout.h"
#include "platform/foundation/files.h"
#include "platform/host/device_setup.h"
#include "platform/host/process.h"
#include "platform/uikit/views/view_controller.h"
#include "tools/device/colour_json.h"
#include "tools/device/device.h"
#include "tools/device/pane_driver.h"
#include "tools/device/temp_folder.h"
#include "tools/engine/scene.h"
#include "tools/palette/contrast.h"
#include "tweak/core/state.h"

namespace palette {
namespace {


// Merges the chosen colours into the settings already on the device, so other keys and colours not
// chosen keep their values. A settings file that cannot be read counts as empty.
void writeColours(const std::filesystem::path& root, const scene::PaletteChoice& colours) {
    if (!colours.any()) return;
    // relative_path strips the leading slash; joining an absolute path would discard root and
    // point at the host's own file system.
    const std::filesystem::path file = root / std::filesystem::path(layout::kSettingsPath).relative_path();
    ns::Dict settings = ns::readPlistHost(file).value_or(ns::Dict{});
    if (colours.primary) settings["primary"] = ns::Value(*colours.primary);
    if (colours.secondary) settings["secondary"] = ns::Value(*colours.secondary);
    if (colours.text) settings["text"] = ns::Value(*colours.text);
    std::filesystem::create_directories(file.parent_path());
    if (!ns::writePlistHost(settings, file)) throw std::runtime_error("cannot write the audit's settings");
}

// The key of the cache of drawings without the tweak. The newline keeps scene and app apart, and a
// scene with no app shares its key with an empty app name.
std::string keyOf(const SceneRef& r) { return r.scene + "\n" + r.app.value_or(""); }

scene::Scene sceneFor(const SceneRef& r) {
    scene::Scene s = scene::builtinScene(r.scene);
    // The app of the reference replaces the scene's own, even when it is unset, so one built-in
    // scene can be run in different apps.
    s.app = r.app;
    return s;
}

constexpr const char* kPanePrefix = "pane-";

// What one drawing leaves behind once its process is gone: plain measurements, from which two
// drawings can be compared later.
struct Drawing {
    std::vector<MeasuredText> texts;
    std::vector<MeasuredShape> shapes;
    std::vector<scene::LightBackground> light;  // without the tweak
    // With the tweak, where the background rule works: the hues it keeps.
    std::optional<std::pair<float, float>> keptHues;
};

// The screen root drawn in the current process, measured.
Drawing measured(platform::Process& process, rt::id root, const render::Screen& screen, bool inject) {
    render::TextRecorder recorder;
    render::Surface image = render::renderScreen({process, &recorder}, root, screen);
    Drawing d;
    d.texts = measureTexts(recorder.texts(), image.get());
    d.shapes = measureShapes(recorder.shapes(), image.get());
    if (!inject) d.light = scene::lightBackgrounds(root);
    // keptHues is set only when the tweak is enabled with a palette and its background rule
    // applies, so SpringBoard and the exempted bundles leave it empty. run reads its presence as a
    // reason to draw the scene without the tweak.
    if (tintara::State* st = tintara::stateOrNull(); inject && st && st->enabled && !st->palette.empty() &&
                                                     !st->isSpringBoard && !st->bundleWithoutBackgroundRule)
        d.keptHues = {colour::getHue(st->palette.primary), colour::getHue(st->palette.secondary)};
    return d;
}

Drawing draw(platform::Device& device, const scene::Scene& sc, bool inject) {
    platform::Process& process = device.launch(sc.app, inject);
    // The scope makes the launched process current before the scene runs, and it must last until
    // the measuring is over. run likewise holds the root view until then.
    platform::Process::Scope scope(process);
    scene::RunResult run = scene::runScene(sc, process);
    return measured(process, run.root.get(), sc.screen, inject);
}

// A page of the Tintara pane as `tintara pane --page` draws it, in a Settings
// process with the tweak injected or without it (the pane opens either way).
// The device must have been prepared (preparePane).
Drawing drawPane(const std::filesystem::path& root, const std::string& page, bool inject) {
    tools::PaneDriver pane(root.string(), inject);
    pane.openPage(page);
    render::Screen screen;
    // The layout answers with the height the whole page takes, so texts below the first screenful
    // are drawn and measured too.
    screen.height = pane.layoutWholePage(screen.height);
    rt::Id view = msg::view(pane.app().rootController());
    return measured(pane.app().process(), view.get(), screen, inject);
}

// The first opening of the pane installs its bundle and makes its folders on
// the device; done once before the pages are drawn side by side, so that every
// page opens on the same files and no two processes make them at once.
void preparePane(const std::filesystem::path& root, const std::vector<SceneRef>& refs) {
    if (std::none_of(refs.begin(), refs.end(), [](const SceneRef& r) { return isPanePage(r.scene); })) return;
    tools::PaneDriver pane(root.string(), false);
}

// One half of a scene on the device at root: a scene that changes settings
// runs on a copy of its own, so every scene starts from the same settings.
Drawing drawOn(const std::filesystem::path& root, const SceneRef& ref, bool inject) {
    if (isPanePage(ref.scene)) return drawPane(root, ref.scene.substr(std::string(kPanePrefix).size()), inject);
    const scene::Scene sc = sceneFor(ref);
    if (sc.changesSettings) {
        // Declared before the device, so the copy is removed only after the device that uses it
        // has gone.
        tools::DeviceCopy own(root, "audit");
        platform::Device device(own.path());
        return draw(device, sc, inject);
    }
    platform::Device device(root);
    return draw(device, sc, inject);
}

// Names the light backgrounds whose hue equals one of the palette's hues. Without hues, meaning
// the background rule is not at work, the list is empty.
std::vector<KeptColour> keptColours(const std::vector<scene::LightBackground>& light,
                                    const std::optional<std::pair<float, float>>& hues) {
    std::vector<KeptColour> out;
    if (!hues) return out;
    for (const scene::LightBackground& l : light) {
        // Hues are compared exactly, with no tolerance, and the primary wins when both palette
        // colours share a hue. They run from 0 to 1 here: 0.55 is reported as 198 degrees.
        const char* key = l.hue == hues->first ? "primary" : l.hue == hues->second ? "secondary" : nullptr;
        if (!key) continue;
        bool seen = false;
        // A colour that several views share is listed once, by its hex text.
        for (const KeptColour& k : out) seen = seen || k.hex == l.hex;
        if (seen) continue;
        KeptColour k;
        k.hex = l.hex;
        k.hueDegrees = l.hue * 360.0;
        k.key = key;
        char buf[200];
        // The two escapes are the UTF-8 bytes of the degree sign. The comma after them ends the
        // second escape; a hex digit in its place would be read as part of it.
        std::snprintf(buf, sizeof buf, "the platform's %s has the %s's hue %.0f\xc2\xb0, so the tweak keeps it",
                      l.hex.c_str(), key, k.hueDegrees);
        k.why = buf;
        out.push_back(std::move(k));
    }
    return out;
}

nlohmann::ordered_json colourOf(const RGBA& c) { return tools::colourJson(c.r, c.g, c.b, c.a); }
nlohmann::ordered_json rectOf(const PixelBox& b) { return {b.x, b.y, b.width, b.height}; }

}  // namespace

int DeviceVerdict::caused() const {
    int n = 0;
    for (const SceneVerdict& s : scenes) n += s.verdict.caused();
    return n;
}
int DeviceVerdict::platform() const {
    int n = 0;
    for (const SceneVerdict& s : scenes) n += s.verdict.platform();
    return n;
}
int DeviceVerdict::texts() const {
    int n = 0;
    for (const SceneVerdict& s : scenes) n += s.verdict.texts;
    return n;
}

const std::vector<std::string>& panePages() {
    // Built on the first call and shared afterwards; the language makes this initialisation safe
    // when several workers arrive at once.
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out;
        for (const std::string& page : tools::PaneDriver::pages()) out.push_back(kPanePrefix + page);
        return out;
    }();
    return names;
}

bool isPanePage(const std::string& scene) {
    const auto& pages = panePages();
    return std::find(pages.begin(), pages.end(), scene) != pages.end();
}

bool isAuditedScene(const std::string& scene) { return isPanePage(scene) || scene::builtinScenes().count(scene) > 0; }

// Chooses what to draw. A named scene gives one entry, in the app of the scope or else the scene's
// own; without a name, each app of the device gets the scenes made for it, or "generic" if there
// are none. A scope naming an app that is not on the device gives an empty list, as does a pane
// page asked for in an app other than kPaneApp.
std::vector<SceneRef> scenesOfDevice(const std::filesystem::path& root, const AuditScope& scope) {
    if (scope.scene && isPanePage(*scope.scene)) {
        if (scope.app && *scope.app != kPaneApp) return {};
        return {{*scope.scene, std::string(kPaneApp)}};
    }
    if (scope.scene) {
        const scene::Scene s = scene::builtinScene(*scope.scene);  // throws for an unknown name
        return {{*scope.scene, scope.app ? scope.app : s.app}};
    }
    // Each built-in scene by the app it is made for.
    std::map<std::string, std::vector<std::string>> byApp;
    for (const auto& [name, text] : scene::builtinScenes()) {
        const scene::Scene s = scene::builtinScene(name);
        // Scenes tied to no app are left out here; they are reached by name or, for "generic", as
        // the fallback below.
        if (s.app) byApp[*s.app].push_back(name);
    }
    // SpringBoard is part of every device, not an installed app.
    std::vector<std::string> apps{"com.apple.springboard"};
    // SpringBoard already heads the list, so an installed entry with the same identifier is
    // skipped and its scenes are not drawn twice.
    for (const platform::InstalledApp& app : platform::installedApps(root))
        if (app.bundleIdentifier != apps.front()) apps.push_back(app.bundleIdentifier);
    std::vector<SceneRef> out;
    for (const std::string& id : apps) {
        if (scope.app && id != *scope.app) continue;
        auto it = byApp.find(id);
        if (it == byApp.end()) {
            out.push_back({"generic", id});
            if (id == kPaneApp)
                for (const std::string& page : panePages()) out.push_back({page, id});
            continue;
        }
        for (const std::string& name : it->second) out.push_back({name, id});
        // The Settings app shows the Tintara pane's pages too.
        if (id == kPaneApp)
            for (const std::string& page : panePages()) out.push_back({page, id});
    }
    return out;
}

// A thread count of zero or less becomes 1, so the calling thread can always do the work.
DrawnAuditor::DrawnAuditor(std::filesystem::path root, int threads) : root_(std::move(root)), threads_(std::max(1, threads)) {
    if (!std::filesystem::is_directory(root_)) throw std::runtime_error("no device at " + root_.string());
}
DrawnAuditor::~DrawnAuditor() = default;

// Gives the drawing without the tweak, made on first use. The key holds scene and app but not
// deviceRoot, so the first drawing also serves later calls on other copies. The reference stays
// valid as the map grows, because the entries are held by pointer.
const DrawnAuditor::Without& DrawnAuditor::without(const SceneRef& ref, const std::filesystem::path& deviceRoot) {
    {
        std::lock_guard lock(mutex_);
        auto it = without_.find(keyOf(ref));
        if (it != without_.end()) return *it->second;
    }
    // Drawn with the mutex released, so other workers are not held up by a slow scene. Two callers
    // may then draw the same scene; emplace keeps the first result and both get that one.
    Drawing d = drawOn(deviceRoot, ref, false);
    auto w = std::make_unique<Without>(Without{std::move(d.texts), std::move(d.shapes), std::move(d.light)});
    std::lock_guard lock(mutex_);
    auto [it, inserted] = without_.emplace(keyOf(ref), std::move(w));
    return *it->second;
}

SceneVerdict DrawnAuditor::run(const SceneRef& ref, const std::filesystem::path& deviceRoot) {
    Drawing with = drawOn(deviceRoot, ref, true);
    // This first comparison has nothing to compare with and serves to find out whether anything
    // fails. If so, the second one below replaces it and can tell the tweak's failures from the
    // platform's.
    SceneVerdict v{ref.scene, ref.app, compare({}, with.texts, {}, with.shapes), {}};
    // Without the tweak only where something fails with it, or where the
    // background rule keeps colours (to name them).
    if (!v.verdict.failing.empty() || !v.verdict.failingShapes.empty() || with.keptHues) {
        const Without& w = without(ref, deviceRoot);
        v.verdict = compare(w.texts, with.texts, w.shapes, with.shapes);
        v.kept = keptColours(w.light, with.keptHues);
    }
    return v;
}

SceneVerdict DrawnAuditor::auditScene(const SceneRef& ref, const scene::PaletteChoice& colours) {
    tools::DeviceCopy copy(root_, "audit");
    // The colours go in before the pane is opened for the first time, so preparation and drawing
    // see the same settings.
    writeColours(copy.path(), colours);
    preparePane(copy.path(), {ref});
    return run(ref, copy.path());
}

DeviceVerdict DrawnAuditor::audit(const scene::PaletteChoice& colours, const AuditScope& scope) {
    const std::vector<SceneRef> refs = scenesOfDevice(root_, scope);
    tools::DeviceCopy copy(root_, "audit");
    writeColours(copy.path(), colours);
    preparePane(copy.path(), refs);
    DeviceVerdict out;
    // One slot per scene, sized before the workers start: each writes only to its own index, so no
    // lock is needed, and the results keep the order of refs whichever scene ends first.
    out.scenes.resize(refs.size());
    // Scenes are independent: each worker takes the next one.
    std::atomic<std::size_t> next{0};
    std::exception_ptr failure;
    std::mutex failureMutex;
    auto work = [&] {
        // The atomic increment hands each index to a single worker. A worker stops when the index
        // it gets is past the end.
        for (std::size_t i; (i = next++) < refs.size();) {
            try {
                // An exception that escaped a thread would end the program, so it is caught here.
                // The first one is kept, and the workers go on with the remaining scenes.
                out.scenes[i] = run(refs[i], copy.path());
            } catch (...) {
                std::lock_guard lock(failureMutex);
                if (!failure) failure = std::current_exception();
            }
        }
    };
    // The calling thread is one of the n: with 4 threads and 2 scenes, n is 2 and one extra thread
    // starts. With no scenes n is 0, and work returns at once.
    const int n = std::min<int>(threads_, static_cast<int>(refs.size()));
    std::vector<std::thread> workers;
    for (int t = 1; t < n; ++t) workers.emplace_back(work);
    work();
    // All workers are joined before the rethrow, since they refer to locals of this function and
    // destroying a joinable thread ends the program.
    for (std::thread& t : workers) t.join();
    if (failure) std::rethrow_exception(failure);
    return out;
}

// ratioWithout is null when the finding has no ratio from a drawing without the tweak, so a reader
// must not take it for a number.
nlohmann::ordered_json findingJson(const TextFinding& f) {
    using Json = nlohmann::ordered_json;
    return {{"text", f.text.text},
            {"size", f.text.size},
            {"bold", f.text.bold},
            {"ratio", f.text.ratio},
            {"required", f.text.required},
            {"rect", rectOf(f.text.rect)},
            {"foreground", colourOf(f.text.foreground)},
            {"background", colourOf(f.text.background)},
            {"causedByTweak", f.causedByTweak},
            {"ratioWithout", f.ratioWithout ? Json(*f.ratioWithout) : Json(nullptr)}};
}

nlohmann::ordered_json findingJson(const ShapeFinding& f) {
    using Json = nlohmann::ordered_json;
    return {{"control", f.shape.what},
            {"ratio", f.shape.ratio},
            {"required", f.shape.required},
            {"rect", rectOf(f.shape.rect)},
            {"foreground", colourOf(f.shape.foreground)},
            {"background", colourOf(f.shape.background)},
            {"causedByTweak", f.causedByTweak},
            {"ratioWithout", f.ratioWithout ? Json(*f.ratioWithout) : Json(nullptr)}};
}

nlohmann::ordered_json sceneJson(const SceneVerdict& s) {
    using Json = nlohmann::ordered_json;
    // Made as arrays from the start, so a scene with no findings gives [] and not null.
    Json texts = Json::array();
    for (const TextFinding& f : s.verdict.failing) texts.push_back(findingJson(f));
    Json controls = Json::array();
    for (const ShapeFinding& f : s.verdict.failingShapes) controls.push_back(findingJson(f));
    Json kept = Json::array();
    for (const KeptColour& k : s.kept)
        kept.push_back({{"colour", k.hex}, {"hue", std::round(k.hueDegrees * 10) / 10}, {"key", k.key}, {"why", k.why}});
    return {{"scene", s.scene},
            {"app", s.app ? Json(*s.app) : Json(nullptr)},
            {"texts", texts},
            {"controls", controls},
            {"kept", kept},
            {"fails", s.verdict.caused()},
            {"platformFails", s.verdict.platform()},
            {"measured", s.verdict.texts + s.verdict.shapes}};
}

// Each pair is written whether it passes or not; suggestion is null for a pair that has none.
nlohmann::ordered_json pairsJson(const std::vector<Pair>& pairs) {
    nlohmann::ordered_json out = nlohmann::ordered_json::array();
    for (const Pair& p : pairs)
        out.push_back({{"what", p.what},
                       {"foreground", colourOf(p.foreground)},
                       {"background", colourOf(p.background)},
                       {"ratio", p.ratio},
                       {"passes3", p.passes3},
                       {"passes4_5", p.passes45},
                       {"passes7", p.passes7},
                       {"isText", p.isText},
                       {"required", p.required},
                       {"passes", p.passes()},
                       {"suggestion", p.suggestion ? nlohmann::ordered_json{{"key", p.suggestion->key},
                                                                            {"value", p.suggestion->value}}
                                                   : nlohmann::ordered_json(nullptr)}});
    return out;
}

nlohmann::ordered_json auditJson(const DeviceVerdict& v) {
    nlohmann::ordered_json scenes = nlohmann::ordered_json::array();
    for (const SceneVerdict& s : v.scenes) scenes.push_back(sceneJson(s));
    return {{"scenes", scenes}, {"fails", v.caused()}, {"platformFails", v.platform()}, {"measured", v.texts()}};
}

}  // namespace palette

namespace palette {
namespace {

// The scheme's text and secondary moved by the pair model's suggestions until
// its text pairs pass (or no suggestion is left), in at most three rounds; the
// primary, which makes the variant, stays.
Scheme settled(Scheme s) {
    // Each round audits the values the round before has set, because moving one colour changes the
    // other pairs it takes part in. What the third round sets is not audited again here.
    for (int round = 0; round < 3; ++round) {
        const Audit a = audit(s);
        bool moved = false;
        if (a.textPasses()) break;
        // Suggestions that move the primary belong together (text and
        // secondary chosen for that primary): none of them is taken.
        if (std::any_of(a.fixes.begin(), a.fixes.end(), [](const Suggestion& f) { return f.key == "primary"; })) break;
        for (const Suggestion& f : a.fixes) {
            (f.key == "secondary" ? s.secondary : s.text) = f.value;
            moved = true;
        }
        if (!moved) break;
    }
    return s;
}

// A factor below 1 greys the colour while its lightness and hue stay, apart from the rounding to
// bytes.
RGBA withChroma(RGBA c, double factor) {
    Oklch o = toOklch(c);
    o.C *= factor;
    return roundedToBytes(fromOklch(o));
}

}  // namespace

// Builds three variants of the derived palette, audits each on a fresh device and returns them
// with the fewest failures caused by the tweak first.
std::vector<AuditedPalette> auditedPalettes(const ImagePalette& derived) {
    const bool light = toOklch(derived.primary).L > 0.6;
    struct Start {
        std::string name;
        RGBA primary, secondary, text;
    };
    Oklch flipped = toOklch(derived.primary);
    // The third variant turns the primary to the other end of the lightness scale with its hue
    // kept. A primary of L 0.7 counts as light, so it gets L 0.25, white text and the name "dark";
    // one of L 0.4 gets 0.93, near-black text and "light".
    flipped.L = light ? 0.25 : 0.93;
    const RGBA other = roundedToBytes(fromOklch(flipped));
    const RGBA otherText = light ? colour::opaque(1, 1, 1) : colour::opaque(0.07, 0.07, 0.07);
    const std::vector<Start> starts{
        {"vivid", derived.primary, derived.secondary, derived.text},
        {"muted", withChroma(derived.primary, 0.45), withChroma(derived.secondary, 0.6), derived.text},
        {light ? "dark" : "light", other, derived.secondary, otherText},
    };
    // Declared before the auditor, so the folder outlives the auditor that reads the device in it.
    tools::TemporaryFolder folder("tintara-palette", tools::TempPlace::Memory);
    const std::filesystem::path root = folder.path() / "device";
    tools::openDevice(root);  // a new device with the default apps and the tweak
    DrawnAuditor auditor(root);
    std::vector<AuditedPalette> out;
    for (const Start& st : starts) {
        Scheme s;
        s.primary = hexOf(st.primary);
        s.secondary = hexOf(st.secondary);
        s.text = hexOf(st.text);
        // The vivid variant is audited just as derived. The others were altered above, so their
        // text and secondary are settled first, and the secondary is then set apart from the text;
        // in the other order, settling could undo that distance.
        if (st.name != "vivid") {
            s = settled(s);
            s.secondary = hexOf(secondaryApartFromText(*rgbOfHex(s.secondary), *rgbOfHex(s.primary), *rgbOfHex(s.text)));
        }
        // These dereferences rely on the strings being plain "#rrggbb". They start from hexOf
        // without an alpha suffix, and a suggestion keeps only the suffix the old value had.
        AuditedPalette p{st.name, *rgbOfHex(s.primary), *rgbOfHex(s.secondary), *rgbOfHex(s.text), {}};
        scene::PaletteChoice c;
        c.primary = s.primary;
        c.secondary = s.secondary;
        c.text = s.text;
        // One auditor serves all three palettes, so a scene drawn without the tweak for the first
        // need not be drawn again for the others.
        p.verdict = auditor.audit(c);
        out.push_back(std::move(p));
    }
    // The stable sort leaves variants with equal counts in the order of starts, so vivid comes
    // before muted on a tie.
    std::stable_sort(out.begin(), out.end(), [](const AuditedPalette& a, const AuditedPalette& b) {
        return a.verdict.caused() < b.verdict.caused();
    });
    return out;
}

}  // namespace palette
