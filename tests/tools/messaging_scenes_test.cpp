// The messaging apps' built-in scenes: `preview --app` picks each app's own,
// and run with the tweak they report the app's colours from the Palette where
// without it they report the app's.
#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/host/process.h"
#include "platform/uikit/drawing/uicolor.h"
#include "tests/support/tweak_fixtures.h"
#include "tools/engine/scene.h"
#include "tweak/core/state.h"

using nlohmann::json;

namespace {

class MessagingScenesTest : public testing_support::TweakTest {
protected:
    // The report of the app's own scene, run with or without the tweak, and the
    // Palette's text colour as the report writes colours.
    json run(const std::string& app, bool inject, json* text = nullptr) {
        scene::Scene s = scene::builtinSceneForApp(app);
        platform::Process& p = device().launch(s.app, inject);
        platform::Process::Scope scope(p);
        json report = scene::runScene(s, p).report;
        if (text) {
            double c[4] = {0, 0, 0, 0};
            msg::getRed_green_blue_alpha(tintara::state().palette.text, &c[0], &c[1], &c[2], &c[3]);
            *text = json::array();
            for (double v : c) text->push_back(std::round(v * 10000) / 10000);
        }
        return report;
    }
};

TEST_F(MessagingScenesTest, EachAppHasItsOwnScene) {
    const std::pair<const char*, const char*> apps[] = {
        {"net.whatsapp.WhatsApp", "WhatsApp"},
        {"ph.telegra.Telegraph", "Telegram"},
        {"org.telegram.TelegramHD", "Telegram group info"},
        {"com.apple.MobileSMS", "Messages"},
    };
    for (const auto& [app, title] : apps) EXPECT_EQ(scene::builtinSceneForApp(std::string(app)).name, title) << app;
}

TEST_F(MessagingScenesTest, ScenesReportThePaletteWithTheTweakAndTheAppsColoursWithout) {
    const struct {
        const char* app;
        const char* entry;
    } cases[] = {
        {"net.whatsapp.WhatsApp", "theme tint"},
        {"ph.telegra.Telegraph", "dialog text colour"},
        {"com.apple.MobileSMS", "entry text colour"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.app);
        json text;
        const json with = run(c.app, true, &text);
        const json without = run(c.app, false);
        EXPECT_EQ(with.at(c.entry), text);
        EXPECT_NE(without.at(c.entry), text);
    }
    const json sms = run("com.apple.MobileSMS", true), plain = run("com.apple.MobileSMS", false);
    EXPECT_EQ(sms.at("sent balloon gradient"), false);
    EXPECT_EQ(plain.at("sent balloon gradient"), true);
    EXPECT_EQ(sms.at("sent balloon opaque mask"), false);
    EXPECT_EQ(plain.at("sent balloon opaque mask"), true);
    EXPECT_EQ(sms.at("balloon cell background"), json::parse("[0.0, 0.0, 0.0, 0.0]"));
}

}  // namespace
