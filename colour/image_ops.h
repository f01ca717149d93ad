// The tweak's image colour operations, defined on UIImage as averageColor and
// colorWithColor:. The image is the receiver and comes first; a null receiver
// answers nil, as a message to nil does. Both draw through Core Graphics and
// UIKit image contexts and leave the image unchanged.
#pragma once

#include "platform/runtime/runtime.h"

namespace colour {

// The image scaled down into one pixel (premultiplied, RGBA bytes), made into
// a UIColor. With alpha A > 0 the premultiplied bytes are multiplied by the
// alpha once more (x / 255 * A / 255), so an opaque image gives its mean
// colour and a translucent one a darker colour with alpha A / 255. With A = 0
// the bytes divided by 255 and alpha 0. An image without a bitmap gives black
// with alpha 0.
rt::Id averageColor(rt::id image);

// A new image of the receiver's size and scale in which every pixel keeps its
// alpha and takes the colour's RGB: the shape filled with the colour (a
// translucent colour shows translucent). Rendering mode, insets and the other
// properties are not carried over. A nil colour or an image without a bitmap
// gives a fully transparent image; an image of zero width or height gives nil.
rt::Id colorWithColor(rt::id image, rt::id colour);

}  // namespace colour
