// Drawers of the Music app's now-playing screen: the MediaPlayer buttons show
// their image view and title label as they are.
#include "tools/engine/render/app_parts.h"

namespace render {

namespace {

const DrawerRegistration kMPButton{"MPButton", &apps::drawButtonFromParts};

}  // namespace

}  // namespace render
