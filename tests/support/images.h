// Test images: bitmaps painted pixel by pixel, and reading pixels back.
#pragma once

#include <array>
#include <cstdint>
#include <functional>

#include "platform/runtime/runtime.h"
#include "platform/uikit/images/uiimage.h"

namespace testing_support {

// Straight (not premultiplied) RGBA bytes.
using RGBA = std::array<std::uint8_t, 4>;

// A bitmap of w x h pixels whose pixel (x, y), top row first, is pixel(x, y).
cg::CGImageRef makeBitmap(int w, int h, const std::function<RGBA(int x, int y)>& pixel);
// A UIImage of the current process over such a bitmap, of w / scale by h / scale points.
rt::Id makeTestImage(int w, int h, const std::function<RGBA(int x, int y)>& pixel, double scale = 1.0);

// The image's pixel as straight RGBA bytes.
RGBA pixelOf(rt::id image, int x, int y);

}  // namespace testing_support
