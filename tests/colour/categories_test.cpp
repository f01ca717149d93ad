// The toolkit's categories: present in every process that loads the tweak
// (enabled or not) and in no other, answering what the toolkit's functions
// answer, sending each other as messages (so replacements take part), the
// dictionary and file helpers, and sent from a scene by name.
#include "colour/categories.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "colour/colour_math.h"
#include "colour/colour_string.h"
#include "colour/components.h"
#include "colour/image_ops.h"
#include "platform/foundation/collections.h"
#include "platform/foundation/files.h"
#include "platform/runtime/nsobject.h"
#include "platform/uikit/drawing/uicolor.h"
#include "platform/uikit/images/uiimage.h"
#include "tests/support/images.h"
#include "tests/support/tweak_fixtures.h"
#include "tools/engine/scene.h"

namespace {

using rt::id;
using rt::Id;
using rt::SEL;

// One method that the categories should add. The class is held by name, not by pointer, so that
// each check looks it up afresh in the process being tested.
struct CategoryMethod {
    const char* className;
    SEL sel;
};

const std::vector<CategoryMethod>& categoryMethods() {
    // Built on the first call and shared by the three passes of the presence test. A new category
    // method belongs in this list, or its presence goes unchecked.
    static const std::vector<CategoryMethod> methods = {
        {"UIColor", msg::luminosity.sel()},
        {"UIColor", msg::luminosityDifferenceWithColor.sel()},
        {"UIColor", msg::shouldUseLightText.sel()},
        {"UIColor", msg::darken.sel()},
        {"UIColor", msg::lighten.sel()},
        {"UIImage", msg::averageColor.sel()},
        {"UIImage", msg::colorWithColor.sel()},
        {"NSMutableDictionary", msg::setObjectIfNeeded_forKey.sel()},
        {"NSFileManager", msg::createDirectoryIfNeededAtPath.sel()},
    };
    return methods;
}

bool answers(const CategoryMethod& m) {
    rt::Class cls = rt::objc_getClass(m.className);
    // A class that is not found counts as not answering, which also keeps the lookup from going
    // through a null class.
    return cls && cls->findMethod(m.sel);
}

// The sends a replacement of luminosity saw, in order.
std::vector<id> g_luminosityReceivers;
// Receives the implementation that the recorder replaces. It is filled when the hook is installed,
// so the recorder must not run before that.
rt::Saved<double()> g_savedLuminosity;
// Notes the receiver and passes the call on, so the answers stay the real ones. Only the bare
// pointer is kept: compare it with colours the test still holds, and do not send to it later.
double recordLuminosity(id self, SEL cmd) {
    g_luminosityReceivers.push_back(self);
    return g_savedLuminosity(self, cmd);
}

// The colours a replacement of luminosityDifferenceWithColor: was given (read at
// once: the light-text decision's black and white live only during the call).
std::vector<std::optional<colour::RGBA>> g_contrastArguments;
rt::Saved<double(id)> g_savedContrast;
double recordContrast(id self, SEL cmd, id other) {
    g_contrastArguments.push_back(colour::rgbaOf(other));
    // The saved implementation sends luminosity in turn, so one recorded contrast also leaves its
    // receivers in the other list.
    return g_savedContrast(self, cmd, other);
}

// The recorders write to globals, which outlive a test, so both lists are emptied before each one.
class CategoriesTest : public testing_support::TweakTest {
protected:
    void SetUp() override {
        g_luminosityReceivers.clear();
        g_contrastArguments.clear();
    }
    // Takes a path as the device sees it and looks for it where the host keeps it.
    bool exists(const std::string& devicePath) { return std::filesystem::exists(device().hostPath(devicePath)); }
};

TEST_F(CategoriesTest, PresentWhereTheTweakIsLoadedAndNowhereElse) {
    // Started without the tweak and then entered, so the class lookups that follow see a process
    // that lacks the categories.
    platform::Process& bare = device().launch(std::string("com.example.notes"), /*inject=*/false);
    enter(bare);
    for (const CategoryMethod& m : categoryMethods())
        EXPECT_FALSE(answers(m)) << m.className << " " << rt::sel_getName(m.sel) << " without the tweak";

    // The same app again, this time with the tweak, so the tweak is the only difference between
    // the two passes.
    launch(std::string("com.example.notes"));
    for (const CategoryMethod& m : categoryMethods())
        EXPECT_TRUE(answers(m)) << m.className << " " << rt::sel_getName(m.sel) << " with the tweak";

    // Loading the library adds them whatever the settings say.
    writeSettings({{"enabled", false}});
    // Launched after the settings are written, so the new process starts with the tweak turned
    // off.
    launch(std::string("com.example.mail"));
    // Without this the last loop could pass in an enabled process and prove nothing.
    ASSERT_FALSE(st().enabled);
    for (const CategoryMethod& m : categoryMethods())
        EXPECT_TRUE(answers(m)) << m.className << " " << rt::sel_getName(m.sel) << " in a process not enabled";
}

TEST_F(CategoriesTest, ColourMethodsAnswerWhatTheToolkitComputes) {
    launch(std::string("com.example.notes"));
    // Distinct answers for each method, so that crossed wiring shows.
    Id c = colour::colorFromValueString("#10b6ec:0.5");
    Id other = colour::colorFromValueString("#ce5417");
    // Compared exactly, with no tolerance, since the message and the function should arrive at the
    // same double.
    EXPECT_EQ(msg::luminosity(c), colour::luminosity(c));
    EXPECT_EQ(msg::luminosityDifferenceWithColor(c, other), colour::luminosityDifferenceWithColor(c, other));
    // The two colours need opposite answers, so a method that gave a fixed one would fail on one
    // of them.
    EXPECT_FALSE(msg::shouldUseLightText(c));
    EXPECT_TRUE(msg::shouldUseLightText(colour::colorFromValueString("#121910")));

    double h = 0, s = 0, b = 0, a = 0;
    ASSERT_TRUE(msg::getHue_saturation_brightness_alpha(c, &h, &s, &b, &a));
    // An amount of 40 is a share of 0.4: darkening multiplies saturation by 1.4 and brightness by
    // 0.6, and lightening swaps the factors. For #10b6ec saturation is 220/236, about 0.932, so
    // darkening gives about 1.305. The result is not cut off at 1, and hue and alpha stay.
    for (auto [name, result, sFactor, bFactor] :
         {std::tuple{"darken: 40", msg::darken(c, 40), 1.4, 0.6}, std::tuple{"lighten: 40", msg::lighten(c, 40), 0.6, 1.4}}) {
        double h2 = 0, s2 = 0, b2 = 0, a2 = 0;
        ASSERT_TRUE(msg::getHue_saturation_brightness_alpha(result, &h2, &s2, &b2, &a2)) << name;
        EXPECT_DOUBLE_EQ(h2, h) << name;
        EXPECT_DOUBLE_EQ(s2, s * sFactor) << name;
        EXPECT_DOUBLE_EQ(b2, b * bFactor) << name;
        EXPECT_EQ(a2, a) << name;
    }
    Id pattern = ui::patternColor(rt::make("NSObject"));
    // Pointers are compared, so an equal copy would not do: the receiver itself has to come back.
    EXPECT_EQ(msg::darken(pattern, 10).get(), pattern.get()) << "a pattern colour darkens to itself";
    EXPECT_EQ(msg::lighten(pattern, 10).get(), ui::grayColor().get());

    // A shape on a transparent ground: its average and its repainting.
    Id image = testing_support::makeTestImage(4, 4, [](int x, int) {
        // Two of the four columns are opaque and two are fully transparent, so 8 of 16 pixels
        // count and the mean alpha is 0.5.
        return x < 2 ? testing_support::RGBA{40, 80, 120, 255} : testing_support::RGBA{0, 0, 0, 0};
    });
    double r = 0, g = 0;
    ASSERT_TRUE(msg::getRed_green_blue_alpha(msg::averageColor(image), &r, &g, &b, &a));
    EXPECT_NEAR(a, 0.5, 1.0 / 255);
    // The half coverage enters twice: 40/255 is about 0.157, halved to 0.078 and again to 0.039.
    // The tolerance is one step of an 8-bit channel.
    EXPECT_NEAR(r, 40 / 255.0 * 0.5 * 0.5, 1.0 / 255);
    Id painted = msg::colorWithColor(image, ui::rgba(1, 0, 0, 1));
    EXPECT_EQ(testing_support::pixelOf(painted, 0, 0), (testing_support::RGBA{255, 0, 0, 255}));
    // Element 3 is alpha; column 3 lies in the transparent half.
    EXPECT_EQ(testing_support::pixelOf(painted, 3, 0)[3], 0) << "the ground stays transparent";
}

TEST_F(CategoriesTest, ContrastAndLightTextSendTheirPartsAsMessages) {
    launch(std::string("com.example.notes"));
    rt::Class colourClass = ui::UIColorClass();
    // Both hooks go in before the first send below, or the early calls would be missing from the
    // lists.
    rt::MSHookMessageEx(colourClass, msg::luminosity, recordLuminosity, g_savedLuminosity);
    rt::MSHookMessageEx(colourClass, msg::luminosityDifferenceWithColor, recordContrast, g_savedContrast);

    Id c = colour::colorFromValueString("#10b6ec");
    Id other = ui::whiteColor();
    // The ratio is dropped on purpose, as only the recorded sends matter here.
    msg::luminosityDifferenceWithColor(c, other);
    // The order counts as well: the receiver is asked first, then the argument.
    EXPECT_EQ(g_luminosityReceivers, (std::vector<id>{c.get(), other.get()})) << "luminosity is sent to both colours";

    // The toolkit's function, as the tweak's rules call it, takes the same road:
    // two contrasts, against opaque black and opaque white, each sending luminosity twice.
    g_luminosityReceivers.clear();
    // Emptied so that the counts below leave out the direct contrast made above.
    g_contrastArguments.clear();
    // With a luminosity near 0.40 the contrast is about 9 against black and 2.3 against white, so
    // dark text wins.
    EXPECT_FALSE(colour::shouldUseLightText(c));
    // Stops the test here on a wrong count, because the next lines index the list.
    ASSERT_EQ(g_contrastArguments.size(), 2u);
    EXPECT_EQ(g_contrastArguments[0], (colour::RGBA{0, 0, 0, 1})) << "opaque black first";
    EXPECT_EQ(g_contrastArguments[1], (colour::RGBA{1, 1, 1, 1}));
    EXPECT_EQ(g_luminosityReceivers.size(), 4u);
}

TEST_F(CategoriesTest, ALuminosityReplacementChangesTheLightTextDecision) {
    launch(std::string("com.example.notes"));
    Id white = ui::whiteColor();
    // Shows that white gets dark text while luminosity is real, so the change below can only come
    // from the replacement.
    ASSERT_FALSE(msg::shouldUseLightText(white));
    // Every colour reports black's luminosity: every contrast is 1.0, a tie, so YES.
    static rt::Saved<double()> saved;
    rt::MSHookMessageEx(ui::UIColorClass(), msg::luminosity, [](id, SEL) { return 0.0; }, saved);
    EXPECT_TRUE(msg::shouldUseLightText(white));
    // White against black would otherwise give nearly 21; with both at 0 the ratio is 0.05 over
    // 0.05.
    EXPECT_EQ(msg::luminosityDifferenceWithColor(white, ui::blackColor()), 1.0);
}

TEST_F(CategoriesTest, SetObjectIfNeededFillsOnlyAbsentKeys) {
    launch(std::string("com.example.notes"));
    Id dict = ns::makeMutableDictionary({{"primary", "#ffffff"}});
    // The key exists, so the value already there must win.
    msg::setObjectIfNeeded_forKey(dict, ns::Value("#000000"), std::string("primary"));
    msg::setObjectIfNeeded_forKey(dict, ns::Value(true), std::string("enabled"));
    // A null key has to be ignored; the comparison of the whole dictionary below would show an
    // added entry.
    msg::setObjectIfNeeded_forKey(dict, ns::Value(true), std::nullopt);
    EXPECT_EQ(ns::dictionaryOf(dict), (ns::Dict{{"primary", "#ffffff"}, {"enabled", true}}));
    EXPECT_EQ(msg::objectForKey(dict, std::string("enabled")), ns::Value(true));

    ns::Dict plain{{"text", "#121910"}};
    // The plain function on a dictionary value follows the same rule as the message.
    colour::setObjectIfNeeded(plain, "text", "#ffffff");
    // False is a value like any other, so the absent key is added with it.
    colour::setObjectIfNeeded(plain, "colorSMS", false);
    EXPECT_EQ(plain, (ns::Dict{{"text", "#121910"}, {"colorSMS", false}}));
}

TEST_F(CategoriesTest, CreateDirectoryIfNeededMakesOneMissingLevelAndKeepsWhatExists) {
    launch(std::string("com.example.notes"));
    // Sent to any file manager, the work is done by the shared one.
    Id manager = rt::make("NSFileManager");
    const std::string dir = "/var/mobile/Library/Tintara/Extra";
    // The method makes one level only, so the parent has to be there for the next step to mean
    // anything.
    ASSERT_TRUE(exists("/var/mobile/Library/Tintara")) << "made at start-up";
    msg::createDirectoryIfNeededAtPath(manager, dir);
    EXPECT_TRUE(std::filesystem::is_directory(device().hostPath(dir)));

    // An existing folder keeps its contents.
    std::filesystem::create_directories(device().hostPath(dir + "/kept"));
    // Asked a second time for a folder that now exists and has something in it.
    msg::createDirectoryIfNeededAtPath(manager, dir);
    EXPECT_TRUE(exists(dir + "/kept"));

    // No intermediate folders; a missing parent leaves everything as it was.
    msg::createDirectoryIfNeededAtPath(manager, std::string("/var/mobile/Missing/Child"));
    // Looking for the parent covers the child too, which could not exist without it.
    EXPECT_FALSE(exists("/var/mobile/Missing"));
    // A null path passes by simply returning; nothing is checked after it.
    msg::createDirectoryIfNeededAtPath(manager, std::nullopt);
}

TEST_F(CategoriesTest, ASceneSendsThemByName) {
    launch(std::string("com.example.notes"));
    scene::Scene s = scene::parseScene(R"({
      "app": "com.example.notes",
      "root": "screen",
      "steps": [
        {"new": "screen", "class": "UIView", "init": "initWithFrame:", "args": [[0, 0, 320, 568]]},
        {"new": "settings", "class": "NSMutableDictionary"},
        {"send": "setObjectIfNeeded:forKey:", "to": "settings", "args": ["#ffffff", "primary"]},
        {"send": "setObjectIfNeeded:forKey:", "to": "settings", "args": ["#000000", "primary"]},
        {"send": "setObjectIfNeeded:forKey:", "to": "settings", "args": [2, "statusBarStyle"]},
        {"send": "colorWithRed:green:blue:alpha:", "class": "UIColor", "args": [0.1, 0.2, 0.3, 1.0], "as": "dark"},
        {"send": "darken:", "to": "dark", "args": [50], "as": "darker"}
      ],
      "report": [
        {"name": "primary", "object": "settings", "get": "objectForKey:", "args": ["primary"]},
        {"name": "style", "object": "settings", "get": "objectForKey:", "args": ["statusBarStyle"]},
        {"name": "light text", "object": "dark", "get": "shouldUseLightText"},
        {"name": "luminosity", "object": "darker", "get": "luminosity"}
      ]
    })",
                                       "categories.json", {});
    // Runs in the process launched above, since the methods named in the steps exist only where
    // the tweak is loaded.
    scene::RunResult run = scene::runScene(s, platform::Process::current());
    // The second send for "primary" finds the key taken, so the first value is reported.
    EXPECT_EQ(run.report["primary"], "#ffffff");
    EXPECT_EQ(run.report["style"], 2);
    // The luminosity of this colour is about 0.027, far below the 0.179 at which the choice turns
    // to dark text.
    EXPECT_EQ(run.report["light text"], true);
    // Repeats the scene's darkening by direct calls, giving a value to hold the reported one
    // against.
    Id darker = msg::darken(ui::rgba(0.1, 0.2, 0.3, 1.0), 50);
    EXPECT_DOUBLE_EQ(run.report["luminosity"].get<double>(), colour::luminosity(darker));
}

}  // namespace
