#include "platform/apps/tweetbot/tweetbot.h"

#include "platform/host/process.h"
#include "platform/runtime/class_builder.h"
#include "platform/uikit/drawing/uicolor.h"
#include "platform/uikit/tables/tables.h"

namespace tweetbot {

namespace {

using rt::id;
using rt::Id;
using rt::SEL;

// PTHStaticSectionCell: a settings cell. Each layout pass paints it in the
// theme's cell colour, by a send, as the app does.
void cellLayoutSubviews(id self, SEL) {
    ui::callSuper(self, "PTHStaticSectionCell", msg::layoutSubviews);
    msg::setBackgroundColor(self, ui::rgba(0xf4 / 255.0, 0xf5 / 255.0, 0xf7 / 255.0));
}

void registerTweetbot(rt::Runtime& rt) {
    rt::ClassBuilder(rt, "PTHStaticSectionCell", "UITableViewCell")
        .method(msg::layoutSubviews, cellLayoutSubviews)
        // Its own getter, passing the question on to the cell's.
        .method(msg::backgroundColor,
                [](id self, SEL) { return ui::callSuper(self, "PTHStaticSectionCell", msg::backgroundColor); });
}

}  // namespace

platform::ClassPack classPack() {
    return {"Tweetbot",
            [](const platform::ProcessConfig& c) { return c.uikit && c.bundleIdentifier == kBundleIdentifier; },
            registerTweetbot};
}

}  // namespace tweetbot
