// tintara palette --from-image: a palette derived from a picture, with its
// contrast guarantees; --apply stores it in the device's settings.
//
// --json shape: {"primary", "secondary", "text" (colours), "textRatio",
// "secondaryRatio", "candidates": [{"colour", "share", "chroma", "score"}],
// "palettes": [{"name", "primary", "secondary", "text", "drawn": {"fails",
// "platformFails", "measured"}, "passes"}], "chosen", "applied": bool}
#include <cstdio>
#include <iostream>

#include <nlohmann/json.hpp>

#include "platform/host/process.h"
#include "tools/cli/commands.h"
#include "tools/device/colour_json.h"
#include "tools/device/device.h"
#include "tools/device/settings_file.h"
#include "tools/palette/drawn/drawn_audit.h"
#include "tools/palette/from_image.h"
#include "tweak/settings/settings_store.h"

namespace tools {
namespace {

// Palette colours are reported as opaque: the alpha handed on is fixed at 1.0, and nothing of c
// but r, g and b is read.
nlohmann::json colourOf(const palette::RGBA& c) { return colourJson(c.r, c.g, c.b, 1.0); }

// Storing comes before printing, so a failed store leaves standard output empty and "applied" can
// simply repeat the flag. The result is the exit status: 0 once the report is printed, 1 after a
// message on standard error.
int runPalette(const std::string& image, const std::string& root, bool apply, bool json) {
    try {
        palette::ImagePalette p = palette::paletteFromImage(image);
        // Three palettes of the picture, each audited by drawing every scene
        // of the default apps and SpringBoard; the one with fewest failures
        // caused by the tweak is the result.
        const std::vector<palette::AuditedPalette> offered = palette::auditedPalettes(p);
        // The best palette is taken from the front, so this relies on auditedPalettes returning at
        // least one palette with the best one first. The reference points into offered, which must
        // stay alive and unchanged until the report below has compared addresses with it.
        const palette::AuditedPalette& chosen = offered.front();
        // From here on p carries the chosen palette's colours, so storing and both reports read
        // the same three values. Only its candidates still describe the picture itself.
        p.primary = chosen.primary;
        p.secondary = chosen.secondary;
        p.text = chosen.text;
        // The ratios are worked out again because the three colours have just been replaced. This
        // must stay below the assignments, or the report would pair the new colours with the old
        // ratios.
        p.textRatio = palette::contrastRatio(p.text, p.primary);
        p.secondaryRatio = palette::contrastRatio(p.secondary, p.primary);
        // The device root is only used here: without --apply this function opens no device under
        // it.
        if (apply) {
            auto device = openDevice(deviceRoot(root));
            // A process of the Settings app performs the change, as the pane does.
            platform::Process& process = device->launch(std::string("com.apple.Preferences"), /*inject=*/false);
            {
                // changeSettings is told neither the device nor the process, so the launched
                // process has to be the current one while it runs. The inner block ends the scope
                // before the device runs on.
                platform::Process::Scope scope(process);
                SettingsChange change;
                // The three colours go into one change as hex strings, so they are handed over
                // together and not one key at a time.
                change.set = {{"primary", ns::Value(palette::hexOf(p.primary))},
                              {"secondary", ns::Value(palette::hexOf(p.secondary))},
                              {"text", ns::Value(palette::hexOf(p.text))}};
                // A value in the returned optional means failure and holds the message; an empty
                // one means the change was made.
                if (auto error = changeSettings(change)) {
                    std::cerr << "tintara: " << *error << "\n";
                    return 1;
                }
            }
            // Work that the change has set off gets to finish here, before the device is destroyed
            // at the end of this block.
            device->runUntilIdle();
        }
        if (json) {
            nlohmann::json candidates = nlohmann::json::array();
            for (const palette::Candidate& c : p.candidates)
                candidates.push_back(
                    {{"colour", colourOf(c.colour)}, {"share", c.share}, {"chroma", c.chroma}, {"score", c.score}});
            nlohmann::json palettes = nlohmann::json::array();
            for (const palette::AuditedPalette& o : offered)
                palettes.push_back({{"name", o.name},
                                    {"primary", colourOf(o.primary)},
                                    {"secondary", colourOf(o.secondary)},
                                    {"text", colourOf(o.text)},
                                    {"drawn",
                                     {{"fails", o.verdict.caused()},
                                      {"platformFails", o.verdict.platform()},
                                      {"measured", o.verdict.texts()}}},
                                    {"passes", o.verdict.passes()}});
            // ordered_json keeps the outer keys in the order written here. The nested objects are
            // plain nlohmann::json, which sorts its keys, so a candidate prints as chroma, colour,
            // score, share.
            std::cout << nlohmann::ordered_json{{"primary", colourOf(p.primary)},
                                                {"secondary", colourOf(p.secondary)},
                                                {"text", colourOf(p.text)},
                                                {"textRatio", p.textRatio},
                                                {"secondaryRatio", p.secondaryRatio},
                                                {"candidates", candidates},
                                                {"palettes", palettes},
                                                {"chosen", chosen.name},
                                                {"applied", apply}}
                             .dump(2)
                      << "\n";
        } else {
            // Ratios are rounded to two decimals for reading, so 4.5 prints as 4.50:1; the JSON
            // report gives them unrounded.
            std::printf("primary    %s\nsecondary  %s  %.2f:1 on primary\ntext       %s  %.2f:1 on primary\n",
                        palette::hexOf(p.primary).c_str(), palette::hexOf(p.secondary).c_str(), p.secondaryRatio,
                        palette::hexOf(p.text).c_str(), p.textRatio);
            std::printf("drawn audit of every scene (default apps and SpringBoard), failures caused by the tweak:\n");
            for (const palette::AuditedPalette& o : offered)
                std::printf("  %-6s %s %s %s  %d%s\n", o.name.c_str(), palette::hexOf(o.primary).c_str(),
                            palette::hexOf(o.secondary).c_str(), palette::hexOf(o.text).c_str(), o.verdict.caused(),
                            &o == &chosen ? "  (chosen)" : "");
            // This is only a remark: a chosen palette that fails some scene still ends with status
            // 0, and with --apply it has been stored by now.
            if (!chosen.verdict.passes())
                std::printf("none of them passes every scene: `tintara check` names what fails\n");
            if (apply) std::printf("stored in the settings; posted %s\n", tintara::kSettingsChangedNotification);
        }
        return 0;
    } catch (const std::exception& e) {
        std::cerr << "tintara: " << e.what() << "\n";
        return 1;
    }
}

}  // namespace

// The callback runs during parsing, after this function has returned. The option values therefore
// live in shared pointers that the lambda copies, while status is held by reference and must
// outlive the parsing.
void addPaletteCommand(CLI::App& app, int& status) {
    auto* cmd = app.add_subcommand("palette", "Derive palettes from a picture, audited by drawing every scene; the best is the result");
    auto root = std::make_shared<std::string>();
    auto image = std::make_shared<std::string>();
    auto apply = std::make_shared<bool>(false);
    auto json = std::make_shared<bool>(false);
    addRootOption(cmd, *root);
    cmd->add_option("--from-image", *image, "PNG or JPEG picture, a wallpaper for instance")->required();
    cmd->add_flag("--apply", *apply, "Store the three colours in the device's settings");
    cmd->add_flag("--json", *json, "Print one JSON object");
    cmd->callback([=, &status] { status = runPalette(*image, *root, *apply, *json); });
}

}  // namespace tools
