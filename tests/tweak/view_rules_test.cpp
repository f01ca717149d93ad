// The view colour rules with the tweak loaded: which backgrounds become the
// primary colour and which are kept, the processes, tags and classes that are
// left alone, the tint rule, `condition` and the ancestry filter in SpringBoard,
// and the two recolouring helpers.
#include "tweak/uikit/view_rules.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "colour/categories.h"
#include "platform/runtime/class_builder.h"
#include "platform/runtime/nsobject.h"
#include "platform/uikit/drawing/uicolor.h"
#include "platform/uikit/tables/tables.h"
#include "platform/uikit/text/label.h"
#include "platform/uikit/views/view.h"
#include "tests/support/colours.h"
#include "tests/support/tweak_fixtures.h"

using rt::Id;
using rt::id;
using testing_support::TweakTest;
using namespace tintara;

namespace {

ui::UIViewStorage& viewOf(id v) { return rt::as<ui::UIViewStorage>(v); }
ui::UILabelStorage& labelOf(id v) { return rt::as<ui::UILabelStorage>(v); }

double hueOf(id c) { return testing_support::hsbaOf(c).h; }

// A hue that differs from h as a double but not once narrowed to float.
double sameHueInSinglePrecision(double h) {
    double d = static_cast<double>(static_cast<float>(h));
    if (d == h) d = std::nextafter(h, 1.0);
    return d;
}

class ViewRulesTest : public TweakTest {
protected:
    // Starts the process with SpringBoard not excluded, so that every process
    // of these tests gets the UIKit group.
    void start(const std::string& bundleId) {
        writeSettings({{"DisabledApp-com.apple.springboard", false}});
        launch(bundleId);
        ASSERT_TRUE(st().enabled) << bundleId;
    }
    const Palette& palette() { return st().palette; }

