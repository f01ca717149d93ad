// The studio's JSON API and its guards, through real HTTP requests to a server
// running in the test.
#include <cairo.h>

#include <fstream>

#include "tests/studio/studio_fixture.h"
#include "tests/support/tool.h"
#include "tools/engine/preview.h"
#include "tools/palette/contrast.h"
#include "tools/palette/drawn/drawn_audit.h"
#include "tools/palette/vision.h"
#include "tools/studio/api.h"
#include "tools/studio/guard.h"

namespace studio_test {
namespace {

using nlohmann::json;

// Paths as the device names them. The tests pass them through onDevice() before looking at the
// disk. The two folders end in a slash, so a test only appends a preset name or an app identifier
// and ".plist".
constexpr const char* kPresets = "/var/mobile/Library/Tintara/Presets/";
constexpr const char* kOverrides = "/var/mobile/Library/Preferences/Tintara/Overrides/";
// Absent on a fresh test device, where the studio still reports primary #10b6ec. That is why some
// tests take the absence of this file as proof that a request stored no colours.
constexpr const char* kSettings = "/var/mobile/Library/Preferences/com.quillmere.Tintara2.plist";

// The comparison has to fail on content as well as on length: a and b have the same 64 characters'
// length and differ only in content, while the cases after them differ in length.
TEST(StudioGuard, TokensAreRandomAndComparedWhole) {
    const std::string a = studio::newToken(), b = studio::newToken();
    EXPECT_EQ(a.size(), 64u);
    EXPECT_NE(a, b);
    EXPECT_TRUE(studio::sameToken(a, a));
    EXPECT_FALSE(studio::sameToken(a, b));
    EXPECT_FALSE(studio::sameToken(a, a.substr(0, 63)));  // a prefix is not the token
    // The longer string now comes first, so a length mismatch is tried from both sides.
    EXPECT_FALSE(studio::sameToken(a + "0", a));
    // Plain equality would say true here, and a request that sends no token would then match a
    // token that was never set.
    EXPECT_FALSE(studio::sameToken("", ""));  // an empty token never matches
}

// Calls the guard directly, with no server. Each row passes the right token and leaves the last
// argument empty, so a refusal can only come from the Host or the Origin.
TEST(StudioGuard, HostsAndOriginsOfTheListeningAddress) {
    // `listen` is the bare address the studio is bound to and `host` is the Host header with its
    // port. An empty `origin` stands for a request that has none.
    struct Case {
        const char* listen;
        const char* host;
        const char* origin;
        bool allowed;
    };
    const Case cases[] = {
        {"127.0.0.1", "127.0.0.1:8080", "", true},
        {"127.0.0.1", "localhost:8080", "http://localhost:8080", true},
        {"127.0.0.1", "[::1]:8080", "", true},
        {"127.0.0.1", "localhost:8081", "", false},
        {"127.0.0.1", "127.0.0.1:8080", "http://127.0.0.1:8081", false},
        {"127.0.0.1", "127.0.0.1:8080", "https://127.0.0.1:8080", false},
        {"127.0.0.1", "127.0.0.1:8080", "null", false},
        {"127.0.0.1", "192.168.1.5:8080", "", false},
        {"192.168.1.5", "192.168.1.5:8080", "http://192.168.1.5:8080", true},
        {"fe80::1", "[fe80::1]:8080", "", true},
        {"0.0.0.0", "attacker.example:8080", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.listen) + " " + c.host + " " + c.origin);
        const std::string why =
            studio::refusal("t0k", studio::allowedHosts(c.listen, 8080), "t0k", c.host, c.origin, "");
        // refusal() returns the reason as text, and an empty string means the request may pass.
        EXPECT_EQ(why.empty(), c.allowed) << why;
    }
}

// Every refused or malformed request answers JSON {"error", "status"} with the
// status it names, and the server keeps serving.
TEST_F(StudioTest, RefusesForeignAndMalformedRequests) {
    const std::string token = server_->token();
    const std::string port = std::to_string(server_->port());
    // One character is changed and the length kept, so the server has to compare content to
    // notice. Choosing between 'a' and 'b' makes sure the new character differs from the old one.
    std::string wrong = token;
    wrong[10] = wrong[10] == 'a' ? 'b' : 'a';
    // `status` is expected twice, as the HTTP status and as the number inside the JSON body.
    // `says` is a piece of the error text that shows which check answered, since several rows
    // share 403 or 400.
    struct Case {
        const char* name;
        const char* method;
        std::string path;
        httplib::Headers headers;
        std::string body;
        int status;
        const char* says;
    };
    // After the token rows, each request carries the right token and is wrong in one respect, so
    // the check meant by the row is the one that answers. The last body is one byte over the limit
    // and all spaces. It gets 413 and not the 400 of a body that is not JSON, so size is judged
    // before parsing.
    const std::vector<Case> cases{
        {"no token", "GET", "/api/state", {}, "", 403, "token"},
        {"no token for the page", "GET", "/", {}, "", 403, "token"},
        {"no token for the script", "GET", "/studio.js", {}, "", 403, "token"},
        {"wrong token", "GET", "/api/state?token=" + wrong, {}, "", 403, "token"},
        {"wrong token in the header", "GET", "/api/state", {{"X-Tintara-Token", wrong}}, "", 403, "token"},
        {"another host (DNS rebinding)", "GET", "/api/state?token=" + token, {{"Host", "evil.example:" + port}}, "",
         403, "Host"},
        {"another port", "GET", "/api/state?token=" + token, {{"Host", "127.0.0.1:1"}}, "", 403, "Host"},
        {"a page of another origin", "POST", "/api/reset?token=" + token, {{"Origin", "http://evil.example"}}, "{}",
         403, "evil.example"},
        {"a cross-site request", "POST", "/api/reset?token=" + token, {{"Sec-Fetch-Site", "cross-site"}}, "{}", 403,
         "another site"},
        {"unknown address", "GET", "/api/nothing?token=" + token, {}, "", 404, "/api/nothing"},
        {"unknown file", "GET", "/secret.txt?token=" + token, {}, "", 404, "no such address"},
        {"wrong method", "GET", "/api/reset?token=" + token, {}, "", 405, "GET"},
        {"body not JSON", "POST", "/api/preview?token=" + token, {}, "{primary", 400, "not JSON"},
        {"body not an object", "POST", "/api/preview?token=" + token, {}, "[1]", 400, "object"},
        {"a colour that is none", "POST", "/api/preview?token=" + token, {}, R"({"primary": "#12345"})", 400,
         "primary"},
        {"a colour of the wrong type", "POST", "/api/settings?token=" + token, {}, R"({"text": 5})", 400, "text"},
        {"an app not installed", "POST", "/api/preview?token=" + token, {}, R"({"app": "../../etc"})", 400,
         "not an app installed"},
        {"a missing name", "POST", "/api/presets/save?token=" + token, {}, "{}", 400, "name"},
        {"a body too large", "POST", "/api/settings?token=" + token, {}, std::string(studio::kMaxBodyBytes + 1, ' '),
         413, "larger"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new client for each row, so that no connection left by a refused request is reused for
        // the next.
        httplib::Client client("127.0.0.1", server_->port());
        client.set_read_timeout(60, 0);
        httplib::Result r = std::string(c.method) == "GET"
                                ? client.Get(c.path, c.headers)
                                : client.Post(c.path, c.headers, c.body, "application/json");
        // A Result is false when no answer came at all. Stopping here keeps the lines below from
        // reading a response that does not exist.
        ASSERT_TRUE(r);
        EXPECT_EQ(r->status, c.status);
        // With exceptions turned off, a body that is not JSON becomes a discarded value. That is
        // no object, so the next line fails and prints the body instead of the test ending in a
        // throw.
        const json body = json::parse(r->body, nullptr, false);
        ASSERT_TRUE(body.is_object()) << r->body;
        // The defaults 0 and "" turn a missing key into an ordinary failed expectation.
        EXPECT_EQ(body.value("status", 0), c.status);
        EXPECT_NE(body.value("error", "").find(c.says), std::string::npos) << body.dump();
    }
    EXPECT_EQ(get("/api/state").status, 200);  // still serving
    EXPECT_FALSE(std::filesystem::exists(onDevice(kSettings)));  // nothing refused was written
}

// A browser that opens the address without its token is told how to open the
// studio (the token is never in it); the icon needs no token; neither is
// answered to another Host.
TEST_F(StudioTest, WithoutItsTokenABrowserIsToldHowToOpenIt) {
    // The Accept header makes the difference: the same request without it, in the table of the
    // test above, gets its 403 as JSON, while one that asks for text/html gets a page to read.
    httplib::Result page = client_->Get("/", {{"Accept", "text/html,application/xhtml+xml,*/*;q=0.8"}});
    ASSERT_TRUE(page);
    EXPECT_EQ(page->status, 403);
    EXPECT_EQ(page->get_header_value("Content-Type"), "text/html; charset=utf-8");
    // The address shown stops right after "?token=". The check that follows looks for the real
    // token anywhere in the page, not only behind that address.
    EXPECT_NE(page->body.find("http://127.0.0.1:" + std::to_string(server_->port()) + "/?token="), std::string::npos);
    EXPECT_EQ(page->body.find(server_->token()), std::string::npos);
    // A header that is absent reads as an empty string, so this asks only that a policy is sent,
    // not what it says.
    EXPECT_NE(page->get_header_value("Content-Security-Policy"), "");
    httplib::Result icon = client_->Get("/favicon.svg");
    ASSERT_TRUE(icon);
    EXPECT_EQ(icon->status, 200);
    EXPECT_EQ(icon->get_header_value("Content-Type"), "image/svg+xml");
    // The icon is served without a token and the page explains itself, yet both refuse a foreign
    // Host with the JSON error even though HTML was asked for. The text searched for has no space
    // after the colon, so the JSON must stay in its compact form.
    for (const char* path : {"/", "/favicon.svg"}) {
        httplib::Result foreign = client_->Get(path, {{"Host", "evil.example"}, {"Accept", "text/html"}});
        ASSERT_TRUE(foreign);
        EXPECT_EQ(foreign->status, 403) << path;
        EXPECT_NE(foreign->body.find("\"status\":403"), std::string::npos) << path;
    }
}

// Answers go out uncompressed whatever the client accepts (the largest are
// pictures compressed already); the headers around the one taken out still count.
TEST_F(StudioTest, AnswersAreNotCompressedAgain) {
    for (const char* accepts : {"gzip, deflate, br", "br", "gzip"}) {
        SCOPED_TRACE(accepts);
        // The token travels in a header next to Accept-Encoding. Were it lost when that header is
        // taken out, the answer would be 403 and not 200.
        httplib::Result r = client_->Post("/api/preview",
                                          {{"Accept-Encoding", accepts}, {"X-Tintara-Token", server_->token()}},
                                          R"({"primary": "#204060"})", "application/json");
        ASSERT_TRUE(r);
        EXPECT_EQ(r->status, 200) << r->body.substr(0, 200);
        // The missing header and the parse below belong together: a body that was compressed
        // without saying so would pass this line but would not parse as JSON.
        EXPECT_FALSE(r->has_header("Content-Encoding"));
        EXPECT_TRUE(json::parse(r->body, nullptr, false).contains("after"));
    }
}

// The light and dark variants keep the hues, put the primary's lightness at
// either end, and carry the drawn audit's verdict over every scene.
TEST_F(StudioTest, VariantsKeepTheHuesAndCarryTheDrawnVerdict) {
    // All three colours are sent because the request needs more than a primary: the last line of
    // this test sends the primary alone and expects 400.
    const json v = ok(post("/api/variants", {{"primary", "#1a237e"}, {"secondary", "#ffb300"}, {"text", "#ffffff"}}));
    ASSERT_EQ(v["variants"].size(), 2u);
    // Gives the whole Oklch value, not just the lightness, so callers pick L or h from it.
    const auto lightness = [](const json& c) { return palette::toOklch(*palette::rgbOfHex(c.get<std::string>())); };
    const palette::Oklch given = palette::toOklch(*palette::rgbOfHex("#1a237e"));
    // Keyed by name so the order of the answer does not matter. With two variants in the list and
    // both names found, there can be no third or repeated one.
    std::map<std::string, json> byName;
    for (const json& variant : v["variants"]) byName[variant["name"]] = variant;
    ASSERT_TRUE(byName.count("light") && byName.count("dark"));
    EXPECT_GT(lightness(byName["light"]["primary"]).L, 0.9);
    EXPECT_LT(lightness(byName["dark"]["primary"]).L, 0.3);
    // Text has to lie on the other side of its background: darker than the primary in the light
    // variant, lighter than it in the dark one.
    EXPECT_LT(lightness(byName["light"]["text"]).L, lightness(byName["light"]["primary"]).L);
    EXPECT_GT(lightness(byName["dark"]["text"]).L, lightness(byName["dark"]["primary"]).L);
    for (auto& [name, variant] : byName) {
        SCOPED_TRACE(name);
        // The hue may move a little, because rounding each channel to two hex digits turns it,
        // most noticeably in colours close to white or black.
        EXPECT_NEAR(lightness(variant["primary"]).h, given.h, 6.0) << "the primary's hue is kept";
        EXPECT_EQ(variant["passes"].get<bool>(), variant["fails"].get<int>() == 0);
        scene::PaletteChoice colours;
        // The audit is fed the hex strings from the answer, so it judges the colours the page
        // receives and not some unrounded form of them.
        colours.primary = variant["primary"].get<std::string>();
        colours.secondary = variant["secondary"].get<std::string>();
        colours.text = variant["text"].get<std::string>();
        palette::DrawnAuditor auditor(root());
        const palette::DeviceVerdict verdict = auditor.audit(colours);
        EXPECT_EQ(variant["fails"].get<int>(), verdict.caused()) << "the drawn audit of every scene, as check runs it";
        EXPECT_EQ(variant["scenes"].get<std::size_t>(), verdict.scenes.size());
    }
    EXPECT_EQ(post("/api/variants", {{"primary", "#1a237e"}}).status, 400);
}

// The page's colour-vision filters use the matrices of `tintara check --cvd`:
// applied on linear RGB as the page's filters apply them, they give what the
// check's own simulation gives.
TEST_F(StudioTest, VisionFiltersSeeWhatTheCheckSees) {
    // Each entry is a 3 by 3 matrix read as vision[name][row][col], where a row makes one output
    // channel from the red, green and blue of the input.
    const json vision = ok(get("/api/state"))["vision"];
    // The sRGB transfer curve, from an encoded channel to linear light. For #808080 a channel is
    // 128/255 = 0.502, which becomes about 0.216.
    const auto linear = [](double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
    // The inverse curve. The clamp has to come first: a matrix can push a channel below 0 or above
    // 1, as it would on the screen, where such values cannot be shown.
    const auto encoded = [](double c) {
        c = std::clamp(c, 0.0, 1.0);
        return c <= 0.0031308 ? c * 12.92 : 1.055 * std::pow(c, 1 / 2.4) - 0.055;
    };
    const std::pair<const char*, palette::Deficiency> kinds[] = {{"protanopia", palette::Deficiency::Protanopia},
                                                                 {"deuteranopia", palette::Deficiency::Deuteranopia},
                                                                 {"tritanopia", palette::Deficiency::Tritanopia}};
    for (const auto& [name, deficiency] : kinds)
        for (const char* hex : {"#808080", "#7a8a6b", "#6b7a8a", "#a05a40", "#3c8c5a", "#5a64b4"}) {
            SCOPED_TRACE(std::string(name) + " " + hex);
            const palette::RGBA c = *palette::rgbOfHex(hex);
            const palette::RGBA expected = palette::simulate(c, deficiency);
            // The matrices work on linear light while simulate() takes and returns encoded
            // channels. So the input is decoded here and each result is encoded again before the
            // two are compared.
            const double in[3] = {linear(c.r), linear(c.g), linear(c.b)};
            const double want[3] = {expected.r, expected.g, expected.b};
            for (int row = 0; row < 3; ++row) {
                double v = 0;
                for (int col = 0; col < 3; ++col) v += vision[name][row][col].get<double>() * in[col];
                // One and a half steps of an 8-bit channel, about 0.006. Rounding to eight bits
                // moves a value by at most half a step, so it fits inside this, while a different
                // matrix would soon go beyond it.
                EXPECT_NEAR(encoded(v), want[row], 1.5 / 255);
            }
        }
    // Only its presence is checked, because the comparison above runs over the three kinds that
    // have a palette::Deficiency listed here.
    EXPECT_TRUE(vision.contains("achromatopsia"));
}

// A picture that cannot be read is named as the person's file, not the studio's copy.
TEST_F(StudioTest, PictureErrorsNameThePersonsFile) {
    // The name travels percent-encoded in the address and has to come back decoded, "%20" as a
    // space, in the error text.
    httplib::Result r = client_->Post("/api/palette-from-image?name=holiday%20beach.png",
                                      {{"X-Tintara-Token", server_->token()}}, std::string("not a picture"),
                                      "image/png");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 422) << r->body;
    EXPECT_NE(r->body.find("holiday beach.png"), std::string::npos) << r->body;
    EXPECT_EQ(r->body.find("tintara-studio"), std::string::npos) << r->body;
}

// The token has to be carried on into the script's address, since /studio.js is refused without
// it. No placeholder may be left in the page.
TEST_F(StudioTest, ServesThePageWithItsTokenAndStrictHeaders) {
    httplib::Result r = client_->Get("/?token=" + server_->token());
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 200);
    EXPECT_NE(r->body.find("studio.js?token=" + server_->token()), std::string::npos);
    EXPECT_EQ(r->body.find("{{TOKEN}}"), std::string::npos);
    // This forbids the four letters anywhere in the page, so even a comment with a link or an SVG
    // namespace in the markup would fail it.
    EXPECT_EQ(r->body.find("http"), std::string::npos) << "the page loads nothing from elsewhere";
    EXPECT_NE(r->get_header_value("Content-Security-Policy").find("default-src 'self'"), std::string::npos);
    // The page's own address contains the token, and a Referer header would pass that address on
    // with any request that follows from the page.
    EXPECT_EQ(r->get_header_value("Referrer-Policy"), "no-referrer");
}

// A drawing asked for by a page view after a newer one of the same view is
// answered 409 without drawing; other views and requests without a view draw.
TEST_F(StudioTest, OlderDrawingsOfAViewAreSuperseded) {
    // The requests run one after another, so the outcome depends on the generation numbers alone
    // and not on timing. This one makes 5 the newest generation of view "a".
    ok(post("/api/preview", {{"view", "a"}, {"generation", 5}, {"primary", "#102030"}}));
    const Answer stale = post("/api/preview", {{"view", "a"}, {"generation", 4}, {"primary", "#203040"}});
    EXPECT_EQ(stale.status, 409);
    EXPECT_EQ(stale.body["superseded"], true);
    // Generation 1 is lower than 5 but belongs to another view, so it draws: the newest number is
    // kept for each view separately.
    ok(post("/api/preview", {{"view", "b"}, {"generation", 1}}));
    // The same generation again still draws. Only a lower number counts as older.
    ok(post("/api/preview", {{"view", "a"}, {"generation", 5}}));
    ok(post("/api/preview", {{"primary", "#203040"}}));
    // A generation that is no number and a view name of 65 characters are malformed requests,
    // answered 400 and not the 409 of an overtaken one.
    EXPECT_EQ(post("/api/preview", {{"view", "a"}, {"generation", "x"}}).status, 400);
    EXPECT_EQ(post("/api/preview", {{"view", std::string(65, 'v')}, {"generation", 1}}).status, 400);
}

// The picture comes from the real scene run and renderer: the same bytes as the
// preview code of the command line makes, the "before" side untouched by the
// colours, and the Palette as the tweak resolved it, normalisation said.
TEST_F(StudioTest, PreviewIsTheSceneRunWithAndWithoutTheTweak) {
    // The palette in the answer holds the colours as resolved, not as sent: #ff0000 comes back as
    // #00ffff, and the single note says so. The secondary was not sent, so it is the device's.
    const json first = ok(post("/api/preview", {{"app", "com.apple.MobileSMS"}, {"primary", "#ff0000"}}));
    EXPECT_EQ(first["app"], "com.apple.MobileSMS");
    EXPECT_EQ(first["palette"]["primary"]["hex"], "#00ffff");
    EXPECT_EQ(first["palette"]["secondary"]["hex"], "#ce5417");
    ASSERT_EQ(first["notes"].size(), 1u);
    EXPECT_NE(first["notes"][0].get<std::string>().find("shows as #00ffff"), std::string::npos);

    scene::PaletteChoice red;
    red.primary = "#ff0000";
    // Makes the same preview without the server. Both sides are then compared as encoded PNG text,
    // so a difference in a single pixel or in the encoding would show.
    const scene::Preview direct =
        scene::makePreview(scene::builtinSceneForApp(std::string("com.apple.MobileSMS")), root(), red);
    EXPECT_EQ(first["after"], studio::pngDataUrl(direct.after.get()));
    EXPECT_EQ(first["before"], studio::pngDataUrl(direct.before.get()));

    // A colour name is accepted and comes back as hex. It is shown just as given, so there is no
    // note this time.
    const json green = ok(post("/api/preview", {{"app", "com.apple.MobileSMS"}, {"primary", "forestgreen"}}));
    EXPECT_EQ(green["palette"]["primary"]["hex"], "#228b22");
    EXPECT_TRUE(green["notes"].empty());
    EXPECT_EQ(green["before"], first["before"]);
    // The identifier stands for the "before" picture. It stays the same while the scene and the
    // device's files do, whatever colours are tried.
    EXPECT_EQ(green["beforeId"], first["beforeId"]);

    // Drawn again over the kept "before" half: the very pixels of a whole preview;
    // a page that has the picture is spared it.
    const json again = ok(post("/api/preview", {{"app", "com.apple.MobileSMS"}, {"primary", "#ff0000"},
                                                {"haveBefore", first["beforeId"]}}));
    EXPECT_EQ(again["after"], first["after"]);
    // The page said it holds this very picture, so null takes its place and the page keeps what it
    // has.
    EXPECT_TRUE(again["before"].is_null());
    // Sends the identifier of the Messages picture while asking for another scene. It does not
    // match, so the new "before" has to be sent in full.
    const json springboard =
        ok(post("/api/preview", {{"app", "com.apple.springboard"}, {"scene", "springboard-control-center"},
                                 {"primary", "#1b1b2f"}, {"haveBefore", first["beforeId"]}}));
    EXPECT_EQ(springboard["scene"], "SpringBoard: Control Center");
    EXPECT_TRUE(springboard["before"].is_string()) << "another scene's picture is sent";
    {
        scene::PaletteChoice dark;
        dark.primary = "#1b1b2f";
        const scene::Preview sb =
            scene::makePreview(scene::builtinScene("springboard-control-center"), root(), dark);
        EXPECT_EQ(springboard["after"], studio::pngDataUrl(sb.after.get()));
    }
    // This scene belongs to SpringBoard, so asking for it with the Messages app is a contradiction
    // and is refused.
    EXPECT_EQ(post("/api/preview", {{"app", "com.apple.MobileSMS"}, {"scene", "springboard-home"}}).status, 400);

    // A change to the device's files draws "before" again.
    ok(post("/api/settings", {{"primary", "#123456"}}));
    // The identifier follows the device's files and not the pixels: the stored primary changed, so
    // it is new and the picture is sent again, although the picture itself is equal to the first.
    const json afterChange = ok(post("/api/preview", {{"app", "com.apple.MobileSMS"}, {"primary", "#ff0000"},
                                                      {"haveBefore", first["beforeId"]}}));
    EXPECT_NE(afterChange["beforeId"], first["beforeId"]);
    EXPECT_EQ(afterChange["before"], first["before"]);
    // Puts the device's primary back, because the last lines of this test expect the device's own
    // #10b6ec.
    ok(post("/api/settings", {{"primary", "#10b6ec"}}));
    EXPECT_NE(green["after"], first["after"]);
    // These characters are the start of any PNG in base64, its fixed signature. rfind with
    // position 0 tests for a prefix.
    EXPECT_EQ(green["after"].get<std::string>().rfind("data:image/png;base64,iVBORw0KGgo", 0), 0u);

    // The contrast list follows the colours: white text on near-white fails with
    // a suggestion; on navy it passes.
    const auto textOnPrimary = [](const json& preview) {
        for (const json& p : preview["contrast"]["pairs"])
            if (p["what"].get<std::string>().rfind("text on primary", 0) == 0) return p;
        return json();
    };
    const json pale = ok(post("/api/preview", {{"primary", "#f4f4f4"}, {"text", "#ffffff"}}));
    const json paleText = textOnPrimary(pale);
    ASSERT_TRUE(paleText.is_object()) << pale["contrast"].dump();
    EXPECT_FALSE(paleText["passes"].get<bool>());
    EXPECT_FALSE(pale["contrast"]["textPasses"].get<bool>());
    ASSERT_TRUE(paleText["suggestion"].is_object());
    // The suggestion is used exactly as given: its key becomes a field of the request. The white
    // text is left out on purpose, so the suggested colour can take its place.
    const json fixed = ok(post("/api/preview", {{"primary", "#f4f4f4"},
                                                {paleText["suggestion"]["key"], paleText["suggestion"]["value"]}}));
    EXPECT_TRUE(textOnPrimary(fixed)["passes"].get<bool>()) << "the suggestion passes once used";
    const json navy = ok(post("/api/preview", {{"primary", "navy"}, {"text", "#ffffff"}}));
    EXPECT_TRUE(textOnPrimary(navy)["passes"].get<bool>());
    EXPECT_GT(textOnPrimary(navy)["ratio"].get<double>(), 7.0);

    // With neither app nor colours in the request, the generic scene is drawn in the colours
    // stored on the device.
    const json generic = ok(post("/api/preview", json::object()));
    EXPECT_EQ(generic["scene"], scene::builtinScene("generic").name);
    EXPECT_EQ(generic["palette"]["primary"]["hex"], "#10b6ec");  // the device's own colours
}

// An app switched off draws the same halves, and the notes say which setting
// holds it back and how to change it.
TEST_F(StudioTest, NotesSayWhyTheHalvesDoNotDiffer) {
    // The command line changes the setting while the server is already running, so the preview
    // below has to see the device's files as they are now. The rest of the test means nothing if
    // this fails, hence the assertion.
    ASSERT_EQ(testing_support::runTool({"settings", "--root", root().string(), "set", "DisabledApp-com.apple.MobileSMS",
                                        "true"})
                  .status,
              0);
    const json off = ok(post("/api/preview", {{"app", "com.apple.MobileSMS"}}));
    // No palette is resolved for an app that is switched off, and the answer says so with null
    // instead of leaving colours that were not used.
    EXPECT_TRUE(off["palette"].is_null());
    ASSERT_EQ(off["notes"].size(), 2u) << off["notes"];
    // The note contains a complete command, with this test's own root in it. Any change to the
    // wording of the tool's note has to be made here as well.
    EXPECT_NE(off["notes"][0].get<std::string>().find(
                  "com.apple.MobileSMS is switched off (setting \"DisabledApp-com.apple.MobileSMS\" is true); "
                  "`tintara settings --root " + root().string() + " set DisabledApp-com.apple.MobileSMS false`"),
              std::string::npos)
        << off["notes"][0];
    // The second note states the result and points to the first for its cause, so their order
    // matters.
    EXPECT_EQ(off["notes"][1], "the two halves are the same (appSwitchedOff, above)");
}

// Presets, overrides, colours and reset go through the pane, as the command
// line does: the files land where the pane writes them and the pane's
// refusals come back as 422 with nothing written.
TEST_F(StudioTest, ManagesPresetsOverridesAndSettingsThroughThePane) {
    const json initial = ok(get("/api/state"));
    EXPECT_EQ(initial["settings"]["primary"], "#10b6ec");
    EXPECT_TRUE(initial["presets"].empty());
    EXPECT_EQ(initial["apps"][0]["bundleIdentifier"], "com.apple.springboard");

    // Colours are stored in one form: the name "white" comes back as #ffffff. The preset's name
    // becomes its file name.
    const json saved = ok(post("/api/presets/save", {{"name", "Ocean"}, {"primary", "#003366"}, {"text", "white"}}));
    EXPECT_EQ(saved["saved"], "Ocean");
    EXPECT_EQ(saved["primary"], "#003366");
    EXPECT_EQ(saved["text"], "#ffffff");
    EXPECT_TRUE(std::filesystem::exists(onDevice(std::string(kPresets) + "Ocean.plist")));

    json state = ok(get("/api/state"));
    EXPECT_EQ(state["settings"]["primary"], "#10b6ec") << "saving a preset leaves the device's colours alone";
    ASSERT_EQ(state["presets"].size(), 1u);
    EXPECT_EQ(state["presets"][0]["name"], "Ocean");
    EXPECT_EQ(state["presets"][0]["secondary"], "#ce5417") << "a colour not given is the device's";

    // A name listed already is replaced only when asked, and stays listed once.
    const Answer taken = post("/api/presets/save", {{"name", "Ocean"}, {"primary", "#004488"}});
    EXPECT_EQ(taken.status, 409);
    EXPECT_EQ(taken.body["exists"], true);
    EXPECT_EQ(ok(get("/api/state"))["presets"][0]["primary"], "#003366");
    ok(post("/api/presets/save", {{"name", "Ocean"}, {"primary", "#004488"}, {"replace", true}}));
    state = ok(get("/api/state"));
    ASSERT_EQ(state["presets"].size(), 1u) << state["presets"];
    EXPECT_EQ(state["presets"][0]["primary"], "#004488");
    // Back to #003366, the colour that the override and the loading of this preset are checked
    // against further down.
    ok(post("/api/presets/save", {{"name", "Ocean"}, {"primary", "#003366"}, {"text", "white"}, {"replace", true}}));
    EXPECT_EQ(ok(get("/api/state"))["presets"].size(), 1u);

    // These names would climb out of the presets folder, make a hidden file or point into a
    // subfolder.
    for (const char* unsafe : {"../escape", ".hidden", "a/b"}) {
        const Answer refused = post("/api/presets/save", {{"name", unsafe}, {"primary", "#777777"}});
        EXPECT_EQ(refused.status, 422) << unsafe << ": " << refused.body.dump();
    }
    EXPECT_EQ(ok(get("/api/state"))["settings"]["primary"], "#10b6ec") << "a refused save changes no colour";
    // Where the first name would have led: Presets/ plus "../escape" plus ".plist" is escape.plist
    // one folder up.
    EXPECT_FALSE(std::filesystem::exists(onDevice("/var/mobile/Library/Tintara/escape.plist")));
    EXPECT_EQ(post("/api/presets/load", {{"name", "Nowhere"}}).status, 422);
    // First an unknown preset with a good app, then a known preset with a bad app, so each refusal
    // has a single cause.
    EXPECT_EQ(post("/api/overrides/use", {{"preset", "Nowhere"}, {"app", "net.whatsapp.WhatsApp"}}).status, 422);
    EXPECT_EQ(post("/api/overrides/use", {{"preset", "Ocean"}, {"app", "../../x"}}).status, 422);

    const json used = ok(post("/api/overrides/use", {{"preset", "Ocean"}, {"app", "net.whatsapp.WhatsApp"}}));
    EXPECT_EQ(used["preset"], "Ocean");
    EXPECT_TRUE(std::filesystem::exists(onDevice(std::string(kOverrides) + "net.whatsapp.WhatsApp.plist")));
    // The override hides colours tried on the page for that app, and the page is told.
    const json hidden = ok(post("/api/preview", {{"app", "net.whatsapp.WhatsApp"}, {"primary", "#aa00aa"}}));
    EXPECT_EQ(hidden["palette"]["primary"]["hex"], "#003366");
    ASSERT_EQ(hidden["notes"].size(), 2u) << hidden["notes"];
    EXPECT_NE(hidden["notes"][0].get<std::string>().find("override file"), std::string::npos);
    EXPECT_NE(hidden["notes"][1].get<std::string>().find("takes its colours from its override file (preset \"Ocean\")"),
              std::string::npos);
    state = ok(get("/api/state"));
    ASSERT_EQ(state["overrides"].size(), 1u);
    EXPECT_EQ(state["overrides"][0]["app"], "net.whatsapp.WhatsApp");

    // Moves the device away from #003366 first, so that loading the preset has a change to make
    // and the check can notice it.
    ok(post("/api/settings", {{"primary", "#123456"}}));
    EXPECT_EQ(ok(post("/api/presets/load", {{"name", "Ocean"}}))["primary"], "#003366");
    EXPECT_EQ(ok(get("/api/state"))["settings"]["primary"], "#003366");

    EXPECT_EQ(ok(post("/api/overrides/clear", {{"app", "net.whatsapp.WhatsApp"}}))["cleared"], true);
    EXPECT_FALSE(std::filesystem::exists(onDevice(std::string(kOverrides) + "net.whatsapp.WhatsApp.plist")));
    ok(post("/api/presets/delete", {{"name", "Ocean"}}));
    EXPECT_FALSE(std::filesystem::exists(onDevice(std::string(kPresets) + "Ocean.plist")));

    // Something for the reset to remove: Ocean and its override are gone by now, and without a new
    // preset and override the empty lists below would prove nothing.
    ok(post("/api/presets/save", {{"name", "Dusk"}}));
    ok(post("/api/overrides/use", {{"preset", "Dusk"}, {"app", "com.apple.mobilemail"}}));
    EXPECT_TRUE(ok(post("/api/respring", json::object()))["restarted"].get<bool>());
    // Reset empties the presets and overrides only. The primary is still #003366, which loading
    // Ocean left on the device.
    ok(post("/api/reset", json::object()));
    state = ok(get("/api/state"));
    EXPECT_TRUE(state["presets"].empty());
    EXPECT_TRUE(state["overrides"].empty());
    EXPECT_EQ(state["settings"]["primary"], "#003366") << "reset keeps the settings";
}

// A picture's palette comes back with its guarantees, nothing stored; a file
// that is no picture is refused. A theme exported and checked on the same
// device changes nothing; a damaged one is refused whole.
TEST_F(StudioTest, PaletteFromAPictureAndTheThemeFile) {
    // Makes a 64 by 64 PNG in memory. The lower 24 rows are painted blue over the orange, which
    // leaves 40 of 64 rows, or 62.5 percent, orange. That gives the palette two clearly different
    // colours to find.
    const auto picture = [] {
        cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 64, 64);
        cairo_t* cr = cairo_create(s);
        cairo_set_source_rgb(cr, 0.9, 0.5, 0.1);  // a sunset: orange over dark blue
        cairo_paint(cr);
        cairo_set_source_rgb(cr, 0.1, 0.1, 0.4);
        cairo_rectangle(cr, 0, 40, 64, 24);
        cairo_fill(cr);
        cairo_destroy(cr);
        std::string png;
        // Cairo hands over the PNG in pieces, and the callback appends each to the string passed
        // as its closure. It is a plain C function pointer, so the lambda can capture nothing. The
        // surface has to live until this call is done, while the context can go earlier.
        cairo_surface_write_to_png_stream(
            s,
            [](void* c, const unsigned char* d, unsigned n) {
                static_cast<std::string*>(c)->append(reinterpret_cast<const char*>(d), n);
                return CAIRO_STATUS_SUCCESS;
            },
            &png);
        cairo_surface_destroy(s);
        return png;
    }();
    const std::string path = "/api/palette-from-image";
    httplib::Result r = client_->Post(path, {{"X-Tintara-Token", server_->token()}}, picture, "image/png");
    ASSERT_TRUE(r);
    ASSERT_EQ(r->status, 200) << r->body;
    const json p = json::parse(r->body);
    // The palette's promises: a ratio of at least 7 for the text and at least 3 for the secondary.
    EXPECT_GE(p["textRatio"].get<double>(), 7.0);
    EXPECT_GE(p["secondaryRatio"].get<double>(), 3.0);
    EXPECT_EQ(p["primary"].get<std::string>().size(), 7u);
    ASSERT_EQ(p["palettes"].size(), 3u) << "the three audited palettes of palette --from-image";
    int fewest = 1 << 30;
    for (const json& o : p["palettes"]) {
        EXPECT_EQ(o["passes"].get<bool>(), o["fails"].get<int>() == 0);
        fewest = std::min(fewest, o["fails"].get<int>());
        // The colours at the top level of the answer have to be those of the palette named as
        // chosen, not a separate result.
        if (o["name"] == p["chosen"]) {
            EXPECT_EQ(o["primary"], p["primary"]);
            EXPECT_EQ(o["text"], p["text"]);
            EXPECT_EQ(o["fails"].get<int>(), fewest) << "the chosen one has the fewest failures";
        }
    }
    EXPECT_FALSE(std::filesystem::exists(onDevice(kSettings))) << "a picture's palette is only tried";
    r = client_->Post(path, {{"X-Tintara-Token", server_->token()}}, "not a picture", "image/png");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 422) << r->body;

