// The UIKit stand-in classes of every UI process, registered after UIColor and
// UIImage, superclasses before subclasses.
#include "platform/host/process.h"
#include "platform/uikit/application.h"
#include "platform/uikit/bars.h"
#include "platform/uikit/controls.h"
#include "platform/uikit/keyboard.h"
#include "platform/uikit/label.h"
#include "platform/uikit/media.h"
#include "platform/uikit/text.h"
#include "platform/uikit/view.h"

namespace ui {
namespace {

void registerUIKit(rt::Runtime& rt) {
    registerViewClasses(rt);
    registerLabelClasses(rt);
    registerControlClasses(rt);
    registerKeyboardClasses(rt);
    registerTextClasses(rt);
    registerBarClasses(rt);
    registerApplicationClasses(rt);
    registerMediaClasses(rt);
}

const platform::ClassPackRegistration kUIKitPack{
    platform::ClassPack{"UIKit", 10, [](const platform::ProcessConfig& config) { return config.uikit; }, registerUIKit}};

}  // namespace
}  // namespace ui
