// The Music app's now-playing screen and the MediaPlayer framework's controls
// it is built from.
//
// MediaPlayer (loaded by the apps that play media: Music and Videos):
//  - MPButton: a UIButton of the player's controls.
//  - MPDetailSlider: the playback position slider; a UISlider whose value is
//    the position in seconds, with a thin thumb image and two time labels under
//    its track, "_currentTimeLabel" (the time played) and
//    "_currentTimeInverseLabel" (the time left), written at each layout.
// Music ("com.apple.Music"):
//  - MusicNowPlayingVolumeSlider: the volume slider, made with init.
//  - MusicNowPlayingViewController: builds the screen in viewDidLoad: artwork,
//    detail slider, title and artist, and the playback controls view
//    ("_playbackControlsView") holding the MPButtons and the volume slider.
#pragma once

#include "platform/apps/music/messages.h"
#include "platform/foundation/strings.h"
#include "platform/host/process.h"
#include "platform/runtime/runtime.h"
#include "platform/uikit/controls/controls.h"

namespace music {

inline constexpr const char* kMusicBundleIdentifier = "com.apple.Music";
inline constexpr const char* kVideosBundleIdentifier = "com.apple.videos";
inline constexpr const char* kMediaPlayerFramework = "com.apple.MediaPlayer";

struct MPDetailSliderStorage : ui::UISliderStorage {
    double duration = 0;  // seconds
};

// "m:ss" of a number of seconds (negative and non-finite read as 0).
std::string formatTime(double seconds);

// The pack of the MediaPlayer framework's classes, listed in platform/app_packs.cpp.
platform::ClassPack mediaPlayerClassPack();
// The pack of these classes, listed in platform/app_packs.cpp.
platform::ClassPack classPack();

}  // namespace music