    // Gives the exported theme a preset, so the check that follows covers more than the device's
    // colours.
    ok(post("/api/presets/save", {{"name", "Ocean"}, {"primary", "#003366"}}));
    const json exported = ok(get("/api/theme"));
    ASSERT_EQ(exported["theme"]["presets"].size(), 1u);
    EXPECT_EQ(exported["theme"]["presets"][0]["name"], "Ocean");
    const json plan = ok(post("/api/theme/check", exported["theme"]));
    EXPECT_TRUE(plan["dryRun"].get<bool>());
    // The loop below would pass without testing anything if the list were empty.
    ASSERT_FALSE(plan["changes"].empty());
    for (const json& c : plan["changes"]) EXPECT_EQ(c["action"], "unchanged") << c.dump();

    // One bad preset name next to a colour change that is fine by itself. An import that wrote
    // piece by piece could leave #abcdef behind, so finding #10b6ec afterwards shows that the
    // theme was refused as a whole.
    json damaged = exported["theme"];
    damaged["presets"].push_back({{"name", "../escape"}, {"colours", {{"primary", "#000000"}}}});
    damaged["colours"]["primary"] = "#abcdef";
    const Answer refused = post("/api/theme/import", damaged);
    EXPECT_EQ(refused.status, 422) << refused.body.dump();
    EXPECT_EQ(ok(get("/api/state"))["settings"]["primary"], "#10b6ec") << "nothing of a damaged theme is written";

    // The same colour change without the bad preset is accepted, which shows that the preset alone
    // caused the refusal above.
    json changed = exported["theme"];
    changed["colours"]["primary"] = "#abcdef";
    const json imported = ok(post("/api/theme/import", changed));
    EXPECT_FALSE(imported["dryRun"].get<bool>());
    EXPECT_EQ(ok(get("/api/state"))["settings"]["primary"], "#abcdef");
}

}  // namespace
}  // namespace studio_test
