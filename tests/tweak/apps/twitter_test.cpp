// Twitter's colour methods answer the Palette (the separator a shade of the
// primary colour that depends on its lightness) only in Twitter, where the app
// adds them to UIColor; Tweetbot's settings cells stay primary.
#include "platform/apps/twitter/twitter.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/apps/tweetbot/tweetbot.h"
#include "platform/runtime/nsobject.h"
#include "platform/uikit/drawing/uicolor.h"
#include "platform/uikit/tables/tables.h"
#include "tests/support/tweak_fixtures.h"
#include "tests/support/colours.h"

using testing_support::hex;
using testing_support::sameColour;
using testing_support::shifted;
using rt::Id;

namespace {

namespace tw = msg::twitter;

rt::Class uiColor() { return ui::UIColorClass(); }

using testing_support::TweakTest;

TEST_F(TweakTest, TwitterColourMethodsAnswerThePalette) {
    launch(std::string(twitter::kBundleIdentifier));
    enum Want { Secondary, Text };
    const std::pair<const rt::Message<Id()>*, Want> cases[] = {
        {&tw::twitterColorTextLink, Secondary},
        {&tw::twitterColorTextUsername, Secondary},
        {&tw::twitterColorTextTimestamp, Secondary},
        {&tw::twitterColorTextSocial, Secondary},
        {&tw::twitterColorTextLinkSubtle, Secondary},
        {&tw::twitterColorActivityTitle, Secondary},
        {&tw::twitterColorChangeTrendsLocationText, Secondary},
        {&tw::twitterColorTextDetails, Text},
        {&tw::twitterColorConversationLine, Text},
        {&tw::twitterColorTextDarkBackground, Text},
        {&tw::twitterColorDMInboxMessageTextRead, Text},
        {&tw::twitterColorText, Text},
    };
    for (const auto& [message, want] : cases) {
        SCOPED_TRACE(message->name());
        EXPECT_EQ((*message)(uiColor()).get(), (want == Secondary ? st().palette.secondary : st().palette.text).get());
    }
}

TEST_F(TweakTest, TwitterSeparatorLightensADarkPrimaryAndDarkensALightOne) {
    const std::pair<const char*, bool> cases[] = {{"#1a2b3c", true}, {"#d0e4f0", false}};
    for (const auto& [primary, lighter] : cases) {
        SCOPED_TRACE(primary);
        writeSettings({{"primary", std::string(primary)}});
        launch(std::string(twitter::kBundleIdentifier));
        Id separator = tw::tfn_cellSeparatorColor(uiColor());
        EXPECT_TRUE(sameColour(separator, shifted(st().palette.primary, lighter ? 40 : 10, lighter)));
        // Made anew at every call.
        EXPECT_NE(tw::tfn_cellSeparatorColor(uiColor()).get(), separator.get());
    }
}

TEST_F(TweakTest, TwitterColourMethodsExistOnlyInTwitterAndKeepTheirColoursWithoutTheTweak) {
    platform::Process& bare = device().launch(std::string(twitter::kBundleIdentifier), /*inject=*/false);
    enter(bare);
    EXPECT_TRUE(sameColour(tw::twitterColorTextLink(uiColor()), hex(0x0084b4)));
    EXPECT_TRUE(sameColour(twitter::appColour(uiColor(), "twitterColorText"), hex(0x292f33)));

    launch(std::string("com.example.notes"));
    EXPECT_EQ(uiColor()->metaclass()->findMethod(tw::twitterColorText.sel()), nullptr);
    EXPECT_FALSE(twitter::appColour(uiColor(), "twitterColorText"));
}

TEST_F(TweakTest, TweetbotSettingsCellsStayPrimaryAfterTheAppsOwnLayout) {
    launch(std::string(tweetbot::kBundleIdentifier));
    Id cell = msg::initWithStyle_reuseIdentifier(msg::alloc(rt::objc_getClass("PTHStaticSectionCell")),
                                                 ui::UITableViewCellStyleValue1, std::string("Static"));
    msg::layoutIfNeeded(cell);
    // The app paints its theme colour in its layout pass; the primary colour comes after.
    EXPECT_TRUE(sameColour(rt::as<ui::UIViewStorage>(cell).backgroundColor, st().palette.primary));
    rt::as<ui::UIViewStorage>(cell).backgroundColor = hex(0xf4f5f7);
    EXPECT_EQ(msg::backgroundColor(cell).get(), st().palette.primary.get());
}

}  // namespace
