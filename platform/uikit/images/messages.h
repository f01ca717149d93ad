// The messages of UIImage.
#pragma once

#include "platform/foundation/strings.h"
#include "platform/runtime/runtime.h"
#include "platform/uikit/drawing/geometry.h"

namespace msg {
using rt::Id;
using rt::id;
using rt::Message;

inline const Message<cg::CGSize()> size{"size"};
// For a decoded image, size is the bitmap's pixels divided by this: 200 pixels at scale 2 make 100
// points.
inline const Message<double()> scale{"scale"};
inline const Message<cg::CGImageRef()> CGImage{"CGImage"};
inline const Message<cg::UIEdgeInsets()> capInsets{"capInsets"};
inline const Message<cg::UIEdgeInsets()> alignmentRectInsets{"alignmentRectInsets"};
inline const Message<long()> renderingMode{"renderingMode"};
// This message and the two after it answer a new image that shares the receiver's bitmap and
// differs in one property; the receiver stays as it was.
inline const Message<Id(cg::UIEdgeInsets)> resizableImageWithCapInsets{"resizableImageWithCapInsets:"};
inline const Message<Id(cg::UIEdgeInsets)> imageWithAlignmentRectInsets{"imageWithAlignmentRectInsets:"};
inline const Message<Id(long)> imageWithRenderingMode{"imageWithRenderingMode:"};

}  // namespace msg
