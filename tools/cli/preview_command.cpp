// tintara preview: a screen of an app before and after the recolouring, side by
// side in one PNG.
#include <cstdio>
#include <iostream>

#include "platform/foundation/scratch.h"
#include "platform/host/device_setup.h"
#include "platform/host/process.h"
#include "platform/uikit/images/uiimage.h"
#include "tools/cli/commands.h"
#include "tools/device/colour_input.h"
#include "tools/device/colour_json.h"
#include "tools/device/device.h"
#include "tools/engine/preview.h"
#include "tools/palette/contrast.h"
#include "tools/palette/drawn/drawn_audit.h"
#include "tools/palette/from_image.h"

namespace tools {
namespace {

// A named scene wins, then the app's scene, then the generic one. appGiven says whether --app was
// typed, which app alone cannot tell, because the lookup of its name returns an optional that may
// be empty.
scene::Scene chooseScene(const std::string& sceneFile, const std::optional<std::string>& app, bool appGiven) {
    if (!sceneFile.empty()) return scene::sceneNamed(sceneFile);
    if (appGiven) return scene::builtinSceneForApp(app);
    return scene::builtinScene("generic");
}

// Says when the app asked for has no scene of its own.
void noticeAboutScene(const scene::Scene& sc, const std::optional<std::string>& app) {
    // Without an app there is nothing to compare. With one, the scene came from the app lookup,
    // because --scene and --app exclude each other.
    if (!app) return;
    if (sc.fileApp != app)
        std::cerr << "tintara: notice: " << *app << " has no scene of its own; the generic scene runs in its process\n";
}

// What the contrast check found on the "after" side, with where it lies in
// the "after" image (pixels) and whether the tweak causes it.
nlohmann::json checkJson(const scene::Preview& p) {
    // The two lists hold failing texts and failing shapes. The counts are the verdict's own totals
    // and are not taken from the list lengths, so the split between tweak and platform is decided
    // in one place.
    nlohmann::json low = nlohmann::json::array();
    for (const palette::TextFinding& f : p.verdict.failing) low.push_back(nlohmann::json(palette::findingJson(f)));
    nlohmann::json controls = nlohmann::json::array();
    for (const palette::ShapeFinding& f : p.verdict.failingShapes) controls.push_back(nlohmann::json(palette::findingJson(f)));
    return {{"lowContrast", low}, {"controls", controls}, {"fails", p.verdict.caused()},
            {"platformFails", p.verdict.platform()}};
}

// The order of the reasons is kept, and no reasons give an empty array, not null.
nlohmann::json reasonsJson(const std::vector<scene::Reason>& reasons) {
    nlohmann::json out = nlohmann::json::array();
    for (const scene::Reason& r : reasons) out.push_back({{"reason", r.code}, {"text", r.text}});
    return out;
}

// An empty string means that the option was not given; runPreview tests for that instead of
// keeping separate flags.
struct PreviewArgs {
    std::string root, app, sceneFile, output, fromImage;
    std::string primary, secondary, text;
    bool json = false, check = false, fresh = false;
};

// Input is checked before any device is opened. The status is kExitUsage for arguments that cannot
// be used, 1 for a failed run or for failures found with --check, and otherwise 0.
int runPreview(const PreviewArgs& a) {
    // An identifier names the app's override file: it must fit a file name.
    constexpr std::size_t kMaxIdentifier = 255 - 6;  // room for ".plist"
    // The limit is 249, as 249 bytes plus the 6 of ".plist" make 255. size() counts bytes, so an
    // identifier with non-ASCII letters reaches it with fewer characters.
    if (a.app.size() > kMaxIdentifier) {
        std::cerr << "tintara: --app: a bundle identifier has at most " << kMaxIdentifier << " bytes, got "
                  << a.app.size() << "\n";
        return kExitUsage;
    }
    scene::PaletteChoice colours;
    // Each tuple ties an argument to the slot it fills and to the option name used in messages, so
    // the three colours share one path. The first one that cannot be read ends the run.
    for (auto [value, slot, name] :
         {std::tuple{&a.primary, &colours.primary, "--primary"},
          std::tuple{&a.secondary, &colours.secondary, "--secondary"}, std::tuple{&a.text, &colours.text, "--text"}}) {
        // A skipped slot stays unset, which lets --from-image fill it below, or else leaves the
        // colour to the settings.
        if (value->empty()) continue;
        ColourInput c = readColourInput(*value);
        if (!c.value) {
            std::cerr << "tintara: " << name << ": " << c.error << "\n";
            return kExitUsage;
        }
        // The reading goes on with the rewritten value, so the user is told what the input was
        // taken for.
        if (c.rewritten) std::cerr << "tintara: notice: " << name << " " << *value << " read as " << *c.value << "\n";
        *slot = *c.value;
    }
    if (!a.fromImage.empty()) {
        // The picture's palette, under colours given one by one.
        try {
            // This is the derived palette as it stands, without the drawn audit that the palette
            // command uses to choose among several, so the two commands can show different colours
            // for one picture.
            const palette::ImagePalette derived = palette::paletteFromImage(a.fromImage);
            // Only unset slots are filled: with --primary and --from-image given together, primary
            // stays as typed while secondary and text come from the picture.
            if (!colours.primary) colours.primary = palette::hexOf(derived.primary);
            if (!colours.secondary) colours.secondary = palette::hexOf(derived.secondary);
            if (!colours.text) colours.text = palette::hexOf(derived.text);
        } catch (const palette::ImageError& e) {
            std::cerr << "tintara: " << e.what() << "\n";
            return 1;
        }
    }
    try {
        // The device: the one named; else the user's own when there is one,
        // previewed on a private copy; else (or with --fresh) a fresh one with
        // the default settings, kept in a temporary folder for this run only.
        // Nothing of a temporary device outlives the run, so its files are
        // written without fsync.
        std::optional<TemporaryFolder> fresh;
        // Both optionals are declared outside the branch that fills them, so a temporary device
        // lasts through drawing and writing. This one comes second and is therefore destroyed
        // first, before the folder it refers to.
        std::optional<ns::ScratchFolder> scratch;
        std::filesystem::path root = a.root;
        scene::PreviewOptions options;
        options.checkContrast = a.check;
        if (!root.empty()) {
            // Only a root named by the user gets this command text, since it is the one case where
            // the path was typed.
            options.settingsCommand = "tintara settings --root " + root.string();
        } else if (!a.fresh) {
            const std::filesystem::path own = userDeviceRoot();
            std::error_code ec;
            // The overload with an error code does not throw: a folder that is missing or cannot
            // be examined gives false, and the run falls through to a fresh device.
            if (std::filesystem::is_directory(own, ec)) {
                root = own;
                options.privateCopy = true;
                std::cerr << "tintara: notice: previewing your device at " << own.string()
                          << " (its settings and overrides, on a private copy); --fresh previews the default settings\n";
            }
        }
        // The root is still empty here with --fresh, or when the user has no device of their own.
        if (root.empty()) {
            fresh.emplace("tintara-device", TempPlace::Memory);
            scratch.emplace(fresh->path());
            // The device goes into a subfolder that does not exist yet, which is what makes
            // openDevice below set it up.
            root = fresh->path() / "device";
        }
        openDevice(root);  // provisions a root that does not exist yet
        // The lookup searches this root's apps, so it has to follow openDevice.
        const std::optional<std::string> app = a.app.empty() ? std::nullopt : matchApp(root, a.app);
        scene::Scene sc = chooseScene(a.sceneFile, app, !a.app.empty());
        noticeAboutScene(sc, app);
        scene::Preview p = scene::makePreview(sc, root, colours, options);
        const std::vector<std::string> notes = scene::previewNotes(colours, p, sc.app, root);
        // Notices go to standard error, which keeps standard output parseable with --json; the
        // same notes are also part of the JSON object.
        for (const std::string& note : notes) std::cerr << "tintara: notice: " << note << "\n";

        std::filesystem::path out = a.output.empty() ? std::string("tintara-preview.png") : a.output;
        // The picture is drawn again by running the command again: written
        // whole, but not synced to the disk (two syncs cost more than the
        // drawing on a busy disk).
        if (!ui::writePNG(p.picture.get(), out, ns::WriteSync::Skip)) {
            std::cerr << "tintara: cannot write " << out << "\n";
            return 1;
        }
        if (a.json) {
            // The app, the palette and the check are null when there is nothing to tell, so the
            // set of keys stays the same. A null check means that --check was not given, while a
            // check without findings has empty lists.
            nlohmann::json j{
                {"file", std::filesystem::absolute(out).string()},
                {"scene", sc.name},
                {"app", sc.app ? nlohmann::json(*sc.app) : nlohmann::json()},
                {"palette",
                 p.primary ? nlohmann::json{{"primary", colourValueJson(*p.primary)},
                                            {"secondary", colourValueJson(*p.secondary)},
                                            {"text", colourValueJson(*p.text)}}
                           : nlohmann::json()},
                {"before", p.reportBefore},
                {"after", p.reportAfter},
                {"check", p.checked ? checkJson(p) : nlohmann::json()},
                {"reasons", reasonsJson(p.reasons)},
                {"sameHalves", p.sameHalves},
                {"notes", notes}};
            std::cout << j.dump(2) << "\n";
        } else {
            std::cout << "wrote " << std::filesystem::absolute(out).string() << "\n";
            // With one failure by the tweak and two by the platform this reads: 1 failure caused
            // by the tweak on the "after" side, framed in red; 2 the platform has without it.
            if (p.checked)
                std::cout << p.verdict.caused() << " failure" << (p.verdict.caused() == 1 ? "" : "s")
                          << " caused by the tweak on the \"after\" side" << (p.verdict.caused() ? ", framed in red" : "")
                          << "; " << p.verdict.platform() << " the platform has without it\n";
        }
        // Only failures caused by the tweak count; those of the platform leave the status at 0.
        // The picture and the report have been written by now, even when the status is 1.
        return p.checked && p.verdict.caused() > 0 ? 1 : 0;
    } catch (const AppNotFound& e) {
        // The specific handlers must stay above the one for std::exception, which would otherwise
        // take an unknown app too and give 1 instead of the usage status.
        std::cerr << "tintara: " << e.what() << "\n";
        return kExitUsage;
    } catch (const scene::SceneError& e) {
        std::cerr << "tintara: " << e.what() << "\n";
        return 1;
    } catch (const std::exception& e) {
        std::cerr << "tintara: " << e.what() << "\n";
        return 1;
    }
}

}  // namespace

// Contradicting options are refused while parsing: --fresh with --root, and --scene with --app.
// runPreview relies on this and does not test for such pairs.
void addPreviewCommand(CLI::App& app, int& status) {
    auto* cmd = app.add_subcommand("preview", "Draw a screen of an app without and with the recolouring, side by side");
    auto a = std::make_shared<PreviewArgs>();
    auto* rootOpt = cmd->add_option("--root", a->root,
                                    "Device root folder (created with default apps when missing); default: your "
                                    "device ($XDG_DATA_HOME/tintara/device) on a private copy, when it exists");
    cmd->add_flag("--fresh", a->fresh, "Preview a fresh device with the default settings")->excludes(rootOpt);
    auto* appOpt =
        cmd->add_option("--app", a->app,
                        "App (bundle identifier or name): its built-in scene, or the generic one run in it");
    cmd->add_option("--scene", a->sceneFile, "Scene to draw: a file (JSON), or the name of a built-in scene")
        ->excludes(appOpt);
    cmd->add_option("--primary", a->primary, "Primary colour to preview (\"#rrggbb\"), instead of the settings'");
    cmd->add_option("--secondary", a->secondary, "Secondary colour to preview");
    cmd->add_option("--text", a->text, "Text colour to preview");
    cmd->add_option("-o,--output", a->output, "PNG file to write (default: tintara-preview.png)");
    cmd->add_option("--from-image", a->fromImage,
                    "Preview the palette derived from this PNG or JPEG picture (colours given still win)");
    cmd->add_flag("--check", a->check, "Frame what the tweak makes too low in contrast on the \"after\" side; exit 1 when there is any");
    cmd->add_flag("--json", a->json, "Print the file, the Palette and both reports as JSON");
    // The callback holds its own copy of the shared pointer, because it runs after this function
    // has returned.
    cmd->callback([a, &status] { status = runPreview(*a); });
}

}  // namespace tools
