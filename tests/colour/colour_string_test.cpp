// Colour value strings: the tweak's reading with its alpha suffix, and the
// settings bundle's four hex parsers with their different scan starts.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "colour/colour_string.h"
#include "platform/uikit/drawing/uicolor.h"
#include "tests/support/fixtures.h"

namespace {

// Red, green, blue as bytes and the alpha.
struct Expect {
    int r, g, b;
    double a;
};

void expectColour(rt::id c, const Expect& e, const std::string& what) {
    ASSERT_TRUE(c) << what;
    std::array<double, 4> v{};
    ASSERT_TRUE(msg::getRed_green_blue_alpha(c, &v[0], &v[1], &v[2], &v[3])) << what;
    EXPECT_EQ(v[0], e.r / 255.0) << what << " red";
    EXPECT_EQ(v[1], e.g / 255.0) << what << " green";
    EXPECT_EQ(v[2], e.b / 255.0) << what << " blue";
    EXPECT_EQ(v[3], e.a) << what << " alpha";
}

class ColourStringTest : public testing_support::DeviceTest {
protected:
    void SetUp() override { startBare(); }
};

TEST_F(ColourStringTest, TweakReadsHexAndAlphaSuffix) {
    struct Case {
        const char* text;
        Expect colour;
    };
    const Case cases[] = {
        {"#10b6ec:0.5", {0x10, 0xb6, 0xec, 0.5}},
        {"#10b6ec", {0x10, 0xb6, 0xec, 1.0}},
        {"#10B6EC", {0x10, 0xb6, 0xec, 1.0}},
        {"#10b6ec:", {0x10, 0xb6, 0xec, 0.0}},           // nothing behind the colon
        {"#10b6ec:abc", {0x10, 0xb6, 0xec, 0.0}},        // not a number
        {"#10b6ec:0.3", {0x10, 0xb6, 0xec, double(0.3f)}},  // the alpha is read as a float
        {"#10b6ec:1.5", {0x10, 0xb6, 0xec, 1.5}},        // kept as read
        {"#ffffff:0.25:9", {0xff, 0xff, 0xff, 0.25}},    // only the second piece counts
        {"10b6ec", {0x00, 0xb6, 0xec, 1.0}},             // the first character is skipped whatever it is
        {"#abc", {0x00, 0x0a, 0xbc, 1.0}},               // short forms are not expanded
        {"#10b6ecZZ", {0x10, 0xb6, 0xec, 1.0}},          // the scan stops at the first non-digit
        {"#1", {0x00, 0x00, 0x01, 1.0}},
        {"#ff", {0x00, 0x00, 0xff, 1.0}},
        {"#zz0000", {0, 0, 0, 1.0}},                     // no digits: black
        {"#", {0, 0, 0, 1.0}},
        {"", {0, 0, 0, 1.0}},                            // nothing to scan: black, never a crash
        {":0.5", {0, 0, 0, 0.5}},                        // empty hex part keeps the suffix's alpha
        {":", {0, 0, 0, 0.0}},
        {"#01020304", {0x02, 0x03, 0x04, 1.0}},          // bits above 23 are dropped
        {"#123456789", {0xff, 0xff, 0xff, 1.0}},         // too many digits: the scan saturates
    };
    for (const Case& c : cases) expectColour(colour::colorFromValueString(c.text), c.colour, c.text);
}

TEST_F(ColourStringTest, SettingsParsersDifferOnlyInWhereTheScanStarts) {
    struct Case {
        const char* text;
        Expect freeFunctions;  // colorFromHex and UIColorFromHex
        Expect classMethod;    // the cells' colorFromHex:
    };
    const Case cases[] = {
        {"#10b6ec", {0x10, 0xb6, 0xec, 1}, {0x10, 0xb6, 0xec, 1}},
        {"10b6ec", {0x00, 0xb6, 0xec, 1}, {0x10, 0xb6, 0xec, 1}},
        {"#10b6ec:0.5", {0x10, 0xb6, 0xec, 1}, {0x10, 0xb6, 0xec, 1}},  // no alpha suffix here
        {"##10b6ec", {0, 0, 0, 1}, {0, 0, 0, 1}},                        // only one "#" is removed
        {"x10b6ec", {0x10, 0xb6, 0xec, 1}, {0, 0, 0, 1}},
        {"#abc", {0x00, 0x0a, 0xbc, 1}, {0x00, 0x0a, 0xbc, 1}},
        {"#", {0, 0, 0, 1}, {0, 0, 0, 1}},
        {"", {0, 0, 0, 1}, {0, 0, 0, 1}},
    };
    for (const Case& c : cases) {
        expectColour(colour::colorFromHex(c.text), c.freeFunctions, std::string("colorFromHex ") + c.text);
        expectColour(colour::UIColorFromHex(c.text), c.freeFunctions, std::string("UIColorFromHex ") + c.text);
        expectColour(colour::classColorFromHex(std::string(c.text)), c.classMethod,
                     std::string("class colorFromHex: ") + c.text);
    }
    EXPECT_EQ(colour::classColorFromHex(std::nullopt).get(), ui::grayColor().get()) << "nil gives the shared grey";
}

}  // namespace
