// Colour-vision simulation and the threshold for telling accents apart, held
// with pairs known to be confused: red and green by protanopes and
// deuteranopes, blue and yellow by tritanopes.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "tests/support/tool.h"

#include "tools/palette/contrast.h"
#include "tools/palette/vision.h"

namespace {

using palette::Deficiency;

palette::RGBA hex(const char* h) { return *palette::rgbOfHex(h); }

TEST(Vision, KnownConfusablePairsFallUnderTheThresholdOnlyForTheirDeficiency) {
    struct Row {
        const char* a;
        const char* b;
        bool protan, deutan, tritan;  // confused
    };
    const Row rows[] = {
        {"#d32f2f", "#388e3c", true, true, false},  // red / green
        {"#e53935", "#43a047", true, true, false},
        {"#ff0000", "#00aa00", true, true, false},
        {"#c0392b", "#27ae60", true, true, false},
        {"#1e88e5", "#fdd835", false, false, true},  // blue / yellow
        {"#2962ff", "#ffd600", false, false, true},
        {"#3f51b5", "#ffeb3b", false, false, true},
        {"#0066cc", "#ffcc00", false, false, true},
    };
    for (const Row& r : rows) {
        EXPECT_GE(palette::chromaDistance(hex(r.a), hex(r.b)), palette::kTellApart) << r.a << " " << r.b;
        const bool confused[] = {r.protan, r.deutan, r.tritan};
        for (int i = 0; i < 3; ++i) {
            const double d = palette::chromaDistance(hex(r.a), hex(r.b), palette::kDeficiencies[i]);
            EXPECT_EQ(d < palette::kTellApart, confused[i]) << r.a << " " << r.b << " "
                                                            << palette::nameOf(palette::kDeficiencies[i]) << " " << d;
        }
    }
}

TEST(Vision, GreysStayGreyAndWhiteStaysWhite) {
    for (Deficiency d : palette::kDeficiencies)
        for (const char* grey : {"#000000", "#808080", "#ffffff"}) {
            const palette::RGBA s = palette::simulate(hex(grey), d);
            EXPECT_EQ(palette::hexOf(s), grey) << palette::nameOf(d);
        }
}

}  // namespace

namespace {

// `check --cvd`: a red primary with a green secondary is flagged for
// protanopia and deuteranopia only, a blue one with yellow for tritanopia
// only, in the Palette's pairs and in the controls as drawn.
TEST(CheckCvd, FlagsTheDeficienciesThatConfuseTheAccents) {
    struct Row {
        const char* primary;
        const char* secondary;
        std::set<std::string> flagged;
    };
    const Row rows[] = {{"#e53935", "#43a047", {"protanopia", "deuteranopia"}},
                        {"#1e88e5", "#fdd835", {"tritanopia"}},
                        {"#0072b2", "#e69f00", {}}};  // Okabe and Ito's blue and orange, safe for all three
    for (const Row& r : rows) {
        auto run = testing_support::runTool(
            {"check", "--primary", r.primary, "--secondary", r.secondary, "--text", "#ffffff", "--scene", "generic",
             "--cvd", "--json"});
        ASSERT_NE(run.status, 2) << run.err;
        const auto j = nlohmann::json::parse(run.out);
        std::set<std::string> flagged, drawnControls;
        for (const auto& f : j["cvd"]["findings"]) {
            flagged.insert(f["deficiency"].get<std::string>());
            EXPECT_LT(f["distance"].get<double>(), j["cvd"]["threshold"].get<double>());
            if (!f["scene"].is_null()) drawnControls.insert(f["what"].get<std::string>());
        }
        EXPECT_EQ(flagged, r.flagged) << r.primary << " " << r.secondary;
        if (!r.flagged.empty()) {
            EXPECT_TRUE(drawnControls.count("switch on-track against what lies around it")) << r.primary;
            EXPECT_EQ(run.status, 1);
        }
    }
}

}  // namespace
