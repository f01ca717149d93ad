// The App Store with the tweak loaded: the product page's header labels, item
// cells and text box ignore the colours the app gives them, and the text box's
// colour scheme (made when it has none) takes the Palette before it draws.
#include "tweak/apps/app_store.h"

#include <gtest/gtest.h>

#include "platform/apps/app_store/store_kit_ui.h"
#include "platform/host/process.h"
#include "platform/runtime/class_builder.h"
#include "platform/runtime/nsobject.h"
#include "platform/uikit/drawing/cgcontext.h"
#include "platform/uikit/drawing/string_drawing.h"
#include "platform/uikit/drawing/uicolor.h"
#include "platform/uikit/tables/tables.h"
#include "platform/uikit/text/label.h"
#include "platform/uikit/views/view.h"
#include "tests/support/colours.h"
#include "tests/support/tweak_fixtures.h"
#include "tweak/core/state.h"

using rt::Id;
using rt::id;
using testing_support::sameColour;
using testing_support::TweakTest;

namespace {

// A store process without StoreKit UI's colour-scheme class: its text box
// records the scheme it is given and whether it drew.
constexpr const char* kWithoutSchemeClass = "com.example.store-without-schemes";
int g_draws = 0;
Id g_schemeGiven;
bool g_schemeSetBeforeDraw = false;
platform::ClassPack textBoxOnly() {
    return {"Test text box without schemes", {}, [](rt::Runtime& rt) {
                rt::ClassBuilder(rt, "SKUITextBoxView", "UIView")
                    .ivar("_colorScheme")
                    .method(msg::setColorScheme,
                            [](id, rt::SEL, id s) {
                                g_schemeGiven = s;
                                g_schemeSetBeforeDraw = g_draws == 0;
                            })
                    .method(msg::drawRect, [](id, rt::SEL, cg::CGRect) { ++g_draws; });
            }};
}

class AppStoreTest : public TweakTest {
protected:
    void SetUp() override { launch(std::string(store::kAppStoreBundleIdentifier)); }
    const tintara::Palette& palette() { return st().palette; }
};

TEST_F(AppStoreTest, HeaderLabelCellAndTextBoxIgnoreTheColoursGiven) {
    Id label = ui::makeView("SKUIProductPageHeaderLabel");
    Id cell =
        msg::initWithStyle_reuseIdentifier(msg::alloc(rt::objc_getClass("SKUIItemTableViewCell")), 0, ns::Str("Item"));
    Id box = ui::makeView("SKUITextBoxView");
    // Exempt from the view and label rules, so that only the store's own rules act.
    for (id v : {label.get(), cell.get(), box.get()}) msg::setTag(v, tintara::kExemptTag);
    for (Id given : {Id(ui::rgba(1, 0, 0)), Id()}) {
        msg::setTextColor(label, given);
        msg::setBackgroundColor(cell, given);
        msg::setBackgroundColor(box, given);
        EXPECT_EQ(rt::as<ui::UILabelStorage>(label).textColor.get(), palette().text.get());
        EXPECT_EQ(rt::as<ui::UIViewStorage>(cell).backgroundColor.get(), palette().primary.get());
        EXPECT_EQ(rt::as<ui::UIViewStorage>(box).backgroundColor.get(), palette().primary.get());
    }
}

// The box's drawRect: fills with its scheme's background, so the picture shows
// that the scheme was coloured and set before the box drew.
Id drawn(id box, cg::CGRect rect) {
    cg::UIGraphicsBeginImageContextWithOptions(rect.size, false, 1);
    msg::drawRect(box, rect);
    Id picture = cg::UIGraphicsGetImageFromCurrentImageContext();
    cg::UIGraphicsEndImageContext();
    return picture;
}

TEST_F(AppStoreTest, TextBoxWithoutSchemeGetsANewOneInThePalettesColours) {
    Id box = ui::makeView("SKUITextBoxView", cg::CGRectMake(0, 0, 20, 10));
    ASSERT_FALSE(msg::colorScheme(box));
    Id picture = drawn(box, cg::CGRectMake(0, 0, 20, 10));
    Id scheme = msg::colorScheme(box);
    ASSERT_TRUE(scheme);
    EXPECT_EQ(rt::NSStringFromClass(rt::object_getClass(scheme)), tintara::kColorSchemeClassName);
    EXPECT_EQ(msg::backgroundColor(scheme).get(), palette().primary.get());
    EXPECT_EQ(msg::primaryTextColor(scheme).get(), palette().text.get());
    EXPECT_EQ(msg::secondaryTextColor(scheme).get(), palette().text.get());
    EXPECT_TRUE(testing_support::shapeFilledWith(picture, palette().primary));

    // A scheme the box has is kept and recoloured.
    Id own = rt::make("SKUIColorScheme");
    msg::setBackgroundColor(own, ui::whiteColor());
    msg::setColorScheme(box, own);
    drawn(box, cg::CGRectMake(0, 0, 20, 10));
    EXPECT_EQ(msg::colorScheme(box).get(), own.get());
    EXPECT_EQ(msg::backgroundColor(own).get(), palette().primary.get());
}

TEST_F(AppStoreTest, WithoutTheSchemeClassTheBoxGetsNilAndStillDraws) {
    enter(device().launch(platform::ProcessConfig{std::string(kWithoutSchemeClass), true, {textBoxOnly()}}));
    ASSERT_TRUE(st().groups.at(static_cast<std::size_t>(tintara::Group::AppStore)).installed);
    g_draws = 0;
    g_schemeGiven = ui::whiteColor();
    Id box = ui::makeView("SKUITextBoxView");
    msg::drawRect(box, cg::CGRectMake(0, 0, 10, 10));
    EXPECT_FALSE(g_schemeGiven);
    EXPECT_TRUE(g_schemeSetBeforeDraw);
    EXPECT_EQ(g_draws, 1);
    g_schemeGiven = nullptr;
}

}  // namespace
