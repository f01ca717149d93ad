// tintara colour: the built tool, run as a person or a script would run it.
#include <gtest/gtest.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/support/fixtures.h"
#include "tests/support/tool.h"

namespace {

using testing_support::shellQuote;
using testing_support::ToolRun;

// Runs the tool as a script would, its error stream read after its output.
ToolRun runTool(const std::vector<std::string>& args, const std::string& envPrefix = "") {
    ToolRun r = testing_support::runTool(args, envPrefix);
    r.out += r.err;
    return r;
}

// Runs the tool with stdout on a pseudo-terminal.
ToolRun runOnTerminal(const std::vector<std::string>& args, bool noColor) {
    int master = -1;
    // The child gets the terminal as its standard input, output and error, so a check for a
    // terminal on stdout succeeds in the tool.
    pid_t pid = ::forkpty(&master, nullptr, nullptr, nullptr);
    if (pid < 0) return {-1, {}, {}};
    if (pid == 0) {
        if (noColor)
            ::setenv("NO_COLOR", "1", 1);
        else
            ::unsetenv("NO_COLOR");
        std::vector<char*> argv{const_cast<char*>(TINTARA_TOOL)};
        // The pointers borrow the strings in args, which live until execv replaces the child; the
        // casts are there because execv takes pointers to non-const char.
        for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        ::execv(TINTARA_TOOL, argv.data());
        ::_exit(127);
    }
    std::string out;
    char buf[4096];
    // On Linux a read from the master fails with EIO once the child's side is closed, so a
    // negative result is the ordinary end of the output. Reading comes before waitpid because a
    // child with much to print would block on a full terminal buffer and never exit.
    for (ssize_t n; (n = ::read(master, buf, sizeof buf)) > 0;) out.append(buf, static_cast<std::size_t>(n));
    ::close(master);
    int status = 0;
    ::waitpid(pid, &status, 0);
    // A child ended by a signal gives -1, which no exit status can equal; a tool that could not be
    // started gives 127.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out, {}};  // the terminal mixes both streams
}

nlohmann::json parse(const ToolRun& r) {
    EXPECT_EQ(r.status, 0) << r.out;
    // Malformed text gives a discarded value instead of an exception, which then fails the
    // is_object check, so the output is shown in the failure message.
    nlohmann::json j = nlohmann::json::parse(r.out, nullptr, /*allow_exceptions=*/false);
    EXPECT_TRUE(j.is_object()) << "not one JSON object: " << r.out;
    return j;
}

void expectQuad(const nlohmann::json& j, const std::array<double, 4>& expected, const std::string& what) {
    // The assertion leaves only this helper, before the loop could index a value of the wrong
    // shape; the calling test goes on.
    ASSERT_TRUE(j.is_array() && j.size() == 4) << what << ": " << j.dump();
    for (std::size_t i = 0; i < 4; ++i) EXPECT_NEAR(j[i].get<double>(), expected[i], 1e-9) << what << " " << i;
}

TEST(ColourCommand, JsonReportOfAColourAgainstAnother) {
    nlohmann::json j = parse(runTool({"colour", "--json", "#10b6ec:0.5", "#ffffff"}));
    EXPECT_EQ(j["input"], "#10b6ec:0.5");
    expectQuad(j["rgba"], {0x10 / 255.0, 0xb6 / 255.0, 0xec / 255.0, 0.5}, "rgba");
    // Hue of #10b6ec computed by hand: max blue, (r - g) / delta + 4, in sixths.
    const double r = 0x10 / 255.0, g = 0xb6 / 255.0, b = 0xec / 255.0;
    // With bytes 16, 182 and 236 the delta is 220: hue is (4 - 166/220) / 6, about 0.541, and
    // saturation is 220/236, about 0.932.
    const double hue = (4 + (r - g) / (b - r)) / 6, sat = (b - r) / b;
    expectQuad(j["hsba"], {hue, sat, b, 0.5}, "hsba");
    EXPECT_NEAR(j["luminosity"].get<double>(), 0.40, 0.005);
    EXPECT_EQ(j["shouldUseLightText"], false);
    // The colour passes through unchanged except that its alpha of 0.5 becomes 1.
    expectQuad(j["validateColor"], {hue, sat, b, 1.0}, "validateColor");
    // The products are expected unclamped: saturation here is 0.932 * 1.2, about 1.119, and the
    // brightness of lighten20 is 0.925 * 1.2, about 1.111.
    expectQuad(j["darken20"], {hue, sat * 1.2, b * 0.8, 0.5}, "darken20");
    expectQuad(j["lighten20"], {hue, sat * 0.8, b * 1.2, 0.5}, "lighten20");
    expectQuad(j["colorFromHex"], {r, g, b, 1.0}, "colorFromHex ignores the alpha suffix");
    expectQuad(j["cellColorFromHex"], {r, g, b, 1.0}, "cellColorFromHex");
    // k is 0.05 as a float widened to double; plain 0.05 differs from it by less than 1e-9 but is
    // not the same number. White has luminosity 1, so with l near 0.40 the ratio comes to about
    // 2.33.
    const double k = 0.05000000074505806, l = j["luminosity"].get<double>();
    EXPECT_NEAR(j["contrast"].get<double>(), (1 + k) / (l + k), 1e-9);
    // The eleven keys checked above are the whole report, so a key added to it has to be added
    // here as well.
    EXPECT_EQ(j.size(), 11u) << j.dump();
}

TEST(ColourCommand, BadValuesGiveTheFallbacks) {
    struct Case {
        std::string value;
        std::array<double, 4> rgba;
        std::array<double, 4> colorFromHex;
    };
    const std::array<double, 4> black{0, 0, 0, 1};
    // "10b6ec" shows that the first character is dropped whatever it is: "0b6ec" remains, which
    // reads as 0x00b6ec, so red is 0. In the rows with a colon, the alpha comes from the text
    // after it, and a text with no number gives 0.
    const Case cases[] = {
        {"", black, black},
        {"#", black, black},
        {":", {0, 0, 0, 0}, black},
        {":0.5", {0, 0, 0, 0.5}, black},
        {"10b6ec", {0, 0xb6 / 255.0, 0xec / 255.0, 1}, {0, 0xb6 / 255.0, 0xec / 255.0, 1}},
        {"#zzzzzz:zz", {0, 0, 0, 0}, black},
        {"é", black, black},
        {"#\xff\xfe", black, black},  // not UTF-8
    };
    for (const Case& c : cases) {
        nlohmann::json j = parse(runTool({"colour", "--json", c.value}));
        // parse has already recorded the failure; going on would index something that is not an
        // object.
        if (!j.is_object()) continue;
        expectQuad(j["rgba"], c.rgba, "rgba of \"" + c.value + "\"");
        expectQuad(j["colorFromHex"], c.colorFromHex, "colorFromHex of \"" + c.value + "\"");
        // Rows that come out black, whatever their alpha, share one luminosity, one text decision
        // and one replacement from validateColor, given as hue, saturation, brightness and alpha.
        if (c.rgba[0] == 0 && c.rgba[1] == 0 && c.rgba[2] == 0) {
            EXPECT_EQ(j["luminosity"], 0.0) << c.value;
            EXPECT_EQ(j["shouldUseLightText"], true) << c.value;
            expectQuad(j["validateColor"], {0.5, 0.0001, 0.0001, 1}, "validateColor of \"" + c.value + "\"");
        }
    }
    // Numbers too big for their fields still give an answer: the hex scan
    // saturates to white, an alpha beyond float range is not a JSON number.
    for (std::string huge : {"#123456789abcdef0123", "#ffffff:1e999", "#ffffff:99999999999999999999999"}) {
        nlohmann::json j = parse(runTool({"colour", "--json", huge, "#000000"}));
        if (!j.is_object()) continue;
        // Only red, green and blue are compared, since the alpha of the last two values has no
        // usable number in the report.
        for (int i = 0; i < 3; ++i) EXPECT_EQ(j["rgba"][i], 1.0) << huge;
        EXPECT_EQ(j["luminosity"], 1.0) << huge;
        EXPECT_NEAR(j["contrast"].get<double>(), (1 + 0.05000000074505806) / 0.05000000074505806, 1e-9) << huge;
    }
}

TEST(ColourCommand, PersonReportPaintsSwatchesOnlyOnATerminalWithoutNoColor) {
    const std::vector<std::string> args{"colour", "#ce5417", "#121910"};
    ToolRun piped = runTool(args);
    EXPECT_EQ(piped.status, 0) << piped.out;
    for (const char* label : {"luminosity", "light text", "darken 20", "lighten 20", "contrast", "#ce5417"})
        EXPECT_NE(piped.out.find(label), std::string::npos) << label << " missing from:\n" << piped.out;
    EXPECT_EQ(piped.out.find('\x1b'), std::string::npos) << "no escapes into a pipe";

    ToolRun terminal = runOnTerminal(args, false);
    EXPECT_EQ(terminal.status, 0) << terminal.out;
    // 206, 84 and 23 are the bytes ce, 54 and 17 in decimal, and 48;2 is the terminal sequence for
    // a 24-bit background colour.
    EXPECT_NE(terminal.out.find("\x1b[48;2;206;84;23m"), std::string::npos) << "swatch of #ce5417:\n" << terminal.out;
    EXPECT_NE(terminal.out.find("\x1b[48;2;18;25;16m"), std::string::npos) << "swatch of #121910:\n" << terminal.out;

    ToolRun plain = runOnTerminal(args, true);
    EXPECT_EQ(plain.status, 0) << plain.out;
    EXPECT_NE(plain.out.find("luminosity"), std::string::npos) << plain.out;
    EXPECT_EQ(plain.out.find('\x1b'), std::string::npos) << "NO_COLOR turns the swatches off";
}

TEST(ColourCommand, LeavesNoScratchFolderBehind) {
    testing_support::TempDir tmp;
    // The prefix goes in front of the command as a shell assignment, so it needs the trailing
    // space. The folder starts empty and belongs to this test, so whatever is found in it
    // afterwards was left by the tool.
    ToolRun r = runTool({"colour", "--json", "#10b6ec"}, "TMPDIR=" + shellQuote(tmp.path().string()) + " ");
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_TRUE(std::filesystem::is_empty(tmp.path()));

    // With a TMPDIR that does not exist the tool cannot make its scratch device. Status 1 marks
    // this as failed work, apart from the 2 of a usage error.
    ToolRun nowhere = runTool({"colour", "#10b6ec"}, "TMPDIR=" + shellQuote((tmp.path() / "missing").string()) + " ");
    EXPECT_EQ(nowhere.status, 1) << "no device folder: an error, not a crash\n" << nowhere.out;
    EXPECT_NE(nowhere.out.find("tintara colour:"), std::string::npos) << nowhere.out;
}

TEST(ColourCommand, MissingValueIsAUsageError) {
    ToolRun r = runTool({"colour", "--json"});
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.out.find("VALUE"), std::string::npos) << r.out;
}

}  // namespace
