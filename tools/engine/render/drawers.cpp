// The drawer table: every area's rows, the platform's areas first, then the
// apps'. No class has two rows for one layer (the drawer tests hold that), so
// the order only groups the rows for the reader.
#include "tools/engine/render/drawers.h"

namespace render {

const std::vector<DrawerRow>& drawerTable() {
    static const std::vector<DrawerRow> rows = [] {
        std::vector<DrawerRow> all;
        for (auto area : {viewDrawers, barDrawers, tableDrawers, modalDrawers, prefsDrawers, springBoardDrawers,
                          appStoreDrawers, instagramDrawers, mailDrawers, messagesDrawers, musicDrawers, phoneDrawers,
                          telegramDrawers, twitterDrawers})
            for (const DrawerRow& row : area()) all.push_back(row);
        return all;
    }();
    return rows;
}

}  // namespace render
