// The drawer rows of each area, answered by the area's own file.
#pragma once

#include <vector>

#include "tools/engine/render/renderer.h"

namespace render {

std::vector<DrawerRow> viewDrawers();         // draw_views.cpp: views, controls, text fields, keyboard
std::vector<DrawerRow> barDrawers();          // draw_bars.cpp: navigation, search, tool and tab bars
std::vector<DrawerRow> tableDrawers();        // draw_tables.cpp: tables, cells, index, pickers
std::vector<DrawerRow> modalDrawers();        // draw_modal.cpp: alerts
std::vector<DrawerRow> prefsDrawers();        // draw_prefs.cpp: the Settings app's pane
std::vector<DrawerRow> springBoardDrawers();  // draw_springboard.cpp
std::vector<DrawerRow> appStoreDrawers();     // draw_app_store.cpp
std::vector<DrawerRow> instagramDrawers();    // draw_instagram.cpp
std::vector<DrawerRow> mailDrawers();         // draw_mail.cpp: Mail and MessageUI
std::vector<DrawerRow> messagesDrawers();     // draw_messages.cpp: ChatKit
std::vector<DrawerRow> musicDrawers();        // draw_music.cpp
std::vector<DrawerRow> phoneDrawers();        // draw_phone.cpp
std::vector<DrawerRow> telegramDrawers();     // draw_telegram.cpp
std::vector<DrawerRow> twitterDrawers();      // draw_twitter.cpp

}  // namespace render
