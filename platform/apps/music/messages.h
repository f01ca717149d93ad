// The messages of the Music app.
#pragma once

#include "platform/foundation/strings.h"
#include "platform/runtime/runtime.h"
#include "platform/uikit/drawing/geometry.h"

namespace msg {
// MPDetailSlider
inline const rt::Message<double()> duration{"duration"};
inline const rt::Message<void(double)> setDuration{"setDuration:"};
// MusicNowPlayingViewController: the parts of its screen.
inline const rt::Message<rt::Id()> artistLabel{"artistLabel"};
inline const rt::Message<rt::Id()> detailSlider{"detailSlider"};
inline const rt::Message<rt::Id()> volumeSlider{"volumeSlider"};
inline const rt::Message<rt::Id()> artworkView{"artworkView"};
}  // namespace msg