    // A class of the running process, defined here when the process lacks it.
    static rt::Class classNamed(const char* name, const char* superclass) {
        if (rt::Class c = rt::objc_getClass(name)) return c;
        return rt::ClassBuilder(rt::currentRuntime(), name, superclass).cls();
    }
    // A view class that answers backgroundColor by a getter of its own.
    static rt::Class ownGetterClass() {
        if (rt::Class c = rt::objc_getClass("TestOwnBackgroundView")) return c;
        return rt::ClassBuilder(rt::currentRuntime(), "TestOwnBackgroundView", "UIView")
            .method(msg::backgroundColor, [](id self, rt::SEL) { return viewOf(self).backgroundColor; })
            .cls();
    }
    static Id view(const char* cls = "UIView") { return ui::makeView(cls); }
};

// --- the background rule ------------------------------------------------------------------

struct BackgroundCase {
    const char* name;
    std::function<Id(const Palette&)> colour;
    bool replaced;
};

std::vector<BackgroundCase> backgroundCases() {
    return {
        {"white", [](const Palette&) { return ui::whiteColor(); }, true},
        {"light grey", [](const Palette&) { return ui::rgba(0.9, 0.9, 0.9); }, true},
        {"transparent white, not the clearColor object", [](const Palette&) { return ui::rgba(1, 1, 1, 0); }, true},
        {"transparent black", [](const Palette&) { return ui::white(0, 0); }, false},
        {"black", [](const Palette&) { return ui::blackColor(); }, false},
        {"dark blue", [](const Palette&) { return ui::rgba(0, 0, 0.3); }, false},
        {"clearColor", [](const Palette&) { return ui::clearColor(); }, false},
        {"pattern", [](const Palette&) { return ui::patternColor(rt::make("UIImage")); }, false},
        {"nil", [](const Palette&) { return Id(); }, false},
        {"pale shade of primary", [](const Palette& p) { return ui::hsba(hueOf(p.primary), 0.1, 1.0); }, false},
        {"pale shade of secondary", [](const Palette& p) { return ui::hsba(hueOf(p.secondary), 0.1, 1.0); }, false},
        {"primary hue equal in single precision",
         [](const Palette& p) { return ui::hsba(sameHueInSinglePrecision(hueOf(p.primary)), 0.1, 1.0); }, false},
        {"primary hue one float step away",
         [](const Palette& p) {
             float f = static_cast<float>(hueOf(p.primary));
             return ui::hsba(static_cast<double>(std::nextafter(f, 1.0f)), 0.1, 1.0);
         },
         true},
    };
}

TEST_F(ViewRulesTest, BackgroundsInAnOrdinaryApp) {
    start("com.example.notes");
    for (const BackgroundCase& c : backgroundCases()) {
        SCOPED_TRACE(c.name);
        Id colour = c.colour(palette());
        id expected = c.replaced ? palette().primary.get() : colour.get();

        Id set = view();
        msg::setBackgroundColor(set, colour);
        EXPECT_EQ(viewOf(set).backgroundColor.get(), expected) << "stored by the setter";

        Id stored = view();
        viewOf(stored).backgroundColor = colour;
        EXPECT_EQ(msg::backgroundColor(stored).get(), expected) << "answered by the getter";
        EXPECT_EQ(viewOf(stored).backgroundColor.get(), colour.get()) << "the getter changes nothing";
    }
}

// The keep test's answers are remembered per colour object: they must never
// answer for another colour (new colours freed after each question reuse
// addresses), for another Palette, or after a colour method was replaced.
TEST_F(ViewRulesTest, RememberedKeepAnswersFollowNewColoursPaletteChangesAndReplacedMethods) {
    start("com.example.notes");
    Id v = view();
    for (int i = 0; i < 100; ++i) {
        const bool dark = i % 2 == 0;
        Id c = dark ? ui::rgba(0, 0, 0.2) : ui::rgba(0.9, 0.9, 0.8);
        viewOf(v).backgroundColor = c;
        ASSERT_EQ(msg::backgroundColor(v).get(), dark ? c.get() : palette().primary.get()) << "colour " << i;
        viewOf(v).backgroundColor = nullptr;
    }

    Id pale = ui::hsba(0.3, 0.1, 1.0);
    ASSERT_NE(static_cast<float>(hueOf(palette().primary)), 0.3f);
    ASSERT_NE(static_cast<float>(hueOf(palette().secondary)), 0.3f);
    viewOf(v).backgroundColor = pale;
    EXPECT_EQ(msg::backgroundColor(v).get(), palette().primary.get());
    const Id secondary = palette().secondary;
    st().palette.secondary = ui::hsba(0.3, 0.8, 0.5);
    EXPECT_EQ(msg::backgroundColor(v).get(), pale.get()) << "a new secondary colour of the same hue";
    st().palette.secondary = secondary;
    EXPECT_EQ(msg::backgroundColor(v).get(), palette().primary.get()) << "the old one back";

    // Every colour reports black's luminosity: every contrast is a tie, so every colour is dark.
    static rt::Saved<double()> saved;
    rt::MSHookMessageEx(
        ui::UIColorClass(), msg::luminosity, [](id, rt::SEL) { return 0.0; }, saved);
    EXPECT_EQ(msg::backgroundColor(v).get(), pale.get()) << "luminosity replaced";
}

TEST_F(ViewRulesTest, ExemptProcessesKeepBackgroundsButStillTint) {
    for (const char* bundle : {"com.apple.springboard", "com.apple.mobilecal", "com.apple.Preferences"}) {
        SCOPED_TRACE(bundle);
        start(bundle);
        Id white = ui::whiteColor();
        Id v = view();
        msg::setBackgroundColor(v, white);
        EXPECT_EQ(viewOf(v).backgroundColor.get(), white.get());
        EXPECT_EQ(msg::backgroundColor(v).get(), white.get());

        Id own = rt::make(ownGetterClass());
        viewOf(own).backgroundColor = white;
        msg::addSubview(view(), own);
        EXPECT_EQ(viewOf(own).backgroundColor.get(), white.get()) << "didMoveToSuperview leaves it";

        msg::setTintColor(v, ui::rgba(1, 0, 0));
        EXPECT_EQ(msg::tintColor(v).get(), palette().secondary.get());
    }
}

TEST_F(ViewRulesTest, ExemptTagKeepsTheBackgroundButNotTheTint) {
    start("com.example.notes");
    Id white = ui::whiteColor();
    Id v = view();
    msg::setTag(v, kExemptTag);
    msg::setBackgroundColor(v, white);
    EXPECT_EQ(viewOf(v).backgroundColor.get(), white.get());
    EXPECT_EQ(msg::backgroundColor(v).get(), white.get());
    msg::setTintColor(v, white);
    EXPECT_EQ(viewOf(v).tintColor.get(), palette().secondary.get());
    EXPECT_EQ(msg::tintColor(v).get(), palette().secondary.get());

    msg::setTag(v, kExemptTag + 1);
    EXPECT_EQ(msg::backgroundColor(v).get(), palette().primary.get());
}

TEST_F(ViewRulesTest, ComposeBodyIsExemptByExactClassOnceItLoads) {
    start("com.example.notes");
    Id white = ui::whiteColor();
    // Before the class exists the lookup finds nothing, and is made again later.
    Id early = view();
    msg::setBackgroundColor(early, white);
    EXPECT_EQ(viewOf(early).backgroundColor.get(), palette().primary.get());

    classNamed("MFComposeBodyField", "UIView");
    classNamed("TestComposeBodySubclass", "MFComposeBodyField");
    Id body = view("MFComposeBodyField");
    msg::setBackgroundColor(body, white);
    EXPECT_EQ(viewOf(body).backgroundColor.get(), white.get());
    EXPECT_EQ(msg::backgroundColor(body).get(), white.get());

    Id sub = view("TestComposeBodySubclass");
    msg::setBackgroundColor(sub, white);
    EXPECT_EQ(viewOf(sub).backgroundColor.get(), palette().primary.get()) << "a subclass is not exempt";
}

// A class that answers tag or class itself is asked: a view whose tag method
// answers the ExemptTag, or whose class method answers the compose body, keeps
// its background, also when the method comes after the class was first met;
// and the rule's saved implementation is called unless it is UIView's own.
TEST_F(ViewRulesTest, BackgroundRuleAsksClassesThatAnswerTagOrClassThemselves) {
    start("com.example.notes");
    classNamed("MFComposeBodyField", "UIView");
    rt::Runtime& runtime = rt::currentRuntime();
    rt::ClassBuilder(runtime, "TestSelfTaggedView", "UIView").method(msg::tag, [](id, rt::SEL) { return kExemptTag; });
    rt::ClassBuilder(runtime, "TestDisguisedView", "UIView").method(msg::class_, [](id self, rt::SEL) {
        return rt::runtimeOf(self).lookUpClass("MFComposeBodyField");
    });
    Id white = ui::whiteColor();
    const std::pair<const char*, bool> cases[] = {
        {"UIView", false}, {"TestSelfTaggedView", true}, {"TestDisguisedView", true}};
    for (const auto& [cls, kept] : cases) {
        SCOPED_TRACE(cls);
        Id v = view(cls);
        msg::setBackgroundColor(v, white);
        EXPECT_EQ(viewOf(v).backgroundColor.get(), kept ? white.get() : palette().primary.get());
    }

    rt::Class late = classNamed("TestLateTaggedView", "UIView");
    Id v = view("TestLateTaggedView");
    msg::setBackgroundColor(v, white);
    EXPECT_EQ(viewOf(v).backgroundColor.get(), palette().primary.get());
    ASSERT_TRUE(rt::class_addMethod(
        late, msg::tag, [](id, rt::SEL) { return kExemptTag; }, "q@:"));
    msg::setBackgroundColor(v, white);
    EXPECT_EQ(viewOf(v).backgroundColor.get(), white.get()) << "the tag method added later answers";

    // An implementation saved before the rule's (another library's, say) is
    // called, not read around: it answers black where the view holds white.
    Id plain = view();
    viewOf(plain).backgroundColor = white;
    EXPECT_EQ(msg::backgroundColor(plain).get(), palette().primary.get());
    runtime.setSavedSlot(UIView_backgroundColor.saved.index(),
                         reinterpret_cast<rt::VoidFn>(+[](id, rt::SEL) { return ui::blackColor(); }));
    Id answered = msg::backgroundColor(plain);
    EXPECT_TRUE(msg::isEqual(answered, ui::blackColor())) << "the saved implementation's dark colour, kept";
}

// A view's rules look its classes up in the view's own process, whichever
// process is current when the replacement runs.
TEST_F(ViewRulesTest, ClassesAreLookedUpInTheViewsProcessNotTheCurrentOne) {
    start("com.example.notes");
    classNamed("MFComposeBodyField", "UIView");
    Id body = view("MFComposeBodyField");
    Id white = ui::whiteColor();
    platform::Process& other = device().launch(std::string("com.example.other"), true);
    {
        platform::Process::Scope inOther(other);
        ASSERT_EQ(rt::objc_getClass("MFComposeBodyField"), nullptr) << "the other process lacks the class";
        msg::setBackgroundColor(body, white);
    }
    EXPECT_EQ(viewOf(body).backgroundColor.get(), white.get()) << "the compose body of the notes process";
    msg::setBackgroundColor(body, white);
    EXPECT_EQ(viewOf(body).backgroundColor.get(), white.get()) << "and the answer remembered for it stays right";
}

TEST_F(ViewRulesTest, MovingToASuperviewAsksTheBackgroundByASend) {
    start("com.example.notes");
    Id white = ui::whiteColor(), black = ui::blackColor();
    struct Case {
        const char* name;
        bool ownGetter;
        id stored;
        long tag;
        id expected;
    } cases[] = {
        {"own getter, light", true, white, 0, palette().primary},
        {"own getter, dark", true, black, 0, black},
        {"own getter, exempt tag", true, white, kExemptTag, white},
        {"own getter, none", true, nullptr, 0, nullptr},
        // UIView's getter already answers primary, so nothing is sent and the
        // stored colour stays.
        {"UIView's getter, light", false, white, 0, white},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Id v = c.ownGetter ? rt::make(ownGetterClass()) : view();
        viewOf(v).backgroundColor = c.stored;
        msg::setTag(v, c.tag);
        msg::addSubview(view(), v);
        EXPECT_EQ(viewOf(v).backgroundColor.get(), c.expected);
    }
}

// --- the tint rule --------------------------------------------------------------------------

TEST_F(ViewRulesTest, TintIsSecondaryExceptForTabClassesByCaseSensitiveName) {
    start("com.example.notes");
    classNamed("TestUITabPart", "UIView");
    classNamed("TestUitabPart", "UIView");
    classNamed("TestUITABPart", "UIView");
    Id red = ui::rgba(1, 0, 0);
    const std::pair<const char*, bool> cases[] = {
        {"UIView", false},        {"UILabel", false},       {"TestUITabPart", true},
        {"TestUitabPart", false}, {"TestUITABPart", false}, {"UITabBarButton", true},
    };
    for (const auto& [cls, ownTint] : cases) {
        SCOPED_TRACE(cls);
        Id v = view(cls);
        ASSERT_NE(v, nullptr);
        viewOf(v).tintColor = red;
        EXPECT_EQ(msg::tintColor(v).get(), ownTint ? red.get() : palette().secondary.get());
    }
    // Whatever is set, nil included, is stored as the secondary colour.
    for (id given : {red.get(), static_cast<id>(nullptr)}) {
        Id v = view("TestUITabPart");
        msg::setTintColor(v, given);
        EXPECT_EQ(viewOf(v).tintColor.get(), palette().secondary.get());
    }
}

// --- condition and the ancestry filter -----------------------------------------------------

// A chain of plain views `depth` levels below top, answering the lowest.
Id hangBelow(id top, int depth) {
    Id parent(top);
    for (int i = 1; i < depth; ++i) {
        Id next = ui::makeView("UIView");
        msg::addSubview(parent, next);
        parent = next;
    }
    Id label = ui::makeView("UILabel");
    msg::addSubview(parent, label);
    return label;
}

TEST_F(ViewRulesTest, ConditionOutsideSpringBoardHoldsForEveryView) {
    start("com.example.notes");
    EXPECT_TRUE(condition(nullptr));
    EXPECT_TRUE(condition(view()));
    EXPECT_TRUE(ancestryFilter(view("UILabel"))) << "even without a superview";
}

TEST_F(ViewRulesTest, ConditionInSpringBoard) {
    start("com.apple.springboard");
    ASSERT_TRUE(st().isSpringBoard);
    classNamed("TestCellSubclass", "UITableViewCell");
    classNamed("_UIModalItemAlertBackgroundView", "UIView");

    auto withBackground = [](id colour) {
        Id v = ui::makeView("UIView");
        viewOf(v).backgroundColor = colour;
        return v;
    };
    const Palette& p = palette();
    double h = 0, s = 0, b = 0, a = 0;
    ASSERT_TRUE(msg::getHue_saturation_brightness_alpha(p.primary, &h, &s, &b, &a));
    Id primaryCopy = ui::hsba(h, s, b, a);
    ASSERT_TRUE(msg::isEqual(primaryCopy, p.primary));
    struct Case {
        const char* name;
        Id v;
        bool holds;
    } cases[] = {
        {"nil", nullptr, false},
        {"plain view", view(), false},
        {"background is the primary object", withBackground(p.primary), true},
        {"background is an equal copy of primary", withBackground(primaryCopy), false},
        {"table cell", view("UITableViewCell"), true},
        {"table cell subclass", view("TestCellSubclass"), true},
        {"alert background", view("_UIModalItemAlertBackgroundView"), true},
    };
    for (const Case& c : cases) EXPECT_EQ(condition(c.v), c.holds) << c.name;
}

TEST_F(ViewRulesTest, AncestryFilterInSpringBoardReachesSixLevels) {
    start("com.apple.springboard");
    for (int depth = 1; depth <= 8; ++depth) {
        SCOPED_TRACE(depth);
        Id cell = view("UITableViewCell");
        Id label = hangBelow(cell, depth);
        EXPECT_EQ(ancestryFilter(label), depth <= 6);
        EXPECT_FALSE(ancestryFilter(cell)) << "the view itself is not tested";
    }
    // Missing ancestors count as not holding; the nearest that holds decides.
    EXPECT_FALSE(ancestryFilter(view("UILabel")));
    EXPECT_FALSE(ancestryFilter(nullptr));
    Id top = view();
    Id primaryBackground = view();
    viewOf(primaryBackground).backgroundColor = palette().primary;
    msg::addSubview(top, primaryBackground);
    EXPECT_TRUE(ancestryFilter(hangBelow(primaryBackground, 2)));
}

// Where an ancestor's class answers superview, backgroundColor or
// isKindOfClass: itself, the walk follows its answer rather than what the view
// holds; a method added after a walk counts from the next call; and a label
// whose class answers the ExemptTag itself keeps its colour.
Id g_fosterParent;  // what TestFosteredView answers as its superview

TEST_F(ViewRulesTest, AncestryFilterFollowsClassesThatAnswerForThemselves) {
    start("com.apple.springboard");
    struct Forget {
        ~Forget() { g_fosterParent = nullptr; }
    } forget;
    Id cell = view("UITableViewCell");
    g_fosterParent = cell;
    rt::Runtime& runtime = rt::currentRuntime();
    rt::ClassBuilder(runtime, "TestFosteredView", "UIView").method(msg::superview, [](id, rt::SEL) {
        return g_fosterParent;
    });
    rt::ClassBuilder(runtime, "TestPrimaryView", "UIView").method(msg::backgroundColor, [](id self, rt::SEL) {
        return tintara::palette(self).primary;
    });
    rt::ClassBuilder(runtime, "TestEverythingView", "UIView").method(msg::isKindOfClass, [](id, rt::SEL, rt::Class) {
        return true;
    });
    const std::pair<const char*, bool> cases[] = {
        {"UIView", false},
        {"TestFosteredView", true},  // its superview, a level above it, is a cell
        {"TestPrimaryView", true},
        {"TestEverythingView", true},
    };
    for (const auto& [cls, passes] : cases) {
        SCOPED_TRACE(cls);
        Id top = view(cls);
        EXPECT_EQ(ancestryFilter(hangBelow(top, 3)), passes);
    }

    rt::Class late = classNamed("TestLateView", "UIView");
    Id lateTop = view("TestLateView");
    Id label = hangBelow(lateTop, 2);
    EXPECT_FALSE(ancestryFilter(label));
    ASSERT_TRUE(rt::class_addMethod(
        late, msg::isKindOfClass, [](id, rt::SEL, rt::Class) { return true; }, "c@:#"));
    EXPECT_TRUE(ancestryFilter(label)) << "the method added after the first walk answers";

    rt::ClassBuilder(runtime, "TestSelfTaggedLabel", "UILabel").method(msg::tag, [](id, rt::SEL) {
        return kExemptTag;
    });
    Id red = ui::rgba(1, 0, 0);
    for (const char* cls : {"UILabel", "TestSelfTaggedLabel"}) {
        SCOPED_TRACE(cls);
        Id labelInCell = view(cls);
        msg::addSubview(cell, labelInCell);
        msg::setTextColor(labelInCell, red);
        const bool tagged = std::string(cls) != "UILabel";
        EXPECT_EQ(labelOf(labelInCell).textColor.get(), tagged ? red.get() : palette().text.get());
    }
}

// While sends are counted, the walk makes every send of the rule in turn:
// superview, backgroundColor and the two class tests at each level, until the
// cell six levels up holds.
TEST_F(ViewRulesTest, CountedWalkMakesEverySend) {
    start("com.apple.springboard");
    Id cell = view("UITableViewCell");
    Id label = hangBelow(cell, 6);
    ASSERT_TRUE(ancestryFilter(label));
    auto method = [](const char* cls, rt::SEL sel) { return rt::objc_getClass(cls)->findMethod(sel); };
    const rt::Method* counted[] = {
        method("UIView", msg::superview.sel()),
        method("UIView", msg::backgroundColor.sel()),
        method("UITableViewCell", msg::backgroundColor.sel()),
        method("NSObject", msg::isKindOfClass.sel()),
    };
    std::vector<std::uint64_t> before;
    for (const rt::Method* m : counted) before.push_back(m->sends);
    struct Counting {
        Counting() { rt::setCountingSends(true); }
        ~Counting() { rt::setCountingSends(false); }
    } counting;
    EXPECT_TRUE(ancestryFilter(label));
    const std::uint64_t expected[] = {6, 5, 1, 5 * 2 + 1};
    for (std::size_t i = 0; i < std::size(counted); ++i) EXPECT_EQ(counted[i]->sends - before[i], expected[i]) << i;
}

// --- the helpers ------------------------------------------------------------------------------

TEST_F(ViewRulesTest, RecolouredAttributedStringKeepsOtherAttributes) {
    start("com.example.notes");
    Id red = ui::rgba(1, 0, 0), blue = ui::rgba(0, 0, 1), font = ui::systemFont(12);
    ns::AttributedString s("Hello, link");
    s.addAttribute(ns::NSFontAttributeName, font, {0, 11});
    s.addAttribute(ns::NSLinkAttributeName, std::string("https://example.com"), {7, 4});
    s.addAttribute(ns::NSForegroundColorAttributeName, red, {0, 5});
    s.addAttribute(ns::NSBackgroundColorAttributeName, blue, {3, 5});
    const ns::AttributedString original = s;

    ns::AttrStr out = recolorAttributedString(s);
    ASSERT_TRUE(out.has_value());
    EXPECT_EQ(out->string(), "Hello, link");
    for (std::size_t i = 0; i < out->length(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(out->objectAttribute(ns::NSForegroundColorAttributeName, i).get(), palette().text.get());
        EXPECT_EQ(out->objectAttribute(ns::NSBackgroundColorAttributeName, i).get(), ui::clearColor().get());
        EXPECT_EQ(out->objectAttribute(ns::NSFontAttributeName, i).get(), font.get());
        EXPECT_EQ(out->attribute(ns::NSLinkAttributeName, i).has_value(), i >= 7);
    }
    EXPECT_EQ(s.runs().size(), original.runs().size()) << "the argument is not changed";
    EXPECT_EQ(s.objectAttribute(ns::NSForegroundColorAttributeName, 0).get(), red.get());

    EXPECT_FALSE(recolorAttributedString(std::nullopt).has_value());
    ns::AttrStr empty = recolorAttributedString(ns::AttributedString(""));
    ASSERT_TRUE(empty.has_value());
    EXPECT_TRUE(empty->string().empty());
    EXPECT_TRUE(empty->runs().empty());
}

// A cell-like class that answers the three getters with views of its own, so
// that only the helper's sends (and the label and view rules) act on them.
class RecolorTableCellTest : public ViewRulesTest {
protected:
    struct FakeCell : ui::UIViewStorage {
        Id backgroundView, textLabel, detailTextLabel;
    };
    Id fakeCell() {
        if (!rt::objc_getClass("TestFakeCell"))
            rt::ClassBuilder::withStorage<FakeCell>(rt::currentRuntime(), "TestFakeCell", "UIView")
                .method(msg::backgroundView, [](id self, rt::SEL) { return rt::as<FakeCell>(self).backgroundView; })
                .method(msg::textLabel, [](id self, rt::SEL) { return rt::as<FakeCell>(self).textLabel; })
                .method(msg::detailTextLabel, [](id self, rt::SEL) { return rt::as<FakeCell>(self).detailTextLabel; });
        Id cell = view("TestFakeCell");
        auto& c = rt::as<FakeCell>(cell);
        c.backgroundView = view();
        c.textLabel = view("UILabel");
        c.detailTextLabel = view("UILabel");
        return cell;
    }
};

TEST_F(RecolorTableCellTest, RecoloursBackgroundViewAndLabels) {
    start("com.example.notes");
    Id cell = fakeCell();
    auto& c = rt::as<FakeCell>(cell);
    recolorTableCell(cell);
    EXPECT_EQ(viewOf(c.backgroundView).backgroundColor.get(), palette().primary.get());
    for (id label : {c.textLabel.get(), c.detailTextLabel.get()}) {
        EXPECT_EQ(labelOf(label).textColor.get(), palette().text.get());
        EXPECT_EQ(labelOf(label).backgroundColor.get(), ui::clearColor().get());
    }
    // Missing parts are skipped.
    c.textLabel = nullptr;
    c.backgroundView = nullptr;
    recolorTableCell(cell);
    recolorTableCell(nullptr);
}

TEST_F(RecolorTableCellTest, ChangesNothingWhenTaggedOrInSpringBoard) {
    for (const char* bundle : {"com.example.notes", "com.apple.springboard"}) {
        SCOPED_TRACE(bundle);
        start(bundle);
        Id cell = fakeCell();
        if (std::string(bundle) == "com.example.notes") msg::setTag(cell, kExemptTag);
        auto& c = rt::as<FakeCell>(cell);
        Id black = labelOf(c.textLabel).textColor;
        recolorTableCell(cell);
        EXPECT_EQ(viewOf(c.backgroundView).backgroundColor.get(), nullptr);
        EXPECT_EQ(labelOf(c.textLabel).textColor.get(), black.get());
        EXPECT_EQ(labelOf(c.detailTextLabel).backgroundColor.get(), nullptr);
    }
}

}  // namespace
