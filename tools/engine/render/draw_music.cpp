// Drawers of the Music app's now-playing screen: the MediaPlayer buttons show
// their image view and title label as they are.
#include "tools/engine/render/app_parts.h"
#include "tools/engine/render/drawers.h"

namespace render {

namespace {

}  // namespace

std::vector<DrawerRow> musicDrawers() {
    return {
        {"MPButton", &apps::drawButtonFromParts},
    };
}

}  // namespace render
