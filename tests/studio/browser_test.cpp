// The studio's page in headless Chromium, driven through its own controls as a
// person would use it.
#include <cairo.h>

#include <fstream>

#include "tests/studio/studio_fixture.h"
#include "tests/studio/webdriver.h"

namespace studio_test {
namespace {

// Drives the served page in a real browser and compares what it shows with the server's answers
// and the device's files. The page reports its progress in two attributes of its body, a count of
// previews shown and a busy flag, and the tests wait on these instead of sleeping. Browser actions
// return before the page has finished reacting, so a wait has to stand between an action and the
// checks on its result. The test is one long session, in which later steps start from the colours
// and presets left by earlier ones.
class StudioBrowserTest : public StudioTest {
protected:
    void SetUp() override {
        // A skip here leaves SetUp at once and the test body isn't run. TearDown still is, and
        // resetting the empty browser_ is harmless.
        if (!inPath("chromium") || !inPath("chromedriver"))
            GTEST_SKIP() << "chromium or chromedriver is not installed (scripts/setup.sh installs both)";
        browser_ = std::make_unique<Browser>(profile_.path().string());
    }
    // Ends the browser while the profile folder it was given still exists.
    void TearDown() override { browser_.reset(); }

    // Waits for a preview after the count given to be shown, with no request pending.
    bool previewAfter(int count) {
        // The attributes are strings, hence Number(). Before the page has set the count this is
        // NaN, which is greater than nothing, so the wait goes on. The comparison is strict:
        // previewAfter(0) waits for the first picture.
        return browser_->waitFor("Number(document.body.dataset.previews) > " + std::to_string(count) +
                                 " && document.body.dataset.busy === '0'");
    }
    int previews() { return std::stoi(browser_->script("return document.body.dataset.previews;").get<std::string>()); }
    // The pictures are data URLs, so comparing two results compares the images themselves.
    std::string src(const char* id) {
        return browser_->script(std::string("return document.getElementById('") + id + "').src;").get<std::string>();
    }

