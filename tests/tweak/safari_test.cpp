// Safari with the tweak loaded: the toolbar's own background is hidden on
// every device; only on an iPad are the bar's layers made clear.
#include "platform/apps/safari/safari.h"

#include <gtest/gtest.h>

#include "platform/runtime/nsobject.h"
#include "platform/uikit/drawing/uicolor.h"
#include "platform/uikit/views/device.h"
#include "platform/uikit/views/view.h"
#include "tests/support/tweak_fixtures.h"

using rt::Id;
using rt::id;
using testing_support::TweakTest;

namespace {

// Starts Safari once per device model, gives a toolbar and its background view opaque red layers,
// forces a layout and reads back what the tweak left. Hiding the background is expected for every
// model, while the expected layer colour depends on the flag paired with the model.
class SafariTest : public TweakTest {};

cg::CGColorRef layerColour(id view) { return msg::calayer::backgroundColor(msg::layer(view)); }

TEST_F(SafariTest, BackgroundHiddenEverywhereLayersClearedOnlyOnAnIPad) {
    // Only the exact string "iPad" expects cleared layers: "iPad mini" rules out a prefix match
    // and "ipad" a match that ignores case.
    const std::pair<const char*, bool> models[] = {
        {"iPhone", false}, {"iPad", true}, {"iPad mini", false}, {"ipad", false}};
    for (const auto& [model, cleared] : models) {
        SCOPED_TRACE(model);
        ASSERT_TRUE(ui::setDeviceModel(device(), model));
        launch(std::string(safari::kSafariBundleIdentifier));
        Id toolbar = ui::makeView("BrowserToolbar", cg::CGRectMake(0, 0, 320, 44));
        Id barBackground;
        for (const Id& sub : msg::subviews(toolbar))
            if (msg::isKindOfClass(sub, rt::objc_getClass("_UIToolbarBackground"))) barBackground = sub;
        ASSERT_TRUE(barBackground);
        // Opaque red has 1 in both components checked below, so a cleared layer (0 and 0) cannot
        // be mistaken for an untouched one.
        Id red = ui::rgba(1, 0, 0);
        msg::calayer::setBackgroundColor(msg::layer(toolbar), msg::CGColor(red));
        msg::calayer::setBackgroundColor(msg::layer(barBackground), msg::CGColor(red));
        // Marks the layout as due, since layoutIfNeeded does nothing for a view with no layout
        // pending.
        msg::setNeedsLayout(toolbar);
        msg::layoutIfNeeded(toolbar);

        EXPECT_TRUE(msg::isHidden(rt::ivarObject(toolbar, "_backgroundView")));
        for (id v : {toolbar.get(), barBackground.get()}) {
            cg::CGColorRef c = layerColour(v);
            ASSERT_TRUE(c.present);
            EXPECT_EQ(c.components[0], cleared ? 0.0 : 1.0);
            EXPECT_EQ(c.components[3], cleared ? 0.0 : 1.0);
        }
    }
}

}  // namespace
