// The studio's page in headless Chromium, driven through its own controls as a
// person would use it (mouse and keyboard), at a desktop size and a phone's;
// axe-core, injected by the test only, checks the page's accessibility.
#include <cairo.h>

#include <fstream>
#include <iostream>
#include <thread>

#include "tests/studio/studio_fixture.h"
#include "tests/studio/webdriver.h"

namespace studio_test {
namespace {

const std::string kTab = "\uE004", kEnter = "\uE007", kControl = "\uE009", kShift = "\uE008";

std::filesystem::path axeScript() {
    return std::filesystem::path(TINTARA_SOURCE_DIR) / "tests/studio/browser/node_modules/axe-core/axe.min.js";
}

class StudioBrowserTest : public StudioTest {
protected:
    void SetUp() override {
        if (!inPath("chromium") || !inPath("chromedriver"))
            GTEST_SKIP() << "chromium or chromedriver is not installed (scripts/setup.sh --test installs both)";
        browser_ = std::make_unique<Browser>(profile_.path().string());
    }
    void TearDown() override { browser_.reset(); }

    Browser& b() { return *browser_; }
    int count(const char* data) {
        return std::stoi(b().script(std::string("return document.body.dataset.") + data + " || '0';").get<std::string>());
    }
    // Waits for a preview after the count given to be shown, with no request pending.
    bool previewAfter(int shown) {
        return b().waitFor("Number(document.body.dataset.previews) > " + std::to_string(shown) +
                           " && document.body.dataset.busy === '0'");
    }
    std::string value(const char* id) {
        return b().script(std::string("return document.getElementById('") + id + "').value;").get<std::string>();
    }
    std::string src(const char* id) {
        return b().script(std::string("return document.getElementById('") + id + "').src;").get<std::string>();
    }
    void setField(const std::string& css, const std::string& text) {
        const std::string e = b().find(css);
        b().clear(e);
        b().type(e, text);
    }
    // Each step's picture, kept beside the test's results to be looked at.
    void shot(const std::string& name) {
        std::ofstream png("studio-" + name + ".png", std::ios::binary);
        png << b().screenshot();
    }
    // axe-core's violations on the page as it is, one line each.
    std::vector<std::string> accessibilityViolations() {
        std::ifstream in(axeScript(), std::ios::binary);
        const std::string source((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        b().script(source + "\nreturn true;");
        b().script("window.__axe = null; axe.run(document, {resultTypes: ['violations']})"
                   ".then(r => { window.__axe = r.violations.map(v => v.id + ': ' + v.help + ' @ ' +"
                   " v.nodes.map(n => n.target.join(' ')).join(', ')); })"
                   ".catch(e => { window.__axe = ['axe failed: ' + e]; });");
        EXPECT_TRUE(b().waitFor("window.__axe !== null"));
        std::vector<std::string> out;
        for (const auto& v : b().script("return window.__axe || [];")) out.push_back(v.get<std::string>());
        return out;
    }
    // Waits for the page's confirm dialog; its text.
    std::optional<std::string> waitForDialog() {
        for (int i = 0; i < 100; ++i) {
            if (auto text = b().dialogText()) return text;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return std::nullopt;
    }

    // Declared before browser_, so that it is destroyed after it.
    testing_support::TempDir profile_;
    std::unique_ptr<Browser> browser_;
};

// Done when: change a colour and see the gallery and the preview update, undo
// and redo, drop a generated picture and click a candidate, toggle each
// colour-vision view, save a preset (device colours unchanged, a second save
// of the same name asks), reach Import by keyboard; axe-core reports no
// violations at both sizes.
TEST_F(StudioBrowserTest, ADesignersSessionAtBothSizes) {
    ASSERT_TRUE(std::filesystem::exists(axeScript()))
        << axeScript() << " is missing: scripts/setup.sh --test installs it (npm ci --prefix tests/studio/browser)";
    b().viewport(1280, 800);
    b().go(server_->url());
    ASSERT_TRUE(previewAfter(0)) << "no preview shown";
    const int galleryItems = b().script("return document.querySelectorAll('#gallery li').length;").get<int>();
    EXPECT_GE(galleryItems, 20) << "every installed app and SpringBoard's screens";
    ASSERT_TRUE(b().waitFor("Number(document.body.dataset.gallery) >= " + std::to_string(galleryItems)));
    EXPECT_EQ(value("primary-hex"), "#10b6ec");
    for (const char* id : {"before", "after"})
        EXPECT_EQ(b().script(std::string("const i = document.getElementById('") + id +
                             "'); return i.complete && i.naturalWidth > 300 && i.src.startsWith('data:image/png');"),
                  true)
            << id;
    shot("1280-start");
    for (const std::string& v : accessibilityViolations()) ADD_FAILURE() << "1280x800: " << v;

    // Preview pinned beside the controls: scrolled down to the presets, it stays in view.
    b().script("document.getElementById('manage').scrollIntoView(); window.scrollBy(0, 400);");
    EXPECT_EQ(b().script("const r = document.getElementById('after').getBoundingClientRect();"
                         " return r.top >= 0 && r.top < 200 && r.left > 360;"),
              true);
    b().script("window.scrollTo(0, 0);");

    // A colour typed: "after" is drawn again, "before" is kept, the gallery redraws.
    const std::string before = src("before"), after = src("after");
    const int shown = count("previews"), gallery = count("gallery");
    setField("#primary-hex", "#1a237e");
    ASSERT_TRUE(b().waitFor("document.querySelector('#swatches [data-key=primary]').textContent.includes('#1a237e')"
                            " && document.body.dataset.busy === '0'"));
    EXPECT_GT(count("previews"), shown);
    EXPECT_NE(src("after"), after);
    EXPECT_EQ(src("before"), before);
    EXPECT_EQ(value("primary-picker"), "#1a237e");
    ASSERT_TRUE(b().waitFor("Number(document.body.dataset.gallery) >= " + std::to_string(gallery + galleryItems)));
    shot("1280-colour-changed");

    // The typed colour becomes an undo step once the edits pause.
    ASSERT_TRUE(b().waitFor("!document.getElementById('undo').disabled"));

    // The picker dragged through several colours: the page ends on the last one.
    b().script("const p = document.getElementById('secondary-picker');"
               " for (const c of ['#ff0000', '#00ff00', '#0000ff', '#ffb300']) {"
               "   p.value = c; p.dispatchEvent(new Event('input', {bubbles: true})); }");
    ASSERT_TRUE(b().waitFor("document.querySelector('#swatches [data-key=secondary]').textContent.includes('#ffb300')"
                            " && document.body.dataset.busy === '0'"));
    const nlohmann::json redraws = b().script("return window.studioRedraws;");
    ASSERT_FALSE(redraws.empty());
    std::cout << "studio redraws (edit to picture decoded, ms):";
    for (const auto& r : redraws) std::cout << " " << r.dump();
    std::cout << "\n";

    // Undo by button, redo by keyboard; the strip of palettes tried returns to one.
    ASSERT_TRUE(b().waitFor("!document.getElementById('undo').disabled"));
    b().click(b().find("#undo"));
    ASSERT_TRUE(b().waitFor("document.getElementById('secondary-hex').value === '#ce5417'"));
    EXPECT_EQ(value("primary-hex"), "#1a237e");
    b().click(b().find("#undo"));
    ASSERT_TRUE(b().waitFor("document.getElementById('primary-hex').value === '#10b6ec'"));
    b().script("document.activeElement.blur();");
    b().press({"z"}, {kControl, kShift});
    ASSERT_TRUE(b().waitFor("document.getElementById('primary-hex').value === '#1a237e'"));
    b().press({"z"}, {kControl, kShift});
    ASSERT_TRUE(b().waitFor("document.getElementById('secondary-hex').value === '#ffb300'"));
    b().press({"z"}, {kControl});
    ASSERT_TRUE(b().waitFor("document.getElementById('secondary-hex').value === '#ce5417'"));
    EXPECT_GE(b().script("return document.querySelectorAll('#history button').length;").get<int>(), 3);
    b().click(b().find("#history li:first-child button"));
    ASSERT_TRUE(b().waitFor("document.getElementById('secondary-hex').value === '#ffb300'"));
    ASSERT_TRUE(b().waitFor("document.body.dataset.busy === '0'"));
    shot("1280-undo-history");

    // Light and dark variants beside the current palette; one click takes the dark one.
    b().click(b().find("#find-variants"));
    ASSERT_TRUE(b().waitFor("Number(document.body.dataset.variants || 0) > 0", std::chrono::seconds(120)));
    EXPECT_EQ(b().script("return [...document.querySelectorAll('#variants li')].map(li => li.dataset.variant).join(' ');"),
              "current light dark");
    const std::string darkPrimary =
        b().script("return document.querySelector('#variants li[data-variant=dark] .values').textContent.split(' ')[0];")
            .get<std::string>();
    shot("1280-variants");
    b().click(b().find("#variants li[data-variant=dark] button"));
    ASSERT_TRUE(b().waitFor("document.getElementById('primary-hex').value === '" + darkPrimary +
                            "' && document.body.dataset.busy === '0'"));
    EXPECT_NE(b().script("return document.querySelector('#swatches [data-key=primary]').textContent;").get<std::string>().find(
                  darkPrimary),
              std::string::npos);
    // A generated picture: its thumbnail, its colours as swatches, one click sets a colour.
    const std::filesystem::path picture = profile_.path() / "sunset.png";
    {
        cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 64, 64);
        cairo_t* cr = cairo_create(surface);
        cairo_set_source_rgb(cr, 0.9, 0.5, 0.1);
        cairo_paint(cr);
        cairo_set_source_rgb(cr, 0.1, 0.1, 0.4);
        cairo_rectangle(cr, 0, 40, 64, 24);
        cairo_fill(cr);
        cairo_set_source_rgb(cr, 0.2, 0.6, 0.3);
        cairo_rectangle(cr, 0, 0, 20, 20);
        cairo_fill(cr);
        cairo_destroy(cr);
        cairo_surface_write_to_png(surface, picture.c_str());
        cairo_surface_destroy(surface);
    }
    b().type(b().find("#image-file"), picture.string());
    ASSERT_TRUE(b().waitFor("!document.getElementById('picture-result').hidden"
                            " && document.getElementById('picture-thumb').naturalWidth === 64"
                            " && document.querySelectorAll('#candidates li[data-colour]').length >= 2"));
    EXPECT_EQ(b().script("return document.querySelectorAll('#candidates li[data-palette]').length;"), 3)
        << "the three audited palettes of the picture";
    EXPECT_NE(b().script("return document.getElementById('picture-summary').textContent;").get<std::string>().find(
                  "sunset.png"),
              std::string::npos);
    const std::string candidate =
        b().script("return document.querySelectorAll('#candidates li[data-colour]')[1].dataset.colour;").get<std::string>();
    ASSERT_TRUE(b().waitFor("document.querySelector('#swatches [data-key=primary]').textContent.includes("
                            "document.getElementById('primary-hex').value) && document.body.dataset.busy === '0'"));
    b().script("document.getElementById('message').hidden = true;");
    {
        std::ofstream png("studio-browser.png", std::ios::binary);  // the README's picture
        png << b().screenshot();
    }
    b().script("document.querySelectorAll('#candidates li[data-colour]')[1].id = 'second-colour';");
    b().click(b().find("#second-colour button[aria-label$='as secondary']"));
    ASSERT_TRUE(b().waitFor("document.getElementById('secondary-hex').value === '" + candidate +
                            "' && document.body.dataset.busy === '0'"));
    shot("1280-from-picture");

    // Each colour-vision view filters the pictures through its own matrix.
    for (const char* vision : {"protanopia", "deuteranopia", "tritanopia", "achromatopsia"}) {
        SCOPED_TRACE(vision);
        b().click(b().find(std::string("#vision option[value='") + vision + "']"));
        EXPECT_TRUE(b().waitFor(std::string("getComputedStyle(document.getElementById('after')).filter.includes('vision-") +
                                vision + "') && document.getElementById('vision-" + vision + "') !== null"));
        shot(std::string("1280-") + vision);
    }
    b().click(b().find("#vision option[value='']"));
    EXPECT_TRUE(b().waitFor("getComputedStyle(document.getElementById('after')).filter === 'none'"));

    // Compare mode: palette B on the same app beside A.
    b().click(b().find("#compare"));
    ASSERT_TRUE(b().waitFor("Number(document.body.dataset.compared || 0) > 0 && document.body.dataset.busy === '0'"));
    const int compared = count("compared");
    setField("#b-primary-hex", "#2e7d32");
    ASSERT_TRUE(b().waitFor("Number(document.body.dataset.compared) > " + std::to_string(compared)));
    EXPECT_EQ(b().script("return document.getElementById('before-caption').textContent;"), "B");
    EXPECT_NE(src("before"), before);
    shot("1280-compare");
    b().click(b().find("#compare"));
    ASSERT_TRUE(b().waitFor("document.getElementById('before').src === '" + before + "'"));

    // The large view of a gallery screen, at 1:1 pixels.
    // The gallery counts the failures the tweak causes; a screen with some opens with them outlined.
    ASSERT_TRUE(b().waitFor("[...document.querySelectorAll('#gallery .count')].every(c => !c.textContent.includes('drawing'))"));
    const int failing = b().script("return document.querySelectorAll('#gallery .count.fail').length;").get<int>();
    ASSERT_GT(failing, 0) << "these colours make some screen fail";
    EXPECT_GT(b().script("return document.querySelectorAll('#gallery .count.pass').length;").get<int>(), 0);
    const int counted = std::stoi(
        b().script("return document.querySelector('#gallery .count.fail').textContent.replace(/[^0-9]/g, ' ').trim().split(' ')[0];")
            .get<std::string>());
    b().script("document.querySelector('#gallery .count.fail').closest('button').id = 'failing-screen';");
    b().click(b().find("#failing-screen"));
    ASSERT_TRUE(b().waitFor("document.getElementById('large').open && Number(document.body.dataset.large || 0) > 0"));
    EXPECT_EQ(b().script("return document.querySelectorAll('#large-after-frame .outline').length;").get<int>(), counted);
    b().click(b().find("#one-to-one"));
    EXPECT_TRUE(b().waitFor("(() => { const i = document.getElementById('large-after');"
                            " return Math.abs(i.getBoundingClientRect().width - i.naturalWidth / devicePixelRatio) < 1; })()"));
    shot("1280-large");
    b().press({"\uE00C"});  // Escape closes it
    ASSERT_TRUE(b().waitFor("!document.getElementById('large').open"));

    // A preset saved from the page: the page's colours, the device's left alone;
    // the same name again asks first and stays listed once.
    const nlohmann::json device = ok(get("/api/state"))["settings"];
    const std::string pagePrimary = value("primary-hex");
    setField("#preset-name", "Night");
    b().click(b().find("#save-preset"));
    ASSERT_TRUE(b().waitFor("document.querySelector('#presets li[data-name=\"Night\"]') !== null"));
    EXPECT_TRUE(std::filesystem::exists(onDevice("/var/mobile/Library/Tintara/Presets/Night.plist")));
    nlohmann::json state = ok(get("/api/state"));
    EXPECT_EQ(state["settings"], device) << "saving a preset leaves the device's colours alone";
    ASSERT_EQ(state["presets"].size(), 1u);
    EXPECT_EQ(state["presets"][0]["primary"], pagePrimary);
    setField("#primary-hex", "#4a148c");
    ASSERT_TRUE(b().waitFor("document.body.dataset.busy === '0'"));
    setField("#preset-name", "Night");
    b().click(b().find("#save-preset"));
    std::optional<std::string> asked = waitForDialog();
    ASSERT_TRUE(asked) << "a second save of the same name asks first";
    EXPECT_NE(asked->find("Night"), std::string::npos) << *asked;
    b().answerDialog(false);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(ok(get("/api/state"))["presets"][0]["primary"], pagePrimary) << "declined: kept as it was";
    setField("#preset-name", "Night");
    b().click(b().find("#save-preset"));
    ASSERT_TRUE(waitForDialog());
    b().answerDialog(true);
    ASSERT_TRUE(b().waitFor("document.getElementById('preset-name').value === ''"));
    state = ok(get("/api/state"));
    ASSERT_EQ(state["presets"].size(), 1u) << state["presets"];
    EXPECT_EQ(state["presets"][0]["primary"], "#4a148c");
    EXPECT_EQ(state["settings"], device);
    EXPECT_EQ(b().script("return document.querySelectorAll('#presets li[data-name=\"Night\"]').length;"), 1);
    EXPECT_EQ(b().script("return document.querySelector('#presets li[data-name=\"Night\"] button').getAttribute('aria-label');"),
              "Try Night on the page");
    ASSERT_TRUE(b().waitFor("document.body.dataset.busy === '0'"));
    shot("1280-presets");

    // Import by keyboard alone: Tab from the top reaches it, Enter opens the file chooser.
    b().script("window.__chooser = 0; document.getElementById('import-file').addEventListener('click',"
               " e => { window.__chooser += 1; e.preventDefault(); }); window.scrollTo(0, 0);"
               " document.activeElement.blur();");
    b().click(b().find("header h1"));  // where a person clicks: the sequential focus starts at the top
    bool reached = false;
    std::vector<std::string> order;
    for (int i = 0; i < 200 && !reached; ++i) {
        b().press({kTab});
        const std::string id = b().script("return document.activeElement.id || document.activeElement.tagName;").get<std::string>();
        order.push_back(id);
        reached = id == "import";
    }
    ASSERT_TRUE(reached) << "Import is not reached by Tab";
    EXPECT_EQ(b().script("const s = getComputedStyle(document.activeElement); return s.outlineStyle !== 'none' && parseFloat(s.outlineWidth) >= 2;"), true)
        << "the focus is visible";
    const auto at = [&](const std::string& id) { return std::find(order.begin(), order.end(), id) - order.begin(); };
    EXPECT_LT(at("app"), at("primary-hex"));
    EXPECT_LT(at("primary-hex"), at("undo"));
    EXPECT_LT(at("save-preset"), at("import"));
    b().press({kEnter});
    EXPECT_TRUE(b().waitFor("window.__chooser === 1"));

    // A phone's size: the preview comes first, nothing overflows sideways.
    b().viewport(390, 844);
    b().script("window.scrollTo(0, 0);");
    EXPECT_TRUE(b().waitFor("document.documentElement.scrollWidth <= window.innerWidth"))
        << b().script("return [document.documentElement.scrollWidth, window.innerWidth];").dump();
    EXPECT_EQ(b().script("return document.getElementById('after').getBoundingClientRect().top <"
                         " document.getElementById('colours').getBoundingClientRect().top"
                         " && document.getElementById('after').getBoundingClientRect().top < 300;"),
              true);
    shot("390-start");
    for (const std::string& v : accessibilityViolations()) ADD_FAILURE() << "390x844: " << v;
    b().script("document.getElementById('manage').scrollIntoView();");
    shot("390-presets");
    b().script("document.getElementById('gallery-box').scrollIntoView();");
    shot("390-gallery");

    // Without its token the address says how to open the studio.
    b().go(base() + "/");
    const std::string text = b().script("return document.body.innerText;").get<std::string>();
    EXPECT_NE(text.find("/?token="), std::string::npos) << text;
    EXPECT_NE(text.find(base()), std::string::npos) << text;
    EXPECT_EQ(text.find(server_->token()), std::string::npos);
    EXPECT_EQ(b().script("return document.getElementById('after');"), nullptr);
    shot("390-without-token");
}

}  // namespace
}  // namespace studio_test
