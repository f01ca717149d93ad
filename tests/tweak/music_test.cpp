// Music with the tweak loaded: the now-playing controls view, the volume
// slider's track colours (its getters answering the other way round from what
// init hands its setters), the position slider's labels and thumb, and the
// MediaPlayer buttons.
#include "platform/apps/music/music.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/runtime/class_builder.h"
#include "platform/runtime/nsobject.h"
#include "platform/uikit/controls/controls.h"
#include "platform/uikit/drawing/uicolor.h"
#include "platform/uikit/text/label.h"
#include "platform/uikit/views/view.h"
#include "platform/uikit/views/view_controller.h"
#include "tests/support/colours.h"
#include "tests/support/tweak_fixtures.h"
#include "tweak/core/state.h"

using rt::Id;
using rt::id;
using testing_support::lightened;
using testing_support::sameColour;
using testing_support::shapeFilledWith;
using testing_support::TweakTest;

namespace {

class MusicTest : public TweakTest {
protected:
    MusicTest() { launch(std::string(music::kMusicBundleIdentifier)); }
    const tintara::Palette& palette() { return st().palette; }
    // The light secondary colour: secondary lightened by 20.
    Id lightSecondary() { return lightened(palette().secondary, 20); }
};

// What the volume slider's init hands its track setters, recorded by a
// subclass whose own setters take the place of the platform's.
std::vector<Id> g_minimumSet, g_maximumSet;

TEST_F(MusicTest, VolumeSliderGettersAnswerInReverseOfWhatInitSets) {
    g_minimumSet.clear();
    g_maximumSet.clear();
    rt::ClassBuilder(rt::currentRuntime(), "RecordingVolumeSlider", "MusicNowPlayingVolumeSlider")
        .method(msg::setMinimumTrackTintColor, [](id, rt::SEL, id c) { g_minimumSet.emplace_back(c); })
        .method(msg::setMaximumTrackTintColor, [](id, rt::SEL, id c) { g_maximumSet.emplace_back(c); });
    Id recorded = rt::make("RecordingVolumeSlider");
    ASSERT_TRUE(recorded);
    ASSERT_EQ(g_minimumSet.size(), 1u);
    ASSERT_EQ(g_maximumSet.size(), 1u);
    EXPECT_TRUE(sameColour(g_minimumSet[0], lightSecondary()));
    EXPECT_TRUE(sameColour(g_maximumSet[0], palette().secondary));

    Id slider = rt::make("MusicNowPlayingVolumeSlider");
    msg::setMinimumTrackTintColor(slider, ui::blackColor());
    msg::setMaximumTrackTintColor(slider, nullptr);
    EXPECT_TRUE(sameColour(msg::minimumTrackTintColor(slider), palette().secondary));
    EXPECT_TRUE(sameColour(msg::maximumTrackTintColor(slider), lightSecondary()));
    // Made anew at each call, never kept.
    EXPECT_NE(msg::maximumTrackTintColor(slider).get(), msg::maximumTrackTintColor(slider).get());
    // An ordinary slider keeps the platform's getters.
    Id plain = rt::make("UISlider");
    EXPECT_FALSE(sameColour(msg::maximumTrackTintColor(plain), lightSecondary()));
}

TEST_F(MusicTest, NowPlayingControlsViewTakesThePrimaryColour) {
    Id player = rt::make("MusicNowPlayingViewController");
    msg::view(player);
    Id controls = rt::ivarObject(player, "_playbackControlsView");
    ASSERT_TRUE(controls);
    EXPECT_EQ(rt::as<ui::UIViewStorage>(controls).backgroundColor.get(), palette().primary.get());
}

TEST_F(MusicTest, DetailSliderLabelsAndThumb) {
    Id slider = ui::makeView("MPDetailSlider", cg::CGRectMake(0, 0, 280, 34));
    // Exempt from the label rules, so that only the slider's own rule colours them.
    std::vector<Id> labels = {rt::ivarObject(slider, "_currentTimeLabel"),
                              rt::ivarObject(slider, "_currentTimeInverseLabel")};
    for (const Id& l : labels) {
        ASSERT_TRUE(l);
        msg::setTag(l, tintara::kExemptTag);
        msg::setTextColor(l, ui::grayColor());
    }
    msg::layoutIfNeeded(slider);
    for (const Id& l : labels) EXPECT_EQ(rt::as<ui::UILabelStorage>(l).textColor.get(), palette().text.get());

    EXPECT_TRUE(shapeFilledWith(msg::currentThumbImage(slider), palette().secondary));
    msg::setThumbImage_forState(slider, nullptr, ui::UIControlStateNormal);
    EXPECT_FALSE(msg::currentThumbImage(slider)) << "no image to tint: nil";
}

TEST_F(MusicTest, MediaPlayerButtonsTakeTheSecondaryColour) {
    Id button = ui::makeView("MPButton", cg::CGRectMake(0, 0, 70, 30));
    Id title = msg::titleLabel(button);
    msg::setTag(title, tintara::kExemptTag);
    msg::layoutIfNeeded(button);
    EXPECT_EQ(rt::as<ui::UIViewStorage>(button).tintColor.get(), palette().secondary.get());
    EXPECT_EQ(rt::as<ui::UILabelStorage>(title).textColor.get(), palette().secondary.get());
}

}  // namespace
