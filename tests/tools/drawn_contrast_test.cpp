// The drawn audit's measurement: texts judged on the finished picture (what
// lies around the glyphs after everything is drawn), the thresholds of WCAG
// 2.x with the large-text rule, and the verdict with the tweak against
// without it.
#include <gtest/gtest.h>

#include "platform/uikit/drawing/uicolor.h"
#include "platform/uikit/text/label.h"
#include "platform/uikit/views/view.h"
#include "tests/support/fixtures.h"
#include "tools/engine/render/renderer.h"
#include "tools/palette/audit.h"
#include "tools/palette/contrast.h"
#include "tools/palette/drawn_contrast.h"

using cg::CGRectMake;
using rt::Id;

namespace {

const render::Screen kScreen{200, 100, 2, false};

class DrawnContrastTest : public testing_support::DeviceTest {
protected:
    void SetUp() override { process_ = &startBare(); }

    // A label of that size and colour on a background, optionally covered by
    // a view drawn after it; measured as drawn.
    std::vector<palette::MeasuredText> draw(double size, bool bold, Id colour, Id background, Id cover = {},
                                            double coverAlpha = 1) {
        Id root = ui::makeView("UIView", CGRectMake(0, 0, 200, 100));
        msg::setBackgroundColor(root, background);
        Id label = ui::makeView("UILabel", CGRectMake(10, 20, 180, 40));
        msg::setText(label, std::string("Readable?"));
        msg::setTextColor(label, colour);
        msg::setFont(label, bold ? ui::boldSystemFont(size) : ui::systemFont(size));
        msg::addSubview(root, label);
        if (cover) {
            Id over = ui::makeView("UIView", CGRectMake(0, 0, 200, 100));
            msg::setBackgroundColor(over, cover);
            msg::setAlpha(over, coverAlpha);
            msg::addSubview(root, over);
        }
        render::TextRecorder recorder;
        render::Surface s = render::renderScreen({*process_, &recorder}, root, kScreen);
        return palette::measureTexts(recorder.texts(), s.get());
    }
    platform::Process* process_ = nullptr;
};

TEST(DrawnThresholds, EveryTextNeedsFourAndAHalfUnlessLarge) {
    struct Row {
        double points;
        bool bold;
        double required;
    };
    const Row rows[] = {{10, false, 4.5}, {17, false, 4.5}, {17.9, false, 4.5}, {18, false, 3.0}, {30, false, 3.0},
                        {13.9, true, 4.5}, {14, true, 3.0},  {17, true, 3.0}};
    for (const Row& r : rows) EXPECT_EQ(palette::requiredFor(r.points, r.bold), r.required) << r.points << " " << r.bold;
}

// A grey at about 4:1 on white: what the eye gets, measured on the pixels,
// fails at body size and passes when large; the pair model fails the same
// ratio and suggests a colour that passes.
TEST_F(DrawnContrastTest, ATextAtFourToOneFailsUnlessLargeAndGetsASuggestion) {
    // #7f7f7f on white is 4.0:1.
    Id grey = ui::rgba(0x7f / 255.0, 0x7f / 255.0, 0x7f / 255.0);
    const auto body = draw(17, false, grey, ui::whiteColor());
    ASSERT_EQ(body.size(), 1u);
    EXPECT_NEAR(body[0].ratio, 4.0, 0.05);
    EXPECT_EQ(body[0].required, 4.5);
    EXPECT_TRUE(body[0].fails());
    EXPECT_EQ(palette::hexOf(body[0].background), "#ffffff");
    EXPECT_EQ(palette::hexOf(body[0].foreground), "#7f7f7f");
    // The box is the glyphs', inside the label's rectangle (10, 20, 180, 40 points).
    EXPECT_GE(body[0].rect.x, 20);
    EXPECT_LT(body[0].rect.width, 200);
    EXPECT_GT(body[0].rect.y, 40);
    EXPECT_LT(body[0].rect.height, 50);

    const auto large = draw(20, false, grey, ui::whiteColor());
    ASSERT_EQ(large.size(), 1u);
    EXPECT_FALSE(large[0].fails()) << large[0].ratio;

    palette::Scheme s;
    s.primary = "#ffffff";
    s.secondary = "#3050a0";
    s.text = "#7f7f7f";
    const palette::Audit a = palette::audit(s);
    const auto& p = a.pairs.front();
    EXPECT_NEAR(p.ratio, 4.0, 0.05);
    EXPECT_EQ(p.required, 4.5);
    EXPECT_FALSE(p.passes());
    ASSERT_TRUE(p.suggestion);
    EXPECT_GE(palette::contrastRatio(*palette::rgbOfHex(p.suggestion->value), colour::opaque(1, 1, 1)), 4.5);
}

// The background is what the finished picture shows around the glyphs: a
// translucent view drawn over the text changes both, and a text covered by
// an opaque view is not shown at all.
TEST_F(DrawnContrastTest, BackgroundIsTheFinishedPictureAroundTheGlyphs) {
    const auto dimmed = draw(17, false, ui::blackColor(), ui::whiteColor(), ui::blackColor(), 0.5);
    ASSERT_EQ(dimmed.size(), 1u);
    EXPECT_NEAR(palette::relativeLuminance(dimmed[0].background), 0.21, 0.02) << palette::hexOf(dimmed[0].background);
    EXPECT_LT(dimmed[0].ratio, 5.5);
    EXPECT_GT(dimmed[0].ratio, 4.0);

    EXPECT_TRUE(draw(17, false, ui::blackColor(), ui::whiteColor(), ui::whiteColor(), 1).empty());
}

TEST(DrawnVerdict, TheTweakCausesWhatPassesWithoutItOrIsNewOrWorse) {
    auto text = [](const std::string& s, double ratio, double x) {
        palette::MeasuredText t;
        t.text = s;
        t.ratio = ratio;
        t.rect = {x, 0, 50, 20};
        return t;
    };
    const std::vector<palette::MeasuredText> without{text("Carrier", 12, 0), text("Shared", 3.0, 100),
                                                     text("Search", 3.2, 200), text("Same", 2, 300), text("Same", 9, 400)};
    const std::vector<palette::MeasuredText> with{text("Carrier", 1.15, 0), text("Shared", 1.7, 100),
                                                  text("Search", 3.2, 200), text("New", 2, 250), text("Same", 2, 400),
                                                  text("Fine", 7, 500)};
    const palette::Verdict v = palette::compare(without, with);
    ASSERT_EQ(v.failing.size(), 5u);
    EXPECT_TRUE(v.failing[0].causedByTweak) << "passes without";
    EXPECT_TRUE(v.failing[1].causedByTweak) << "the platform fails too, but the tweak makes it worse";
    EXPECT_FALSE(v.failing[2].causedByTweak) << "the platform's, the same way";
    EXPECT_TRUE(v.failing[3].causedByTweak) << "not drawn without the tweak";
    EXPECT_TRUE(v.failing[4].causedByTweak) << "matched by place: the one at 400 passes without";
    EXPECT_EQ(v.caused(), 4);
    EXPECT_EQ(v.platform(), 1);
    EXPECT_EQ(v.texts, 6);
}

}  // namespace
