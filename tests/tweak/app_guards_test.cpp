// Where the class-guarded groups of the Music, App Store and Safari apps and the
// Phone's bundle guard hold: in every process that has the class at start (a
// framework the app shares with others), with the rows whose class is there.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "tests/support/tweak_fixtures.h"
#include "tweak/startup/registry.h"

using testing_support::TweakTest;
using tintara::Group;

namespace {

class AppGuardsTest : public TweakTest {};

TEST_F(AppGuardsTest, GroupsHoldWhereTheirClassesAre) {
    struct Case {
        std::optional<std::string> app;
        int music, appStore, phone, safari;  // active rows; -1: the group is not installed
    };
    const Case cases[] = {
        {"com.apple.Music", 7, -1, -1, -1},
        // MediaPlayer without the Music app: its buttons and position slider only.
        {"com.apple.videos", 3, -1, -1, -1},
        {"com.apple.AppStore", -1, 4, -1, -1},
        {"com.apple.MobileStore", -1, 4, -1, -1},
        {"com.apple.mobilephone", -1, -1, 20, -1},
        {"com.apple.mobilesafari", -1, -1, -1, 1},
        {"com.example.notes", -1, -1, -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.app.value_or("(none)"));
        launch(c.app);
        auto active = [&](Group g) {
            const tintara::GroupReport& r = st().groups.at(static_cast<std::size_t>(g));
            return r.installed ? r.active : -1;
        };
        EXPECT_EQ(active(Group::Music), c.music);
        EXPECT_EQ(active(Group::AppStore), c.appStore);
        EXPECT_EQ(active(Group::Phone), c.phone);
        EXPECT_EQ(active(Group::Safari), c.safari);
    }
}

}  // namespace
