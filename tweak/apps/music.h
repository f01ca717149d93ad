// Music: the now-playing screen's controls view, volume slider, position
// slider and MediaPlayer buttons take the Palette.
#pragma once

#include "platform/runtime/runtime.h"
#include "tweak/core/hooks.h"

namespace tintara {

// MusicNowPlayingViewController
extern Replacement<void()> MusicNowPlayingViewController_viewDidLoad;
// MusicNowPlayingVolumeSlider
extern Replacement<rt::Id()> MusicNowPlayingVolumeSlider_init;
extern Replacement<rt::Id()> MusicNowPlayingVolumeSlider_maximumTrackTintColor;
extern Replacement<rt::Id()> MusicNowPlayingVolumeSlider_minimumTrackTintColor;
// MPDetailSlider
extern Replacement<void()> MPDetailSlider_layoutSubviews;
extern Replacement<rt::Id()> MPDetailSlider_currentThumbImage;
// MPButton
extern Replacement<void()> MPButton_layoutSubviews;

}  // namespace tintara
