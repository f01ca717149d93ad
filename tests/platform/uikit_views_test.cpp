// UIKit's view tree and labels: ownership and back pointers, the sends that
// replacements hang on (didMoveToSuperview, layoutSubviews, the tint asked of
// the superview), layers, fonts and labels, the methods that subclasses have
// of their own, and messages to absent objects.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/runtime/class_builder.h"
#include "platform/runtime/nsobject.h"
#include "platform/uikit/bars/bars.h"
#include "platform/uikit/controls/controls.h"
#include "platform/uikit/drawing/uicolor.h"
#include "platform/uikit/text/keyboard.h"
#include "platform/uikit/text/label.h"
#include "platform/uikit/text/text.h"
#include "platform/uikit/views/application.h"
#include "platform/uikit/views/view.h"
#include "tests/support/fixtures.h"

using namespace rt;
using cg::CGRectMake;

namespace {

// The hooks below keep their records in globals that outlive a fixture, so each test clears its
// own before counting.
class UIKitViewsTest : public testing_support::DeviceTest {
protected:
    void SetUp() override { startBare(); }
};

// Returns a vector of its own whose Ids hold the views, so the list stays valid when the view tree
// changes afterwards.
std::vector<Id> subviewsOf(id v) { return msg::subviews(v); }

// --- the view tree -----------------------------------------------------------

TEST_F(UIKitViewsTest, SubviewsAreOwnedInOrderAndPointBackToTheirSuperview) {
    Id root = ui::makeView("UIView", CGRectMake(0, 0, 100, 100));
    Id a = rt::make("UIView"), b = rt::make("UILabel"), c = rt::make("UIImageView");
    msg::addSubview(root, a);
    msg::addSubview(root, b);
    // Index 1 puts the image view between the two already there, giving a, c, b and not the order
    // of the calls.
    msg::insertSubview_atIndex(root, c, 1);
    EXPECT_EQ(subviewsOf(root), (std::vector<Id>{a, c, b}));
    EXPECT_EQ(msg::superview(c), root.get());

    // Out-of-range indices clamp to the ends.
    Id first = rt::make("UIView"), last = rt::make("UIView");
    // -3 is treated as 0 and 99 as the end of the list.
    msg::insertSubview_atIndex(root, first, -3);
    msg::insertSubview_atIndex(root, last, 99);
    EXPECT_EQ(subviewsOf(root).front(), first);
    EXPECT_EQ(subviewsOf(root).back(), last);

    // Adding a view elsewhere takes it out of its old superview.
    Id other = rt::make("UIView");
    // No removal is sent first: addSubview: itself takes the view out of root, and the others
    // close up in order.
    msg::addSubview(other, c);
    EXPECT_EQ(msg::superview(c), other.get());
    EXPECT_EQ(subviewsOf(root), (std::vector<Id>{first, a, b, last}));

    msg::removeFromSuperview(a);
    EXPECT_EQ(msg::superview(a), nullptr);
    EXPECT_EQ(subviewsOf(root).size(), 3u);
}

TEST_F(UIKitViewsTest, AViewThatOutlivesItsSuperviewIsLeftWithoutOne) {
    Id child = rt::make("UIView");
    {
        // This Id is the only owner of the parent, so the closing brace destroys it while the
        // outer Id keeps child alive. The parent must clear child's back pointer as it goes.
        Id parent = rt::make("UIView");
        msg::addSubview(parent, child);
        // The child held only by its parent goes with it, and is not touched after.
        msg::addSubview(parent, rt::make("UILabel"));
    }
    EXPECT_EQ(msg::superview(child), nullptr);
    // An inherited tint is asked of the superview, so a stale back pointer would be followed here.
    EXPECT_EQ(msg::tintColor(child), ui::defaultTintColor(child)) << "no dangling superview is asked";

    // Removing a view whose superview holds the last reference is safe.
    Id parent = rt::make("UIView");
    msg::addSubview(parent, rt::make("UIView"));
    // Removal drops the superview's reference. The temporary vector's Id holds the view until the
    // statement ends, and then it goes.
    msg::removeFromSuperview(subviewsOf(parent)[0]);
    EXPECT_TRUE(subviewsOf(parent).empty());
}

TEST_F(UIKitViewsTest, AViewCannotBecomeItsOwnDescendant) {
    Id a = rt::make("UIView"), b = rt::make("UIView");
    msg::addSubview(a, b);
    // Superviews own their subviews, so a cycle would keep its views alive for good and give any
    // climb through superviews no end. The direct case and the one through a child are both
    // refused.
    EXPECT_THROW(msg::addSubview(a, a), ProgrammingError);
    EXPECT_THROW(msg::addSubview(b, a), ProgrammingError);
    // The refusal must come before any change: neither the back pointer nor the subview list was
    // touched.
    EXPECT_EQ(msg::superview(a), nullptr);
    EXPECT_EQ(subviewsOf(b).size(), 0u);
}

// Kept at file scope because the replacement is a plain function and cannot capture it.
Saved<void()> savedDidMove;
// Raw pointers that hold no reference; they are only compared while the test still owns the views.
std::vector<std::pair<id, id>> g_moves;  // the view and its superview when told
// Calls the saved implementation first and then notes the superview at that moment. A null entry
// therefore means that the back pointer was already cleared when the message went out.
void recordDidMove(id self, SEL cmd) {
    savedDidMove(self, cmd);
    g_moves.emplace_back(self, msg::superview(self).get());
}

TEST_F(UIKitViewsTest, DidMoveToSuperviewIsSentAfterEachAddMoveAndRemove) {
    // Replaces the method on UIView and puts the earlier one into savedDidMove. UILabel inherits
    // it, so the label's moves are recorded too.
    MSHookMessageEx(objc_getClass("UIView"), msg::didMoveToSuperview, recordDidMove, savedDidMove);
    g_moves.clear();
    Id p = rt::make("UIView"), q = rt::make("UIView"), v = rt::make("UILabel");
    msg::addSubview(p, v);
    msg::addSubview(q, v);
    // A move from one superview to another is told once, with the new superview. No null entry
    // appears between q and p, although the view leaves q on the way.
    msg::insertSubview_atIndex(p, v, 0);
    msg::removeFromSuperview(v);
    msg::removeFromSuperview(v);  // already without a superview: nothing to tell
    // Adding nothing sends nothing, so the record ends with the removal.
    msg::addSubview(p, nullptr);
    EXPECT_EQ(g_moves, (std::vector<std::pair<id, id>>{{v, p}, {v, q}, {v, p}, {v, nullptr}}));
}

Saved<void()> savedLayout;
std::vector<id> g_laidOut;
// The view is noted after the saved layoutSubviews has returned, so the list gives the order in
// which layouts finished.
void recordLayout(id self, SEL cmd) {
    savedLayout(self, cmd);
    g_laidOut.push_back(self);
}

TEST_F(UIKitViewsTest, LayoutIfNeededSendsLayoutSubviewsWhereLayoutIsNeeded) {
    // Hooked before any view is made, so the very first layout is already counted.
    MSHookMessageEx(objc_getClass("UIView"), msg::layoutSubviews, recordLayout, savedLayout);
    g_laidOut.clear();
    // The size matters later: only a frame with a size other than 10 by 10 should ask for a new
    // layout.
    Id root = ui::makeView("UIView", CGRectMake(0, 0, 10, 10));
    Id child = rt::make("UIView");
    msg::addSubview(root, child);

    msg::layoutIfNeeded(root);
    EXPECT_EQ(g_laidOut, (std::vector<id>{root, child})) << "new views need layout, subviews follow";
    g_laidOut.clear();
    // The first pass cleared the need for layout, so a second one sends nothing.
    msg::layoutIfNeeded(root);
    EXPECT_TRUE(g_laidOut.empty());

    // The root needs no layout now, but the pass still has to go down through it to reach the
    // child, and only the child is told.
    msg::setNeedsLayout(child);
    msg::layoutIfNeeded(root);
    EXPECT_EQ(g_laidOut, (std::vector<id>{child}));
    g_laidOut.clear();

    msg::setFrame(root, CGRectMake(5, 5, 10, 10));  // moved, same size
    msg::layoutIfNeeded(root);
    EXPECT_TRUE(g_laidOut.empty());
    // The width goes from 10 to 20, so the root is laid out again. The child's own size did not
    // change, so it stays off the list.
    msg::setFrame(root, CGRectMake(5, 5, 20, 10));
    msg::layoutIfNeeded(root);
    EXPECT_EQ(g_laidOut, (std::vector<id>{root}));
    // The bounds take the new size but keep their origin at zero, although the frame sits at 5, 5.
    EXPECT_EQ(msg::bounds(root), CGRectMake(0, 0, 20, 10));
}

// --- tint and colours ---------------------------------------------------------------

Saved<Id()> savedWindowTint;
// An owning reference, since the replacement hands this colour out long after the expression that
// made it.
Id g_windowTint;
// Counts the sends that reach the window, to show that the tint is asked by message and asked
// once.
int g_windowTintAsked = 0;

TEST_F(UIKitViewsTest, TintIsOwnElseAskedOfTheSuperviewElseTheSystemBlue) {
    Id blue = ui::defaultTintColor(ui::makeView("UIView"));
    // Starting at -1, outside the range of a colour component, an output that was never written
    // would fail the checks below.
    double r = -1, g = -1, b = -1, a = -1;
    ASSERT_TRUE(msg::getRed_green_blue_alpha(blue, &r, &g, &b, &a));
    EXPECT_DOUBLE_EQ(r, 0.0);
    EXPECT_DOUBLE_EQ(g, 122.0 / 255.0);
    EXPECT_DOUBLE_EQ(b, 1.0);
    EXPECT_DOUBLE_EQ(a, 1.0);

    // A superview of its own class answers tintColor by a replacement: the child's
    // inherited tint must come from that send, not from the superview's storage.
    ClassBuilder(currentRuntime(), "Window", "UIView");
    // The replacement sits on Window alone, so the other two views still run UIView's tintColor.
    // The question climbs from leaf to middle to window, and only the last step lands here.
    MSHookMessageEx(objc_getClass("Window"), msg::tintColor,
                    [](id, SEL) -> Id {
                        // The saved implementation is not called, so the window's storage plays no
                        // part in the answer.
                        ++g_windowTintAsked;
                        return g_windowTint;
                    },
                    savedWindowTint);
    g_windowTint = ui::rgba(1, 0, 0);
    Id window = rt::make("Window"), middle = rt::make("UIView"), leaf = rt::make("UILabel");
    msg::addSubview(window, middle);
    msg::addSubview(middle, leaf);
    // Neither the leaf nor the middle view has a tint of its own, so a single question climbs both
    // levels and the counter ends at 1.
    EXPECT_EQ(msg::tintColor(leaf), g_windowTint);
    EXPECT_EQ(g_windowTintAsked, 1);

    Id green = ui::rgba(0, 1, 0);
    // A tint set halfway up ends the climb there: the leaf gets green and the window's red is not
    // reached.
    msg::setTintColor(middle, green);
    EXPECT_EQ(msg::tintColor(leaf), green);
    EXPECT_EQ(msg::tintColor(middle), green);
    msg::setTintColor(middle, nullptr);
    EXPECT_EQ(msg::tintColor(leaf), g_windowTint) << "nil returns to inheriting";
    // This is a different view from the one that first gave the blue, and both must give the same
    // colour.
    EXPECT_EQ(msg::tintColor(rt::make("UIView")), blue) << "one system blue per process";
    // Lets go of the colour before the fixture is torn down; the global would otherwise keep it
    // alive past the end of the test.
    g_windowTint = nullptr;
}

TEST_F(UIKitViewsTest, PlainPropertiesAndTheLayerKeepWhatWasSet) {
    Id v = ui::makeView("UIView", CGRectMake(1, 2, 3, 4));
    EXPECT_EQ(msg::frame(v), CGRectMake(1, 2, 3, 4));
    EXPECT_EQ(msg::backgroundColor(v), nullptr);
    Id white = ui::whiteColor();
    // These values differ from UIKit's usual defaults (tag 0, alpha 1, visible, opaque,
    // interactive), so a setter that did nothing would be noticed.
    msg::setBackgroundColor(v, white);
    msg::setTag(v, 199);
    msg::setAlpha(v, 0.5);
    msg::setHidden(v, true);
    msg::setOpaque(v, false);
    msg::setUserInteractionEnabled(v, false);
    EXPECT_EQ(msg::backgroundColor(v), white);
    EXPECT_EQ(msg::tag(v), 199);
    EXPECT_EQ(msg::alpha(v), 0.5);
    EXPECT_TRUE(msg::isHidden(v));
    EXPECT_FALSE(msg::isOpaque(v));
    EXPECT_FALSE(msg::isUserInteractionEnabled(v));

    Id layer = msg::layer(v);
    ASSERT_TRUE(layer);
    EXPECT_EQ(msg::layer(v), layer) << "one layer per view";
    EXPECT_TRUE(msg::isKindOfClass(layer, objc_getClass("CALayer")));
    // A layer without a colour answers with a colour value marked as not present, so callers test
    // that flag before using the components.
    EXPECT_FALSE(msg::calayer::backgroundColor(layer).present);
    msg::calayer::setBackgroundColor(layer, msg::CGColor(ui::rgba(0.25, 0.5, 0.75, 1)));
    msg::calayer::setBorderColor(layer, msg::CGColor(ui::blackColor()));
    msg::calayer::setCornerRadius(layer, 6);
    msg::calayer::setBorderWidth(layer, 1.5);
    msg::calayer::setMasksToBounds(layer, true);
    // The components run red, green, blue, alpha, so index 2 is the blue value of 0.75.
    EXPECT_DOUBLE_EQ(msg::calayer::backgroundColor(layer).components[2], 0.75);
    EXPECT_TRUE(msg::calayer::borderColor(layer).present);
    EXPECT_EQ(msg::calayer::cornerRadius(layer), 6);
    EXPECT_EQ(msg::calayer::borderWidth(layer), 1.5);
    EXPECT_TRUE(msg::calayer::masksToBounds(layer));
    EXPECT_EQ(msg::backgroundColor(v), white) << "the layer's colour is its own";
}

// --- fonts and labels --------------------------------------------------------------------

TEST_F(UIKitViewsTest, LabelsStartBlackInTheSystemFontAndKeepTextAndAttributedTextTogether) {
    Id label = rt::make("UILabel");  // through init, as apps make them
    EXPECT_EQ(msg::textColor(label), ui::blackColor());
    // The font is there without any setter having been called, so code may read its name and size
    // from a new label.
    Id font = msg::font(label);
    EXPECT_EQ(msg::fontName(font), ns::Str(ui::kSystemFontName));
    EXPECT_EQ(msg::pointSize(font), 17.0);
    EXPECT_FALSE(msg::isOpaque(label));
    EXPECT_EQ(msg::backgroundColor(label), nullptr);

    Id bold = ui::boldSystemFont(20);
    EXPECT_EQ(msg::fontName(bold), ns::Str(ui::kBoldSystemFontName));
    EXPECT_EQ(msg::fontName(msg::fontWithName_size(objc_getClass("UIFont"), "Georgia", 12)), ns::Str("Georgia"));
    // Without a name there is no font at all; the system font is not put in its place.
    EXPECT_EQ(msg::fontWithName_size(objc_getClass("UIFont"), std::nullopt, 12), nullptr);

    // Setting plain text also makes an attributed string with the same characters, so both getters
    // answer.
    msg::setText(label, "Inbox");
    EXPECT_EQ(msg::attributedText(label)->string(), "Inbox");
    ns::AttributedString styled("Sent");
    // The range is a start and a length: 0 and 4 cover the whole of "Sent".
    styled.addAttribute(ns::NSFontAttributeName, bold, {0, 4});
    // The other direction: the plain text follows the attributed string, and the attributes set on
    // it are kept.
    msg::setAttributedText(label, styled);
    EXPECT_EQ(msg::text(label), ns::Str("Sent"));
    EXPECT_EQ(msg::attributedText(label)->objectAttribute(ns::NSFontAttributeName, 0), bold);
    // Clearing the text clears the attributed string too, and the getter then gives no value
    // instead of an empty string.
    msg::setText(label, std::nullopt);
    EXPECT_FALSE(msg::attributedText(label).has_value());

    Id red = ui::rgba(1, 0, 0);
    msg::setTextColor(label, red);
    EXPECT_EQ(msg::textColor(label), red);
    msg::setTextColor(label, nullptr);
    EXPECT_EQ(msg::textColor(label), ui::blackColor()) << "nil restores the default";
    msg::setTextAlignment(label, 1);
    EXPECT_EQ(msg::textAlignment(label), 1);
}

// --- methods the device's subclasses have of their own ------------------------------------

struct OwnRow {
    const char* cls;
    const char* selector;
    // True if the class defines the method itself, false if it only inherits it. For a false row,
    // a replacement on the class has a superclass's implementation as its saved one.
    bool own;
};

TEST_F(UIKitViewsTest, SubclassesHaveTheDevicesOwnImplementations) {
    // Both outcomes are listed on purpose: an own method added by mistake would change which
    // replacement runs just as much as a missing one.
    const OwnRow rows[] = {
        {"UIView", "init", true},
        {"UILabel", "init", true},
        {"UILabel", "layoutSubviews", true},
        {"UISwitch", "tintColor", true},
        {"UISwitch", "setTintColor:", true},
        {"UITextField", "layoutSubviews", true},
        {"UIKeyboard", "initWithFrame:", true},
        {"_UIBackdropView", "layoutSubviews", true},
        {"UINavigationBar", "layoutSubviews", true},
        {"_UINavigationBarBackground", "layoutSubviews", true},
        {"UIToolbar", "setBackgroundColor:", true},
        {"UITabBar", "tintColor", true},
        {"UITabBar", "setTintColor:", true},
        {"UITabBar", "layoutSubviews", true},
        {"UITabBarButton", "init", true},
        {"UISearchBar", "setTintColor:", false},
        {"UISearchBar", "didMoveToSuperview", false},
        {"UIToolbar", "didMoveToSuperview", false},
        {"UISlider", "didMoveToSuperview", false},
        {"UIKBBackdropView", "layoutSubviews", false},
    };
    for (const OwnRow& row : rows) {
        Class cls = objc_getClass(row.cls);
        // The class is dereferenced next, so a missing one must end the test here. ASSERT leaves
        // the whole test, and the later rows are not checked.
        ASSERT_NE(cls, nullptr) << row.cls;
        // ownMethod looks at this class alone and findMethod also looks at its superclasses. For
        // UISearchBar and setTintColor: the first gives null while the second still finds an
        // implementation.
        EXPECT_EQ(cls->ownMethod(sel_registerName(row.selector)) != nullptr, row.own)
            << row.cls << " " << row.selector;
        EXPECT_NE(cls->findMethod(sel_registerName(row.selector)), nullptr) << row.cls << " " << row.selector;
    }
}

// Every method that the recolouring replaces on these classes, and the other
// messages it sends them, must be answered: a replacement of a method the class
// does not answer would leave its saved implementation empty.
TEST_F(UIKitViewsTest, EveryClassAnswersTheMessagesItsReplacementsNeed) {
    // Inherited methods count here: UISearchBar is listed with didMoveToSuperview, which the table
    // above marks as not its own. A selector that is newly replaced or sent belongs in its class's
    // row.
    const std::pair<const char*, std::vector<const char*>> rows[] = {
        {"UIView", {"tintColor", "setTintColor:", "didMoveToSuperview", "backgroundColor", "setBackgroundColor:",
                    "tag", "setTag:", "superview", "layer", "setOpaque:", "layoutSubviews"}},
        {"UINavigationBar", {"setTintColor:", "setBarTintColor:", "layoutSubviews", "setTitleTextAttributes:"}},
        {"_UINavigationBarBackground", {"layoutSubviews"}},
        {"UISearchBar", {"didMoveToSuperview", "setBarTintColor:", "setTintColor:"}},
        {"UISearchBarBackground", {"barTintColor", "setBarTintColor:", "layoutSubviews"}},
        {"UIToolbar", {"setTintColor:", "setBarTintColor:force:", "setBackgroundColor:", "didMoveToSuperview",
                       "setBarTintColor:", "setTranslucent:"}},
        {"UISwitch", {"didMoveToSuperview", "setOnTintColor:", "setTintColor:"}},
        {"UISlider", {"didMoveToSuperview", "setMinimumTrackTintColor:", "setMaximumTrackTintColor:",
                      "minimumValueImage", "setMinimumValueImage:", "setMinimumTrackImage:forState:"}},
        {"UIKeyboard", {"initWithFrame:"}},
        {"UIKBRenderConfig", {"lightKeyboard"}},
        {"UITextInputTraits", {"keyboardAppearance"}},
        {"UIKBBackdropView", {"layoutSubviews", "inputSettings"}},
        {"_UIBackdropView", {"layoutSubviews", "inputSettings", "superview"}},
        {"_UIBackdropViewSettings", {"setUsesColorTintView:", "setColorTint:", "setColorTintAlpha:"}},
        {"UIButton", {"setImage:forState:"}},
        {"UITabBar", {"setTintColor:", "tintColor", "setBarTintColor:", "setBackgroundColor:",
                      "selectedImageTintColor", "layoutSubviews"}},
        {"UITabBarButton", {"init", "initWithImage:selectedImage:label:withInsets:", "_setUnselectedTintColor:"}},
        {"UITextField", {"insertionPointColor", "layoutSubviews", "textColor", "setTextColor:"}},
        {"UITextSelectionView", {"layoutSubviews", "caretView"}},
        {"UICalloutBarButton", {"layoutSubviews"}},
        {"UILabel", {"init", "layoutSubviews", "textColor", "setTextColor:", "setBackgroundColor:", "tag"}},
        {"_UITextFieldRoundedRectBackgroundViewNeue", {"fillColor", "setFillColor:", "strokeColor", "setStrokeColor:"}},
        {"UIApplication", {"setStatusBarStyle:", "statusBarStyle", "setStatusBarStyle:animated:",
                           "setStatusBarStyle:duration:", "setStatusBarStyle:animation:",
                           "setStatusBarStyle:animation:startTime:duration:curve:",
                           "_setStatusBarStyle:animationParameters:", "setStatusBarStyle:animationParameters:"}},
        {"UIStatusBarNewUIStyleAttributes", {"initWithRequest:backgroundColor:foregroundColor:"}},
        {"MPUVignetteBackgroundView", {"layoutSubviews", "setBackgroundColor:"}},
    };
    for (const auto& [name, selectors] : rows) {
        Class cls = objc_getClass(name);
        // The class pointer is used for every selector in the row, so a missing class stops the
        // test. A missing method only records a failure, and one run can list several of them.
        ASSERT_NE(cls, nullptr) << name;
        for (const char* selector : selectors)
            EXPECT_NE(cls->findMethod(sel_registerName(selector)), nullptr) << "-[" << name << " " << selector << "]";
    }
}

// The consequence: replacing UIView's tint methods first and a subclass's after,
// the subclass's SavedImplementation is its own where it has one, else UIView's
// replacement.
Saved<void(id)> savedViewSetTint, savedTabSetTint, savedSwitchSetTint, savedSearchSetTint;
// Filled when the getter is replaced but not called afterwards, since the replacement answers by
// itself.
Saved<Id()> savedViewTint;
// The colour that the UIView replacements force on a view whatever was asked for. It is blue here,
// so that it differs from the orange asked for below.
Id g_ruleTint;
// Counts the passes through UIView's replaced setter, and so tells which classes reach it.
int g_viewSetTintCalls = 0;

TEST_F(UIKitViewsTest, ReplacementsOnSubclassesWithOwnTintMethodsBypassUIViewsReplacements) {
    g_ruleTint = ui::rgba(0, 0, 1);
    g_viewSetTintCalls = 0;
    // Installed before the subclass hooks, and the order matters: a class without a setter of its
    // own saves whatever UIView has at that moment, which must already be this replacement.
    MSHookMessageEx(objc_getClass("UIView"), msg::setTintColor,
                    [](id self, SEL cmd, id) {
                        ++g_viewSetTintCalls;
                        // Drops the colour that was passed in and stores the rule's colour
                        // instead.
                        savedViewSetTint(self, cmd, g_ruleTint);
                    },
                    savedViewSetTint);
    MSHookMessageEx(objc_getClass("UIView"), msg::tintColor, [](id, SEL) { return g_ruleTint; }, savedViewTint);
    // The three subclass replacements only pass their argument on, so a difference in outcome
    // comes from the implementation that each one saved.
    MSHookMessageEx(objc_getClass("UITabBar"), msg::setTintColor,
                    [](id self, SEL cmd, id c) { savedTabSetTint(self, cmd, c); }, savedTabSetTint);
    MSHookMessageEx(objc_getClass("UISwitch"), msg::setTintColor,
                    [](id self, SEL cmd, id c) { savedSwitchSetTint(self, cmd, c); }, savedSwitchSetTint);
    MSHookMessageEx(objc_getClass("UISearchBar"), msg::setTintColor,
                    [](id self, SEL cmd, id c) { savedSearchSetTint(self, cmd, c); }, savedSearchSetTint);

    Id asked = ui::rgba(1, 0.5, 0);
    // Both classes have their own setter and getter. Orange goes in and the same orange comes out,
    // although UIView's getter now answers blue and its setter would have stored blue.
    for (const char* name : {"UITabBar", "UISwitch"}) {
        Id v = rt::make(name);
        msg::setTintColor(v, asked);
        EXPECT_EQ(msg::tintColor(v), asked) << name;
    }
    // Checked before the search bar is touched, so the count covers the tab bar and the switch
    // alone.
    EXPECT_EQ(g_viewSetTintCalls, 0);

    Id search = rt::make("UISearchBar");
    // The send runs the search bar's replacement, whose saved implementation is UIView's
    // replacement. That raises the count to 1 and stores blue, and the inherited getter answers
    // blue as well.
    msg::setTintColor(search, asked);
    EXPECT_EQ(g_viewSetTintCalls, 1) << "the search bar's setter is UIView's";
    EXPECT_EQ(msg::tintColor(search), g_ruleTint);
    // Released before the fixture goes, like the window's tint above.
    g_ruleTint = nullptr;
}

// --- absent objects -------------------------------------------------------------------------

TEST_F(UIKitViewsTest, AbsentObjectsAnswerNothingAndAbsentArgumentsAreHarmless) {
    // An unknown class name gives a null view and no exception, so callers can test the result.
    EXPECT_EQ(ui::makeView("NoSuchView"), nullptr);
    // A message to a null object answers with the empty value of its return type: null, an empty
    // list, a zero rectangle, 0, or a value marked absent.
    EXPECT_EQ(msg::superview(nullptr), nullptr);
    EXPECT_TRUE(msg::subviews(nullptr).empty());
    EXPECT_EQ(msg::frame(nullptr), cg::CGRectZero);
    EXPECT_EQ(msg::tag(nullptr), 0);
    EXPECT_FALSE(msg::titleTextAttributes(nullptr).size());
    EXPECT_FALSE(msg::attributedText(nullptr).has_value());
    EXPECT_FALSE(msg::calayer::backgroundColor(nullptr).present);
    // Setters and tree changes sent to a null receiver do nothing. The view passed in the second
    // call is held only by its temporary and is freed after it.
    msg::setTextColor(nullptr, ui::whiteColor());
    msg::addSubview(nullptr, rt::make("UIView"));

    Id v = rt::make("UIView");
    // A null subview is ignored at both entry points and leaves no empty slot in the list.
    msg::addSubview(v, nullptr);
    msg::insertSubview_atIndex(v, nullptr, 0);
    EXPECT_TRUE(subviewsOf(v).empty());
    // An image view takes its size from its image, so without one it is still made, with a zero
    // frame.
    Id iv = msg::initWithImage(msg::alloc(objc_getClass("UIImageView")), nullptr);
    EXPECT_EQ(msg::image(iv), nullptr);
    EXPECT_EQ(msg::frame(iv), cg::CGRectZero);
    EXPECT_EQ(ivarObject(v, "_titleView"), nullptr) << "a class without the variable gives nothing";
    // A null argument is let through, but an object of the wrong kind is a programming error and
    // throws, as a cycle does.
    EXPECT_THROW(msg::addSubview(v, ui::whiteColor()), ProgrammingError) << "a colour is no view";
}

}  // namespace
