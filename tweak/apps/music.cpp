#include "tweak/apps/music.h"

#include "colour/colour_math.h"
#include "colour/image_ops.h"
#include "platform/uikit/controls/messages.h"
#include "platform/uikit/text/messages.h"
#include "platform/uikit/views/messages.h"
#include "tweak/core/state.h"

namespace tintara {

namespace {

using rt::id;
using rt::Id;
using rt::SEL;

// The volume slider's lighter track colour, made anew at each call.
Id lightSecondary(id obj) { return colour::lighten(palette(obj).secondary, 20); }

void nowPlayingViewDidLoad(id self, SEL cmd) {
    MusicNowPlayingViewController_viewDidLoad.saved(self, cmd);
    // The controls view is reached through its instance variable after loading, when the app has
    // had the chance to create it.
    msg::setBackgroundColor(rt::ivarObject(self, "_playbackControlsView"), palette(self).primary);
}

Id volumeSliderInit(id self, SEL cmd) {
    Id slider = MusicNowPlayingVolumeSlider_init.saved(self, cmd);
    // A failed init is passed on as nil before any colour is looked up. The Palette is then taken
    // for the returned object, which need not be self.
    if (!slider) return slider;
    msg::setMinimumTrackTintColor(slider, lightSecondary(slider));
    msg::setMaximumTrackTintColor(slider, palette(slider).secondary);
    return slider;
}

// The getters answer the other way round from what init hands the setters.
Id volumeSliderMaximumTrackTintColor(id self, SEL) { return lightSecondary(self); }
// Neither getter calls the saved one. After init the minimum track was given the lighter colour,
// yet this answers plain secondary, so reading a colour back does not tell what was set.
Id volumeSliderMinimumTrackTintColor(id self, SEL) { return palette(self).secondary; }

void detailSliderLayoutSubviews(id self, SEL cmd) {
    MPDetailSlider_layoutSubviews.saved(self, cmd);
    const Palette& p = palette(self);
    // Both labels get the same colour, as either can be the one on show.
    msg::setTextColor(rt::ivarObject(self, "_currentTimeLabel"), p.text);
    msg::setTextColor(rt::ivarObject(self, "_currentTimeInverseLabel"), p.text);
}

Id detailSliderCurrentThumbImage(id self, SEL cmd) {
    Id image = MPDetailSlider_currentThumbImage.saved(self, cmd);
    // The recoloured image is only returned, not stored in the slider, so every request starts
    // from what the app supplies.
    return colour::colorWithColor(image, palette(self).secondary);
}

void buttonLayoutSubviews(id self, SEL cmd) {
    MPButton_layoutSubviews.saved(self, cmd);
    const Palette& p = palette(self);
    // The tint and the title's colour are separate properties, so both are set, after the app's
    // layout.
    msg::setTintColor(self, p.secondary);
    msg::setTextColor(msg::titleLabel(self), p.secondary);
}

}  // namespace

Replacement<void()> MusicNowPlayingViewController_viewDidLoad{nowPlayingViewDidLoad};
Replacement<rt::Id()> MusicNowPlayingVolumeSlider_init{volumeSliderInit};
Replacement<rt::Id()> MusicNowPlayingVolumeSlider_maximumTrackTintColor{volumeSliderMaximumTrackTintColor};
Replacement<rt::Id()> MusicNowPlayingVolumeSlider_minimumTrackTintColor{volumeSliderMinimumTrackTintColor};
Replacement<void()> MPDetailSlider_layoutSubviews{detailSliderLayoutSubviews};
Replacement<rt::Id()> MPDetailSlider_currentThumbImage{detailSliderCurrentThumbImage};
Replacement<void()> MPButton_layoutSubviews{buttonLayoutSubviews};

}  // namespace tintara