    // Declared before browser_, so that it is destroyed after it.
    testing_support::TempDir profile_;
    std::unique_ptr<Browser> browser_;
};

TEST_F(StudioBrowserTest, PickPreviewAndSaveThroughThePage) {
    Browser& b = *browser_;
    b.go(server_->url());
    ASSERT_TRUE(previewAfter(0)) << "no preview shown";
    EXPECT_EQ(b.script("return document.querySelectorAll('#swatches .swatch').length;"), 3);
    EXPECT_EQ(b.script("return document.getElementById('primary-hex').value;"), "#10b6ec");
    // An image that failed to load also counts as complete; only its natural width shows that it
    // was decoded.
    for (const char* id : {"before", "after"})
        EXPECT_EQ(b.script(std::string("const i = document.getElementById('") + id +
                           "'); return i.complete && i.naturalWidth > 300 && i.src.startsWith('data:image/png');"),
                  true)
            << id;
    const std::string before = src("before"), after = src("after");
    // Gives an empty string while the box is hidden, so a hidden list can't be taken for one with
    // text.
    const auto contrastList = [&] {
        return b.script("return document.getElementById('contrast-box').hidden ? '' : "
                        "document.getElementById('contrast').innerText;")
            .get<std::string>();
    };
    const std::string contrast = contrastList();
    EXPECT_NE(contrast.find("text on primary"), std::string::npos) << contrast;

    // A colour typed into the hex field redraws the "after" picture, the
    // resolved Palette and the contrast list.
    const int shown = previews();
    // Each field is cleared first, since typing adds to what is there.
    for (auto [field, value] : {std::pair{"#primary-hex", "#1a237e"}, std::pair{"#secondary-hex", "#ffb300"},
                                std::pair{"#text-hex", "#ffffff"}}) {
        const std::string e = b.find(field);
        b.clear(e);
        b.type(e, value);
    }
    // Typing can set off previews of its own between the fields, so a higher count alone might
    // belong to a half-finished set of colours. Waiting for the resolved values and an idle page
    // picks the final one.
    ASSERT_TRUE(b.waitFor("document.querySelector('#swatches [data-key=primary]').textContent.includes('#1a237e')"
                          " && document.querySelector('#swatches [data-key=text]').textContent.includes('#ffffff')"
                          " && document.body.dataset.busy === '0'"));
    EXPECT_GT(previews(), shown);
    EXPECT_NE(src("after"), after);
    EXPECT_EQ(src("before"), before);
    EXPECT_EQ(b.script("return document.getElementById('primary-picker').value;"), "#1a237e");
    EXPECT_NE(contrastList(), contrast);
    EXPECT_NE(contrastList().find("text on primary"), std::string::npos);

    // Another app from the chooser shows that app's scene.
    b.click(b.find("#app option[value='com.apple.MobileSMS']"));
    ASSERT_TRUE(b.waitFor("document.getElementById('scene').textContent === 'Messages'"
                          " && document.body.dataset.busy === '0'"));

    // Saving a preset lists it and writes its file on the device.
    b.type(b.find("#preset-name"), "Night");
    b.click(b.find("#save-preset"));
    ASSERT_TRUE(b.waitFor("document.querySelector('#presets li[data-name=\"Night\"]') !== null"));
    EXPECT_TRUE(std::filesystem::exists(onDevice("/var/mobile/Library/Tintara/Presets/Night.plist")));
    // Asked over the test's own connection, so it shows what the server stored and not what the
    // page remembers.
    EXPECT_EQ(ok(get("/api/state"))["settings"]["primary"], "#1a237e");
    // One less than the current count is already passed, so this only waits for the page to become
    // idle before the screenshot.
    ASSERT_TRUE(previewAfter(previews() - 1));

    {
        std::ofstream png("studio-browser.png", std::ios::binary);
        png << b.screenshot();
    }

    // White text on a near-white primary fails; the suggested colour, one
    // click away, goes into the field and the pair passes.
    const char* textOnPrimary =
        "[...document.querySelectorAll('#contrast li')].find(li => li.querySelector('.what').textContent.startsWith('text on primary'))";
    // Both fields are set again because the colours typed earlier are still in them.
    for (auto [field, value] : {std::pair{"#text-hex", "#ffffff"}, std::pair{"#primary-hex", "#f4f4f4"}}) {
        const std::string e = b.find(field);
        b.clear(e);
        b.type(e, value);
    }
    // The search gives undefined when no entry matches; "?." turns that into a false condition,
    // and "&&" then keeps the plain access after it from running.
    ASSERT_TRUE(b.waitFor(std::string(textOnPrimary) + "?.classList.contains('fail') && " + textOnPrimary +
                          ".querySelector('button.fix') !== null && document.body.dataset.busy === '0'"))
        << b.script("return document.getElementById('contrast').innerText + ' | ' + "
                    "document.getElementById('primary-hex').value + document.getElementById('text-hex').value;")
               .dump();
    const std::string fix = b.script(std::string("return ") + textOnPrimary + ".querySelector('button.fix').innerText;")
                                .get<std::string>();
    // The button must offer a text colour, since the check after the click reads the text field.
    // Its label looks like "text #000000", and substr(5) there leaves "#000000".
    ASSERT_EQ(fix.rfind("text #", 0), 0u) << fix;
    // The entry is found by its text, which a CSS selector can't express, so the button gets an id
    // that find() can use.
    b.script(std::string("") + textOnPrimary + ".querySelector('button.fix').setAttribute('id', 'the-fix');");
    b.click(b.find("#the-fix"));
    ASSERT_TRUE(b.waitFor(std::string(textOnPrimary) + "?.classList.contains('pass') && document.body.dataset.busy === '0'"));
    EXPECT_EQ(b.script("return document.getElementById('text-hex').value;"), fix.substr(5));

    // A picture chosen on the page gives the three colours the palette tools derive from it.
    const std::filesystem::path picture = profile_.path() / "sunset.png";
    {
        cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 64, 64);
        cairo_t* cr = cairo_create(surface);
        cairo_set_source_rgb(cr, 0.9, 0.5, 0.1);
        cairo_paint(cr);
        cairo_set_source_rgb(cr, 0.1, 0.1, 0.4);
        cairo_rectangle(cr, 0, 40, 64, 24);
        cairo_fill(cr);
        cairo_destroy(cr);
        cairo_surface_write_to_png(surface, picture.c_str());
        cairo_surface_destroy(surface);
    }
    // Reads the file back so that the server and the page are given the same bytes. The extra
    // parentheses keep the next line from being parsed as a function declaration.
    std::ifstream in(picture, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The expected colours come from the server itself, so this part tests that the page passes
    // them on, not which colours they are.
    httplib::Result derived =
        client_->Post("/api/palette-from-image", {{"X-Tintara-Token", server_->token()}}, bytes, "image/png");
    ASSERT_TRUE(derived && derived->status == 200);
    const nlohmann::json expected = nlohmann::json::parse(derived->body);
    // Typing a path into a file input is how WebDriver chooses a file.
    b.type(b.find("#image-file"), picture.string());
    ASSERT_TRUE(b.waitFor("document.getElementById('primary-hex').value === '" +
                          expected["primary"].get<std::string>() + "' && document.body.dataset.busy === '0'"));
    EXPECT_EQ(b.script("return document.getElementById('secondary-hex').value;"), expected["secondary"]);
    EXPECT_EQ(b.script("return document.getElementById('text-hex').value;"), expected["text"]);

    // The same page without its token is refused.
    b.go(base() + "/");
    const std::string text = b.script("return document.body.innerText;").get<std::string>();
    // The refusal is JSON shown as plain text, matched here without a space after the colon.
    EXPECT_NE(text.find("\"status\":403"), std::string::npos) << text;
    // A missing element comes back as null, so none of the page was delivered with the refusal.
    EXPECT_EQ(b.script("return document.getElementById('after');"), nullptr);
}

}  // namespace
}  // namespace studio_test
