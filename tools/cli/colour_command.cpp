// tintara colour: reads a colour value string the way the tweak and the settings
// pane do and shows what the colour math makes of it.
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <system_error>

#include <nlohmann/json.hpp>

#include "colour/categories.h"
#include "colour/colour_math.h"
#include "colour/colour_string.h"
#include "colour/components.h"
#include "platform/host/process.h"
#include "platform/uikit/drawing/uicolor.h"
#include "tools/cli/commands.h"
#include "tools/device/temp_folder.h"

namespace {

// CLI11 writes into these fields while it parses. The field other is filled just before run, when
// a second value was given.
struct Options {
    bool json = false;
    std::string value;
    std::optional<std::string> other;
};

using Quad = std::array<double, 4>;
// Keys in the order they are set.
using Json = nlohmann::ordered_json;

// Components stay 0 for a colour that does not convert.
Quad rgbaOf(rt::id c) { return colour::rgbaOf(c).value_or(colour::RGBA{}).values(); }
Quad hsbaOf(rt::id c) { return colour::hsbaOf(c).value_or(colour::HSBA{}).values(); }

// Works every result out once, so both output forms show the same numbers. It needs the current
// process and the colour categories that run sets up first. printForPerson looks the keys up by
// name, so a key renamed here has to be renamed there too.
Json report(const Options& o) {
    rt::Id c = colour::colorFromValueString(o.value);
    Json j;
    j["input"] = o.value;
    j["rgba"] = rgbaOf(c);
    j["hsba"] = hsbaOf(c);
    j["luminosity"] = colour::luminosity(c);
    j["shouldUseLightText"] = colour::shouldUseLightText(c);
    // The three adjusted colours are stored as HSBA and the two hex readings below as RGBA.
    // printForPerson relies on this split when it paints swatches.
    j["validateColor"] = hsbaOf(colour::validateColor(c));
    j["darken20"] = hsbaOf(colour::darken(c, 20));
    j["lighten20"] = hsbaOf(colour::lighten(c, 20));
    // The hex readers get the whole input again, including a ":alpha" part, and not the colour
    // already read into c.
    j["colorFromHex"] = rgbaOf(colour::colorFromHex(o.value));
    j["cellColorFromHex"] = rgbaOf(colour::classColorFromHex(o.value));
    // The contrast key exists only when a second colour was given, so a reader has to test o.other
    // before looking it up.
    if (o.other) {
        rt::Id other = colour::colorFromValueString(*o.other);
        j["contrast"] = colour::luminosityDifferenceWithColor(c, other);
    }
    return j;
}

// --- output for a person --------------------------------------------------------

std::string number(double v) {
    // The longest "%.9g" result, such as -1.23456789e-308, takes 16 characters and the terminator.
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.9g", v);
    return buf;
}

std::string numbers(const Json& quad) {
    std::string out;
    for (const auto& v : quad) {
        if (!out.empty()) out += "  ";
        out += v.is_number() ? number(v.get<double>()) : std::string("nan");
    }
    return out;
}

// Maps a component to 0..255, rounding halves up: 0.5 gives 127.5 and so 128. Both ends are cut
// off before lround, which has no defined result for NaN or infinity. Writing the first test as
// component <= 0.0 would let NaN past it.
int byte(double component) {
    if (!(component > 0.0)) return 0;  // also NaN
    if (component >= 1.0) return 255;
    return static_cast<int>(std::lround(component * 255.0));
}

struct Painter {
    bool enabled;
    // A block of the colour's RGB (alpha not shown), optionally with sample text.
    std::string swatch(const Quad& rgba, const char* text = "      ", bool lightText = false) const {
        if (!enabled) return {};
        // With three-digit values each colour sequence takes 19 characters, and the reset and last
        // space take 5. A text over 52 characters would be cut together with its reset, leaving
        // the terminal coloured.
        char buf[96];
        int fg = lightText ? 255 : 0;
        std::snprintf(buf, sizeof buf, "\x1b[48;2;%d;%d;%dm\x1b[38;2;%d;%d;%dm%s\x1b[0m ", byte(rgba[0]),
                      byte(rgba[1]), byte(rgba[2]), fg, fg, fg, text);
        return buf;
    }
};

// Expects an array of at least four entries, since a const json array is not checked for range. An
// entry that is no number becomes NaN, which byte paints as 0.
Quad quadFrom(const Json& j) {
    Quad q{};
    for (std::size_t i = 0; i < 4; ++i) q[i] = j[i].is_number() ? j[i].get<double>() : NAN;
    return q;
}

void printForPerson(const Options& o, const Json& j, const Painter& paint) {
    // The swatches of HSB results need their RGB form.
    auto rgbOfHsb = [](const Json& hsb) {
        Quad q = quadFrom(hsb);
        return rgbaOf(ui::hsba(q[0], q[1], q[2], q[3]));
    };
    auto line = [&paint](const std::string& label, const std::string& swatch, const std::string& rest) {
        std::string padded = label;
        // resize would also shorten, so the width is at least the label's own length. The longest
        // label here has 20 characters, which leaves two spaces before the next column.
        padded.resize(std::max<std::size_t>(label.size(), 22), ' ');
        // Lines without a swatch keep the numbers in the same column.
        std::cout << padded << (swatch.empty() && paint.enabled ? std::string(7, ' ') : swatch) << rest << '\n';
    };
    bool light = j["shouldUseLightText"].get<bool>();
    Quad rgba = quadFrom(j["rgba"]);
    line("input", "", "\"" + o.value + "\"");
    line("colour read (rgba)", paint.swatch(rgba), numbers(j["rgba"]));
    line("hsba", "", numbers(j["hsba"]));
    line("luminosity", "", number(j["luminosity"].get<double>()));
    line("light text", paint.swatch(rgba, " Aa ", light), light ? "yes" : "no");
    line("validateColor (hsba)", paint.swatch(rgbOfHsb(j["validateColor"])), numbers(j["validateColor"]));
    line("darken 20 (hsba)", paint.swatch(rgbOfHsb(j["darken20"])), numbers(j["darken20"]));
    line("lighten 20 (hsba)", paint.swatch(rgbOfHsb(j["lighten20"])), numbers(j["lighten20"]));
    line("colorFromHex (rgba)", paint.swatch(quadFrom(j["colorFromHex"])), numbers(j["colorFromHex"]));
    line("cell colorFromHex", paint.swatch(quadFrom(j["cellColorFromHex"])), numbers(j["cellColorFromHex"]));
    if (o.other) {
        Json other = rgbaOf(colour::colorFromValueString(*o.other));
        line("other (rgba)", paint.swatch(quadFrom(other)), numbers(other) + "  from \"" + *o.other + "\"");
        line("contrast", "", number(j["contrast"].get<double>()));
    }
}

// An empty NO_COLOR counts as unset, and output to a pipe or a file stays plain either way.
bool colourWanted() {
    const char* noColor = std::getenv("NO_COLOR");
    return ::isatty(STDOUT_FILENO) && !(noColor && *noColor);
}

// The locals are destroyed in reverse order: the scope ends first, then the device goes, and the
// folder it lives in goes last. Keep the declarations in this order.
int run(const Options& o) {
    // A throwaway device, removed when the command ends.
    tools::TemporaryFolder folder("tintara-colour");
    platform::Device device(folder.path());
    platform::Process& process = device.launch(platform::ProcessConfig{std::string("com.quillmere.tintara.colour"), true},
                                               /*inject=*/false);
    platform::Process::Scope scope(process);
    // The toolkit as both deliverables load it: with its categories.
    colour::addCategories();
    // The report is complete before the first byte is printed, so an exception in the colour code
    // leaves standard output empty.
    Json j = report(o);
    if (o.json) {
        // Invalid UTF-8 in the input is replaced rather than rejected.
        std::cout << j.dump(-1, ' ', false, Json::error_handler_t::replace) << '\n';
    } else {
        printForPerson(o, j, Painter{colourWanted()});
    }
    // A failed write, to a full disk for example, may show only once the buffer is written out, so
    // the flush has to come before the stream is tested.
    std::cout.flush();
    return std::cout ? 0 : 1;
}

}  // namespace

namespace tools {

// The callback runs after this function has returned, so it shares ownership of the parsed values.
// It holds status by reference, so the caller's variable must still exist at the parse.
void addColourCommand(CLI::App& app, int& status) {
    auto o = std::make_shared<Options>();
    CLI::App* sub = app.add_subcommand(
        "colour", "Read a colour value string (\"#rrggbb\" or \"#rrggbb:alpha\") and show the colour math's results");
    sub->add_flag("--json", o->json, "Print one JSON object");
    sub->add_option("VALUE", o->value, "Colour value string, e.g. \"#10b6ec:0.5\"")->required();
    auto other = std::make_shared<std::string>();
    CLI::Option* otherOption =
        sub->add_option("OTHER", *other, "A second colour value string to measure the contrast against");
    sub->callback([o, other, otherOption, &status] {
        // The count decides and not the text, so an OTHER given as an empty string still yields a
        // contrast.
        if (otherOption->count() > 0) o->other = *other;
        try {
            status = run(*o);
        } catch (const std::exception& e) {  // no scratch folder, for one
            std::cerr << "tintara colour: " << e.what() << '\n';
            status = 1;
        }
    });
}

}  // namespace tools
