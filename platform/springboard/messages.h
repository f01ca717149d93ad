// The messages of SpringBoard's surfaces.
#pragma once

#include "platform/foundation/strings.h"
#include "platform/runtime/runtime.h"
#include "platform/uikit/drawing/geometry.h"

namespace msg {
// Each constant pairs a selector string with a C++ signature. The same constant is used to send
// the message and to add the method to a class, so the arguments and result agree on both sides.
inline const rt::Message<rt::Id()> highlightColor{"highlightColor"};
inline const rt::Message<void()> _loadContainerView{"_loadContainerView"};
inline const rt::Message<rt::Id()> containerView{"containerView"};
// Colour and phase are set by one message but read back by two, wallpaperColor and wallpaperPhase.
inline const rt::Message<void(cg::CGColorRef, double)> setWallpaperColor_phase{"setWallpaperColor:phase:"};
inline const rt::Message<cg::CGColorRef()> wallpaperColor{"wallpaperColor"};
inline const rt::Message<double()> wallpaperPhase{"wallpaperPhase"};
inline const rt::Message<void(float)> setProgress{"setProgress:"};
inline const rt::Message<float()> progress{"progress"};
inline const rt::Message<void(rt::id)> setIconImage{"setIconImage:"};
inline const rt::Message<rt::Id()> iconImage{"iconImage"};
inline const rt::Message<void(ns::Str)> setDisplayName{"setDisplayName:"};
inline const rt::Message<ns::Str()> displayName{"displayName"};
inline const rt::Message<void(ns::Str)> setGlyph{"setGlyph:"};
inline const rt::Message<ns::Str()> glyph{"glyph"};
}  // namespace msg
