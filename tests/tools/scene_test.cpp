// Scenes: reading and checking the file, running the steps as ordinary sends in
// a process (with and without the tweak), errors that name the position, the
// object and the selector, and the built-in scenes.
#include "tools/engine/scene.h"

#include <gtest/gtest.h>

#include <set>

#include "platform/foundation/files.h"
#include "platform/uikit/drawing/uicolor.h"
#include "platform/uikit/text/label.h"
#include "tests/support/fixtures.h"
#include "tests/support/tweak_fixtures.h"
#include "tools/engine/render/renderer.h"
#include "tools/engine/rows.h"

using nlohmann::json;
using scene::SceneError;

namespace {

// Runs f and gives back the text of the SceneError it throws, or "no error" when it returns
// normally. Only SceneError is caught, so an exception of another type leaves the helper and fails
// the test that called it. The success text matters: some tests compare with it exactly, and in
// the others it contains none of the fragments they search for.
std::string errorOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const SceneError& e) {
        return e.what();
    }
    return "no error";
}

// Parses without running, so the faults tested through this helper have to be found before there
// is a process. The name "s.json" is what the expected positions begin with, as in "s.json:3:".
std::string parseError(const std::string& text) {
    return errorOf([&] { scene::parseScene(text, "s.json", {}); });
}

// A label in a view, its colour set by the app, laid out, with a report.
const char* kLabelScene = R"({
  "app": "com.example.notes",
  "root": "screen",
  "steps": [
    {"new": "screen", "class": "UIView", "init": "initWithFrame:", "args": [[0, 0, 320, 568]]},
    {"new": "label", "class": "UILabel", "init": "initWithFrame:", "args": [[10, 30, 300, 40]], "in": "screen"},
    {"send": "setText:", "to": "label", "args": ["Hello"]},
    {"send": "setTextColor:", "to": "label", "args": [{"color": "#ff0000"}]},
    {"send": "superview", "to": "label", "as": "parent"},
    {"new": "table", "class": "UITableView", "init": "initWithFrame:style:", "args": [[0, 100, 320, 300], 1], "in": "screen"},
    {"new": "cell", "class": "UITableViewCell", "init": "initWithStyle:reuseIdentifier:", "args": [0, null]},
    {"new": "cell2", "class": "UITableViewCell", "init": "initWithStyle:reuseIdentifier:", "args": [0, "row"]},
    {"platform": "insertCell", "table": "table", "cell": "cell"},
    {"platform": "insertCell", "table": "table", "cell": "cell2"},
    {"layout": "screen"}
  ],
  "report": [
    {"object": "label", "get": "textColor"},
    {"name": "text", "object": "label", "get": "text"},
    {"name": "parent", "object": "label", "get": "superview"},
    {"name": "second row", "object": "cell2", "get": "frame"},
    {"name": "background", "object": "screen", "get": "backgroundColor"},
    {"name": "hidden", "object": "label", "get": "isHidden"}
  ]
})";

// A table test: each text goes through the parser alone, and its message must contain the expected
// fragment. The wording around the fragment is free to change without breaking a case.
TEST(SceneParseTest, ShapeErrorsNameTheLineColumnAndWhat) {
    struct Case {
        std::string text;
        std::string expected;  // a part of the message
    };
    const std::vector<Case> cases = {
        {"{\n  \"app\": \"x\",\n  \"root\": \"a\" \"steps\": []}", "s.json:3:"},
        {"{\n  \"app\": \"x\",\n  \"root\": \"a\" \"steps\": []}", "malformed JSON"},
        {"[1, 2]", "a scene must be a JSON object"},
        {R"({"app": "x", "root": "a", "steps": [], "colour": 1})", "unknown key \"colour\""},
        {R"({"root": "a", "steps": []})", "missing \"app\""},
        {R"({"app": 3, "root": "a", "steps": []})", "\"app\" must be a bundle identifier or null"},
        {R"({"app": "x", "root": "a", "steps": []})", "no step makes the root object \"a\""},
        {"{\"app\": \"x\", \"root\": \"a\", \"steps\": [\n  {\"send\": \"layoutSubviews\", \"to\": \"b\"}]}",
         "s.json:2:"},
        {R"({"app": "x", "root": "a", "steps": [{"send": "layoutSubviews", "to": "b"}]})",
         "no object named \"b\" has been made before this step"},
        {R"({"app": "x", "root": "a", "steps": [{"new": "a", "class": "UIView"}, {"new": "a", "class": "UIView"}]})",
         "the name \"a\" is already taken"},
        {R"({"app": "x", "root": "a", "steps": [{"new": "a", "class": "UIView", "layout": "a"}]})",
         "exactly one of \"new\", \"send\", \"layout\", \"platform\", \"subclass\" or \"ivar\""},
        {R"({"app": "x", "root": "a", "steps": [{"new": "a"}]})", "missing \"class\""},
        {R"({"app": "x", "root": "a", "steps": [{"new": "a", "class": "UIView", "args": 3}]})",
         "\"args\" must be an array"},
        {R"({"app": "x", "root": "a", "steps": [{"new": "a", "class": "UIView"}, {"send": "x", "to": "a", "class": "B"}]})",
         "exactly one of \"to\""},
        {R"({"app": "x", "root": "a", "steps": [{"platform": "explode"}]})", "unknown platform action \"explode\""},
        {R"({"app": "x", "root": "a", "steps": [{"platform": "alert", "as": "a", "fields": ["pin"]}]})",
         "an alert's fields are \"login\" and \"password\""},
        {R"({"app": "x", "root": "a", "screen": {"scale": 9}, "steps": [{"new": "a", "class": "UIView"}]})",
         "\"scale\" must be a number from 1 to 4"},
        {R"({"app": "x", "root": "a", "screen": {"width": 4000, "height": 4000}, "steps": [{"new": "a", "class": "UIView"}]})",
         "the screen is too large"},
        {R"({"app": "x", "root": "a", "steps": [{"new": "a", "class": "UIView"}], "report": [{"object": "a"}]})",
         "missing \"get\""},
        {R"({"app": "x", "root": "a", "steps": [{"platform": "settings", "set": {"primary": "red"}}]})",
         "cannot set \"primary\": expected a colour value"},
        {R"({"app": "x", "root": "a", "steps": [{"platform": "settings", "set": {"statusBarStyle": 2.5}}]})",
         "must be true, false, an integer or a string"},
        {R"({"app": "x", "root": "a", "steps": [{"platform": "settings", "set": {"colour": "#ffffff"}}]})",
         "cannot set \"colour\": unknown setting"},
        {R"({"app": "x", "root": "a", "steps": [{"platform": "settings", "set": {"enabled": 2}}]})",
         "expected a Boolean"},
        {R"({"app": "x", "root": "a", "steps": [{"platform": "settings", "set": {"text": "#ffffff"}, "unset": ["text"]}]})",
         "\"text\" is both set and unset"},
        {R"({"app": "x", "root": "a", "steps": [{"platform": "settings"}]})", "needs \"set\" or \"unset\""},
        {R"({"app": "x", "root": "a", "steps": [{"platform": "tapAlert"}]})", "missing \"button\""},
        {R"({"app": "x", "root": "a", "steps": [{"platform": "tapAlert", "button": "OK", "optional": 1}]})",
         "\"optional\" must be true or false"},
        {R"({"app": "x", "root": "a", "steps": [{"subclass": "MyView"}]})", "missing \"of\""},
        {R"({"app": "x", "root": "a", "steps": [{"ivar": "_label", "of": "b", "as": "c"}]})",
         "no object named \"b\" has been made before this step"},
        {R"({"app": "x", "root": "a", "steps": [{"new": "a", "class": "UIView"}], "report": [{"platform": "crashes"}]})",
         "unknown platform report \"crashes\""},
        {R"({"app": "x", "root": "a", "steps": [{"new": "a", "class": "UIView"}], "report": [{"platform": "starts"}]})",
         "missing \"app\""},
        {R"({"app": "x", "root": "a", "steps": [{"new": "a", "class": "UIView"}], "report": [{"object": "a", "ivar": "_x", "args": []}]})",
         "\"args\" go with \"get\""},
        {R"({"app": "x", "root": "a", "steps": [{"new": "a", "class": "UIView"}], "report": [{"sendsTo": "b"}]})",
         "no object named \"b\" has been made before this step"},
        {"{\"app\": \"x\", \"root\": \"a\", \"steps\": [{\"new\": \"a\", \"class\": \"UIView\"}], \"report\": [\n"
         "  {\"sendsTo\": [\"a\",\n  \"b\"]}]}",
         "s.json:3:6: no object named \"b\""},
        {R"({"app": "x", "root": "a", "steps": [{"new": "a", "class": "UIView"}], "report": [{"sendsTo": []}]})",
         "\"sendsTo\" must name an object or a list of objects"},
        {R"({"app": "x", "root": "a", "steps": [{"new": "a", "class": "UIView"}], "report": [{"sendsTo": "a", "get": "x"}]})",
         "unknown key \"get\""},
        {R"({"app": "x", "root": "a", "steps": [{"new": "a", "class": "UIView"}], "report": [{"object": "a", "get": "x", "allAttributes": 1}]})",
         "\"allAttributes\" must be true or false"},
    };
    // EXPECT and not ASSERT, so that one wrong message does not hide the cases after it. The text
    // is parsed a second time only to print the message actually given.
    for (const Case& c : cases)
        EXPECT_NE(parseError(c.text).find(c.expected), std::string::npos) << c.text << "\n-> " << parseError(c.text);
}

// Gives only part of the screen, so that the values from the text and the defaults can be told
// apart in one scene.
TEST(SceneParseTest, ReadsTheScreenAndDefaults) {
    scene::Scene s = scene::parseScene(
        R"({"title": "T", "app": null, "root": "a", "screen": {"width": 100, "statusBar": false},
            "steps": [{"new": "a", "class": "UIView"}]})",
        "s.json", {});
    // A "title" becomes the scene's name and wins over the file name "s.json".
    EXPECT_EQ(s.name, "T");
    // A null "app" is accepted and leaves the optional empty. Leaving the key out is an error, as
    // the case for missing "app" above shows.
    EXPECT_FALSE(s.app.has_value());
    // Width and status bar come from the text. Height 568 and scale 2 are not in it, so they are
    // the defaults, each filled in on its own and not only when the whole "screen" is absent.
    EXPECT_EQ(s.screen.width, 100);
    EXPECT_EQ(s.screen.height, 568);
    EXPECT_EQ(s.screen.scale, 2);
    EXPECT_FALSE(s.screen.statusBar);
    // Without a title the name is taken from the path with its folder and extension removed:
    // "dir/label.json" gives "label".
    EXPECT_EQ(scene::parseScene(kLabelScene, "dir/label.json", {}).name, "label");
}

// Adds nothing to DeviceTest. The tests start a process with startBare before anything else,
// because runScene is handed Process::current().
class SceneRunTest : public testing_support::DeviceTest {};

// Runs the label scene without the tweak, so the values read back are the ones the steps set or
// the platform worked out.
TEST_F(SceneRunTest, StepsAreSendsAndTheReportReadsGetters) {
    startBare("com.example.notes");
    scene::Scene s = scene::parseScene(kLabelScene, "label.json", {});
    scene::RunResult run = scene::runScene(s, platform::Process::current());
    // Stops here if the run gave no root, since the checks that follow are about that object and
    // its tree.
    ASSERT_TRUE(run.root);
    // The root is the very object made under the name in "root", compared by pointer, and not a
    // copy or a wrapper of its own.
    EXPECT_EQ(run.root.get(), run.objects.at("screen").get());
    // A report entry without a "name" is keyed by object and getter joined with a dot. The colour
    // #ff0000 comes back as red, green, blue and alpha from 0 to 1, with alpha 1 because the step
    // gave none.
    EXPECT_EQ(run.report["label.textColor"], json::parse("[1.0, 0.0, 0.0, 1.0]"));
    EXPECT_EQ(run.report["text"], "Hello");
    // The view has two names by now, "screen" from its making and "parent" from the "as" of the
    // superview step. The report uses the one it was made with.
    EXPECT_EQ(run.report["parent"], "screen");  // objects the scene named are reported by name
    // No step gives the cell a frame. It was inserted second, so it lies one row of 44 below the
    // first, as wide as the table's 320.
    EXPECT_EQ(run.report["second row"], json::parse("[0.0, 44.0, 320.0, 44.0]"));  // laid out by the table
    // The scene never sets this background, so the getter answers nil, which is reported as a JSON
    // null under its key and not left out.
    EXPECT_TRUE(run.report["background"].is_null());
    EXPECT_EQ(run.report["hidden"], false);
    // "as" stores the object a send returned, not a copy: the superview of the label is the same
    // pointer as the screen.
    EXPECT_EQ(run.objects.at("parent").get(), run.objects.at("screen").get());
}

// Faults in scenes that have the right shape but go wrong against real classes, selectors and
// argument types.
TEST_F(SceneRunTest, RunErrorsNameThePositionObjectSelectorAndArgument) {
    startBare("com.example.notes");
    // Puts the step under test on the third line, after the opening line and the one that makes
    // "v", which is why the cases expect "r.json:3:". The scene says app "x" while the process is
    // com.example.notes: runScene works in the process it is given and does not launch the scene's
    // app.
    auto runError = [](const std::string& steps) {
        std::string text =
            "{\"app\": \"x\", \"root\": \"v\", \"steps\": [\n"
            "{\"new\": \"v\", \"class\": \"UIView\", \"init\": \"initWithFrame:\", \"args\": [[0,0,10,10]]},\n" +
            steps + "]}";
        return errorOf([&] { scene::runScene(scene::parseScene(text, "r.json", {}), platform::Process::current()); });
    };
    struct Case {
        std::string step;
        std::vector<std::string> expected;
    };
    // Arguments are numbered from 1 and not converted: 1 is no Boolean for setHidden: and 1.5 no
    // integer for setTag:. A bare string where an object is wanted is looked up as an object's
    // name, so "#ff0000" fails with a hint at the {"color": ...} form. Adding a view to itself is
    // refused too, and that refusal must arrive as a SceneError with a position, because errorOf
    // catches nothing else.
    const std::vector<Case> cases = {
        {R"({"new": "w", "class": "UIWidget"})", {"r.json:3:", "cannot make \"w\": unknown class \"UIWidget\""}},
        {R"({"send": "fly", "to": "v"})", {"r.json:3:", "\"v\" (UIView) does not respond to \"fly\""}},
        {R"({"send": "setFrame:", "to": "v", "args": ["wide"]})",
         {"r.json:3:", "argument 1 of -[UIView setFrame:] must be a rectangle"}},
        {R"({"send": "setFrame:", "to": "v", "args": []})",
         {"-[UIView setFrame:] sent to \"v\" takes 1 argument(s), 0 given"}},
        {R"({"send": "setHidden:", "to": "v", "args": [1]})",
         {"argument 1 of -[UIView setHidden:] must be true or false"}},
        {R"({"send": "setBackgroundColor:", "to": "v", "args": ["#ff0000"]})",
         {"no object named \"#ff0000\"", "{\"color\": ...}"}},
        {R"({"send": "setBackgroundColor:", "to": "v", "args": [{"color": "mauve"}]})",
         {"unknown colour name \"mauve\""}},
        {R"({"send": "addSubview:", "to": "v", "args": ["v"]})", {"r.json:3:", "can't add a view to itself"}},
        {R"({"send": "setBackgroundColor:", "to": "v", "args": [{"image": "../secret.png"}]})",
         {"relative to the scene's folder"}},
        {R"({"send": "setTag:", "to": "v", "args": [1.5]})", {"must be an integer"}},
    };
    // Each case may list several fragments, such as the position and the reason. All of them must
    // be in the message, in whatever order.
    for (const Case& c : cases) {
        std::string message = runError(c.step);
        for (const std::string& part : c.expected)
            EXPECT_NE(message.find(part), std::string::npos) << c.step << "\n-> " << message;
    }
}

// One scene passes colours by name and by hex with an alpha, a drawn image, an attributed string
// and plain numbers, and reads each back through a getter to show that it arrived unchanged.
TEST_F(SceneRunTest, ArgumentsOfTheCommonKinds) {
    startBare("com.example.notes");
    // The last step has "class" in place of "to", which sends to the class itself, and "as" keeps
    // the answer so that the report can ask it for its style.
    const char* text = R"({"app": "x", "root": "v", "steps": [
        {"new": "v", "class": "UIView", "init": "initWithFrame:", "args": [[0, 0, 50, 50]]},
        {"send": "setBackgroundColor:", "to": "v", "args": [{"color": "clear"}]},
        {"send": "setTintColor:", "to": "v", "args": [{"color": "#336699:0.5"}]},
        {"new": "iv", "class": "UIImageView", "init": "initWithImage:",
         "args": [{"image": {"size": [8, 4], "color": "#00ff00", "shape": "circle", "template": true}}], "in": "v"},
        {"new": "l", "class": "UILabel", "in": "v"},
        {"send": "setAttributedText:", "to": "l", "args": [{"text": "Hi", "color": "white"}]},
        {"send": "setAlpha:", "to": "v", "args": [0.5]},
        {"send": "sharedApplication", "class": "UIApplication", "as": "app"}],
      "report": [
        {"name": "bg", "object": "v", "get": "backgroundColor"},
        {"name": "tint", "object": "v", "get": "tintColor"},
        {"name": "size", "object": "iv", "get": "frame"},
        {"name": "attributed", "object": "l", "get": "attributedText"},
        {"name": "alpha", "object": "v", "get": "alpha"},
        {"name": "style", "object": "app", "get": "statusBarStyle"}]})";
    scene::RunResult run = scene::runScene(scene::parseScene(text, "k.json", {}), platform::Process::current());
    // The colour "clear" is a real colour object with four zero components, so it is reported as
    // numbers. A background that was never set would be null.
    EXPECT_EQ(run.report["bg"], json::parse("[0.0, 0.0, 0.0, 0.0]"));
    // The hex digits 33, 66 and 99 are 51, 102 and 153 of 255, which is 0.2, 0.4 and 0.6. The part
    // after the colon is the alpha.
    EXPECT_EQ(run.report["tint"], json::parse("[0.2, 0.4, 0.6, 0.5]"));
    // No frame is given for the image view. initWithImage: sizes it from the 8 by 4 image and
    // leaves its origin at zero.
    EXPECT_EQ(run.report["size"], json::parse("[0.0, 0.0, 8.0, 4.0]"));
    // The colour covers the whole text, so there is a single run. Its range is a start and a
    // length, not a start and an end.
    EXPECT_EQ(run.report["attributed"], json::parse(R"({"text": "Hi", "runs": [{"range": [0, 2], "color": [1.0, 1.0, 1.0, 1.0]}]})"));
    EXPECT_EQ(run.report["alpha"], 0.5);
    EXPECT_EQ(run.report["style"], 0);
}

// A subclass made by a scene inherits everything, and objects held only in
// instance variables can be named and reported.
TEST_F(SceneRunTest, SubclassesAndInstanceVariables) {
    // The process has to be running before the scene, since the subclass the scene defines is
    // registered in it.
    startBare("com.example.notes");
    // Order matters here: the subclass must be defined before "header" is made from it, and the
    // instance variable can be named only once "header" exists. No step makes the labels; they
    // come with the inherited initializer.
    const char* text = R"({"app": "x", "root": "header", "steps": [
        {"subclass": "NotesHeaderView", "of": "ABContactHeaderView"},
        {"new": "header", "class": "NotesHeaderView", "init": "initWithFrame:", "args": [[0, 0, 320, 96]]},
        {"ivar": "_nameLabel", "of": "header", "as": "name"},
        {"send": "setText:", "to": "name", "args": ["Kim"]}],
      "report": [
        {"name": "class", "object": "header", "get": "class"},
        {"name": "superclass", "object": "header", "get": "superclass"},
        {"object": "header", "ivar": "_nameLabel"},
        {"object": "header", "ivar": "_nameLabel", "get": "text"},
        {"name": "tagline", "object": "header", "ivar": "_taglineLabel", "get": "text"}]})";
    scene::RunResult run = scene::runScene(scene::parseScene(text, "k.json", {}), platform::Process::current());
    // A class that a getter answers is reported by its name, also when the scene itself defined
    // that class.
    EXPECT_EQ(run.report["class"], "NotesHeaderView");
    EXPECT_EQ(run.report["superclass"], "ABContactHeaderView");
    // An entry with "ivar" and no "get" reports the object held in the variable, and its key is
    // the object and the variable joined with a dot.
    EXPECT_EQ(run.report["header._nameLabel"], "name") << "a named object is reported by its name";
    // Adding "get" sends the getter to the held object and lengthens the key by its name. The text
    // was set through the name "name", so reading it here through the variable shows that both
    // lead to the same label.
    EXPECT_EQ(run.report["header._nameLabel.text"], "Kim");
    EXPECT_TRUE(run.report["tagline"].is_null()) << "a label without text answers nil";
    // The subclass exists in this process for later steps, and nowhere else.
    EXPECT_NE(rt::objc_getClass("NotesHeaderView"), nullptr);
}

// The run errors of the "subclass", "ivar" and "tapAlert" steps, which depend on what the process
// holds at that moment.
TEST_F(SceneRunTest, ErrorsOfTheNewStepsNameThePosition) {
    startBare("com.example.notes");
    auto runError = [](const std::string& steps) {
        std::string text =
            "{\"app\": \"x\", \"root\": \"v\", \"steps\": [\n"
            "{\"new\": \"v\", \"class\": \"UIView\", \"init\": \"initWithFrame:\", \"args\": [[0,0,10,10]]},\n"
            "{\"new\": \"item\", \"class\": \"UINavigationItemView\"},\n" +
            steps + "]}";
        return errorOf([&] { scene::runScene(scene::parseScene(text, "r.json", {}), platform::Process::current()); });
    };
    // The two "ivar" cases differ on purpose: a UIView has no variable "_label" at all, while
    // "item" does have "_item" but nothing in it. Each gets its own message, so that a misspelt
    // variable can be told from an empty one.
    const std::vector<std::pair<std::string, std::vector<std::string>>> cases = {
        {R"({"subclass": "UIView", "of": "UIView"})", {"r.json:4:", "a class named \"UIView\" already exists"}},
        {R"({"subclass": "MyView", "of": "UIWidget"})", {"r.json:4:", "unknown class \"UIWidget\""}},
        {R"({"ivar": "_label", "of": "v", "as": "l"})",
         {"r.json:4:", "\"v\" (UIView) has no instance variable \"_label\""}},
        {R"({"ivar": "_item", "of": "item", "as": "i"})", {"r.json:4:", "\"item\" holds nil in \"_item\""}},
        {R"({"platform": "tapAlert", "button": "OK"})",
         {"r.json:4:", "no alert is shown in the scene's process to tap \"OK\""}},
    };
    for (const auto& [step, expected] : cases) {
        std::string message = runError(step);
        for (const std::string& part : expected)
            EXPECT_NE(message.find(part), std::string::npos) << step << "\n-> " << message;
    }
    // An optional tap with no alert shown does nothing.
    EXPECT_EQ(runError(R"({"platform": "tapAlert", "button": "OK", "optional": true})"), "no error");
}

// An attributed string is reported with its text and, per run of attributes,
// the foreground colour; runs of other attributes split it too.
TEST(SceneReportTest, AttributedStringRuns) {
    // This test has no fixture and sets up its own device. The declarations are destroyed in
    // reverse order: the scope leaves the process first, then the device goes, and the folder it
    // was given goes last.
    testing_support::TempDir dir;
    platform::Device device(dir.path());
    platform::Process::Scope scope(device.launch(std::string("com.example.notes"), false));
    ns::AttributedString s("Hello world");
    // A range is a start and a length. Red covers characters 0 to 4 and the white background 3 to
    // 7, so in the 11 characters the attributes change at 3, 5 and 8, which gives four runs.
    s.addAttribute(ns::NSForegroundColorAttributeName, ui::rgba(1, 0, 0), {0, 5});
    s.addAttribute(ns::NSBackgroundColorAttributeName, ui::whiteColor(), {3, 5});
    json red = json::parse("[1.0, 0.0, 0.0, 1.0]");
    // With the default arguments the background is not written out, yet it still splits the runs:
    // the first two are both red and stay separate because only the second has a background. The
    // empty braces mean that no objects have names here.
    EXPECT_EQ(scene::reportValue(ns::AttrStr(s), {}),
              (json{{"text", "Hello world"},
                    {"runs",
                     {{{"range", {0, 3}}, {"color", red}},
                      {{"range", {3, 2}}, {"color", red}},
                      {{"range", {5, 3}}, {"color", nullptr}},
                      {{"range", {8, 3}}, {"color", nullptr}}}}}));
    // Asked for every attribute, each run also gives the others it has.
    json all = scene::reportValue(ns::AttrStr(s), {}, true);
    // The checks below index the runs, so a wrong count must end the test here.
    ASSERT_EQ(all["runs"].size(), 4u);
    // An attribute that a run lacks is left out of its entry and not written as null. The
    // foreground colour is the exception.
    EXPECT_FALSE(all["runs"][0].contains("background"));
    EXPECT_EQ(all["runs"][1]["background"], json::parse("[1.0, 1.0, 1.0, 1.0]"));
    EXPECT_EQ(all["runs"][2]["background"], json::parse("[1.0, 1.0, 1.0, 1.0]"));
    EXPECT_EQ(all["runs"][2]["color"], nullptr) << "the foreground colour is always given";
    // The whole object is compared, so this also fails if a run without attributes gains an extra
    // key.
    EXPECT_EQ(all["runs"][3], (json{{"range", {8, 3}}, {"color", nullptr}}));
    // Text without attributes is still one run over its full length, with a null colour.
    EXPECT_EQ(scene::reportValue(ns::AttrStr(ns::AttributedString("plain")), {}),
              (json{{"text", "plain"}, {"runs", {{{"range", {0, 5}}, {"color", nullptr}}}}}));
    EXPECT_EQ(scene::reportValue(ns::AttrStr(ns::AttributedString("")), {}), (json{{"text", ""}, {"runs", json::array()}}));
}

// Geometry answered by a getter is reported as numbers, in the order the
// scene writes the same values as arguments.
TEST(SceneReportTest, StructValuesAreNumbers) {
    // The values are wrapped in std::any, the form reportValue takes. A rectangle becomes one flat
    // list, origin first and then size, and not two nested pairs, so a reported frame can be
    // pasted back as an argument.
    const std::vector<std::pair<std::any, json>> cases = {
        {cg::CGRect{{1, 2}, {3, 4}}, json::parse("[1.0, 2.0, 3.0, 4.0]")},
        {cg::CGPoint{5, -6}, json::parse("[5.0, -6.0]")},
        {cg::CGSize{7, 8.5}, json::parse("[7.0, 8.5]")},
        {cg::UIEdgeInsets{1, 2, 3, 4}, json::parse("[1.0, 2.0, 3.0, 4.0]")},  // top, left, bottom, right
    };
    // The type's description is printed on failure, since the numbers alone would not show which
    // struct went wrong.
    for (const auto& [value, expected] : cases)
        EXPECT_EQ(scene::reportValue(value, {}), expected) << rt::describeType(value.type());
}

// The background and font an attributed string argument gives reach the
// getter's answer and are reported, the font by its name and size.
TEST_F(SceneRunTest, EveryAttributeOfAnAttributedStringIsReported) {
    // Covers both directions: the attributes go in through a step's argument and come out through
    // the label's getter.
    startBare("com.example.notes");
    // The "font" of the attributed string is the name of an object, so the step that makes "bold"
    // has to come before the one that uses it. The image is fetched from its view and named in the
    // same way before it is made resizable.
    const char* text = R"({"app": "x", "root": "v", "steps": [
        {"new": "v", "class": "UIView"},
        {"new": "l", "class": "UILabel", "in": "v"},
        {"send": "boldSystemFontOfSize:", "class": "UIFont", "args": [15], "as": "bold"},
        {"send": "setAttributedText:", "to": "l", "args": [{"text": "Hi", "background": "#ff0000", "font": "bold"}]},
        {"new": "iv", "class": "UIImageView", "init": "initWithImage:", "args": [{"image": {"size": [8, 4]}}]},
        {"send": "image", "to": "iv", "as": "picture"},
        {"send": "resizableImageWithCapInsets:", "to": "picture", "args": [[1, 2, 3, 0.5]], "as": "stretchy"}],
      "report": [
        {"name": "all", "object": "l", "get": "attributedText", "allAttributes": true},
        {"name": "label font", "object": "l", "get": "font"},
        {"name": "size", "object": "stretchy", "get": "size"},
        {"name": "caps", "object": "stretchy", "get": "capInsets"}]})";
    const scene::Scene s = scene::parseScene(text, "k.json", {});
    scene::RunResult run = scene::runScene(s, platform::Process::current());
    const json& runs = run.report["all"]["runs"];
    // Background and font both cover the whole of "Hi", so they must share one run. The next lines
    // index it, hence ASSERT.
    ASSERT_EQ(runs.size(), 1u) << run.report["all"];
    EXPECT_EQ(runs[0]["background"], json::parse("[1.0, 0.0, 0.0, 1.0]"));
    // A font is reported as an object with a name and a size. The size is the 15 that was asked
    // for; of the name only its kind is checked, not which font it is.
    EXPECT_EQ(runs[0]["font"]["size"], 15.0);
    EXPECT_TRUE(runs[0]["font"]["name"].is_string());
    EXPECT_TRUE(run.report["label font"]["size"].is_number()) << "a font is reported by its name and size";
    // Cap insets change how an image stretches and not its size, so the resizable image still
    // reports the 8 by 4 of the original.
    EXPECT_EQ(run.report["size"], json::parse("[8.0, 4.0]"));
    // Insets come back in the order they were written: top, left, bottom, right.
    EXPECT_EQ(run.report["caps"], json::parse("[1.0, 2.0, 3.0, 0.5]"));
    const std::string message = errorOf([&] {
        scene::runScene(scene::parseScene(R"({"app": "x", "root": "v", "steps": [
            {"new": "v", "class": "UILabel"},
            {"send": "setAttributedText:", "to": "v", "args": [{"text": "Hi", "font": "none"}]}]})",
                                          "k.json", {}),
                        platform::Process::current());
    });
    EXPECT_NE(message.find("k.json:3:"), std::string::npos) << message;
    // The message says which attribute of which argument held the unknown name, because one
    // attributed string can refer to several objects.
    EXPECT_NE(message.find("no object named \"none\" for the font of argument 1 of -[UILabel setAttributedText:]"),
              std::string::npos)
        << message;
}

// The same scene in a process with the tweak: the replacements take part in
// the sends, so the label's colour is the Palette's and not what the app set.
class SceneTweakTest : public testing_support::TweakTest {};

// The steps are the ones that gave plain red in the bare process above. Only the process differs.
TEST_F(SceneTweakTest, ReplacementsTakePartInTheSteps) {
    launch("com.example.notes");
    scene::RunResult run = scene::runScene(scene::parseScene(kLabelScene, "label.json", {}), platform::Process::current());
    // Checks the kind first: a null would also differ from red, and the comparison below would
    // then pass without any colour having been reported.
    ASSERT_TRUE(run.report["label.textColor"].is_array());
    EXPECT_NE(run.report["label.textColor"], json::parse("[1.0, 0.0, 0.0, 1.0]"));
}

// Smoke test of the built-in scenes, each in a new process of its own app, first without the tweak
// and then with it.
TEST_F(SceneTweakTest, EveryBuiltInSceneRunsWithAndWithoutTheTweak) {
    // Makes sure that there are scenes at all, since the loop would pass without checking anything
    // if the list were empty.
    ASSERT_TRUE(scene::builtinScenes().count("generic"));
    for (const auto& [name, text] : scene::builtinScenes()) {
        scene::Scene s = scene::builtinScene(name);
        for (bool inject : {false, true}) {
            platform::Process& p = device().launch(s.app, inject);
            platform::Process::Scope scope(p);
            // Two kinds of failure are kept apart: a run without a root is reported by the EXPECT
            // inside, while a SceneError comes out as text and is checked on the next line
            // together with the scene's name.
            std::string error = errorOf([&] { EXPECT_TRUE(scene::runScene(s, p).root) << name; });
            EXPECT_EQ(error, "no error") << name << (inject ? " with" : " without") << " the tweak";
        }
    }
    // An app without a scene of its own gets the generic one, with its "app" replaced by the
    // identifier asked for, so that the scene runs as that app.
    EXPECT_EQ(scene::builtinSceneForApp(std::string("com.example.unknown")).app, "com.example.unknown");
    EXPECT_EQ(scene::builtinSceneForApp(std::string("com.example.unknown")).name, "Generic app");
    EXPECT_EQ(scene::builtinSceneForApp(std::string("com.apple.MobileAddressBook")).name, "Contacts");
    EXPECT_EQ(scene::builtinSceneForApp(std::string("com.apple.mobilemail")).name, "Mail")
        << "Mail's inbox stands for the app, its mailboxes and compose sheet are scenes of their own";
    EXPECT_EQ(scene::builtinSceneForApp(std::string("com.example.notes")).name, "Generic app")
        << "the generic scenes stand for no app of their own";
    // Looking up a scene by name has no such fallback: an unknown name is an error.
    EXPECT_NE(errorOf([] { scene::builtinScene("nope"); }).find("no built-in scene named \"nope\""), std::string::npos);
}

// The settings step writes the device's settings as `tintara settings set`
// does and every running process handles the notification: in the Settings app
// the tweak shows its alert, whose "Respring" restarts SpringBoard.
TEST_F(SceneTweakTest, SettingsChangeShowsTheRespringAlertAndRespringStartsSpringBoard) {
    // SpringBoard and Notes are launched with the tweak before the settings change, because the
    // notification reaches only processes already running. Settings is entered last and so is the
    // current process in which the scenes run.
    platform::Process& springBoard = device().launch(std::string("com.apple.springboard"), true);
    platform::Process& notes = device().launch(std::string("com.example.notes"), true);
    launch("com.apple.Preferences");
    // Only the button to tap differs between the two runs. "enabled" and "statusBarStyle" are
    // given as strings on purpose, to see them stored with the right types.
    auto sceneWith = [](const std::string& button) {
        return R"({"app": "com.apple.Preferences", "root": "v", "steps": [
            {"new": "v", "class": "UIView"},
            {"platform": "settings", "set": {"primary": "#2e7d32", "enabled": "yes", "statusBarStyle": "3", "iconColorStyle": 1},
             "unset": ["colorSMS"]},
            {"platform": "tapAlert", "button": ")" + button + R"("}],
          "report": [{"platform": "alerts"}, {"platform": "starts", "app": "com.apple.springboard"},
                     {"name": "notes starts", "platform": "starts", "app": "com.example.notes"}]})";
    };
    // Prepares one key for the step to remove and one that it does not mention and must leave
    // alone.
    writeSettings({{"colorSMS", false}, {"text", "#ffffff"}});
    // Cancel dismisses the alert without a respring, so both start counts must stay at zero.
    json report = scene::runScene(scene::parseScene(sceneWith("Cancel"), "s.json", {}), platform::Process::current()).report;
    EXPECT_EQ(report["alerts"], json::parse(R"(["Settings Changed"])"));
    // SpringBoard was launched at the top of the test and the count is still 0: that launch, made
    // before the scene ran, is not counted.
    EXPECT_EQ(report["starts of com.apple.springboard"], 0);
    EXPECT_EQ(report["notes starts"], 0);
    // Typed as the pane types them; other keys kept; the notification reached
    // every process with the tweak, which reloaded its settings.
    auto stored = ns::readPlistHost(settingsFile());
    // The plist is an optional; without this check a missing file would be dereferenced below.
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->at("primary"), ns::Value("#2e7d32"));
    // The string "yes" became a Boolean and, on the next line, "3" an integer.
    EXPECT_EQ(stored->at("enabled"), ns::Value(true));
    EXPECT_EQ(stored->at("statusBarStyle"), ns::Value(3));
    EXPECT_EQ(stored->at("iconColorStyle"), ns::Value(1));
    EXPECT_EQ(stored->at("text"), ns::Value("#ffffff"));
    // Unsetting removes the key altogether. It had held false, so a stored false would not do.
    EXPECT_FALSE(stored->count("colorSMS"));
    // tintara::state() belongs to the running process, so each process has to be entered before
    // its settings are looked up.
    for (platform::Process* p : {&springBoard, &notes}) {
        platform::Process::Scope scope(*p);
        const ns::Value* primary = tintara::setting(tintara::state(), "primary");
        // The pointer is dereferenced on the next line, so a missing setting must stop the test
        // first.
        ASSERT_NE(primary, nullptr);
        EXPECT_EQ(*primary->string(), "#2e7d32");
    }

    // Both are read before the second scene, because the respring replaces the process that
    // springBoard refers to.
    std::uint64_t launchesBefore = device().springBoardLaunches(), pidBefore = springBoard.pid();
    // The second run sets the values that are already stored, and the alert is expected again, so
    // it does not depend on a value having changed.
    report = scene::runScene(scene::parseScene(sceneWith("Respring"), "s.json", {}), platform::Process::current()).report;
    // Both runs share one Settings process, and its list of alerts is not cleared between them.
    // The title from the Cancel run therefore comes first.
    EXPECT_EQ(report["alerts"], json::parse(R"(["Settings Changed", "Settings Changed"])"))
        << "every alert shown in the process, in order";
    EXPECT_EQ(report["starts of com.apple.springboard"], 1);
    EXPECT_EQ(device().springBoardLaunches(), launchesBefore + 1);
    // The process is looked up afresh, since the old reference stands for the one that was
    // replaced.
    ASSERT_NE(device().findProcess("com.apple.springboard"), nullptr);
    EXPECT_NE(device().findProcess("com.apple.springboard")->pid(), pidBefore) << "a new SpringBoard process";
}

// The built-in scene of the Settings app does the same, and without the tweak
// no alert is shown and nothing restarts.
// The backdrop tint read from outside: the container's replacement runs its
// saved implementation first (the stand-in's [super layoutSubviews] is the
// send after the replaced one), then asks the backdrop for inputSettings anew
// before each of the three sends. The report's own getters are not logged.
TEST_F(SceneTweakTest, SendsToShowTheOrderOfTheBackdropTint) {
    // The scene fetches "settings" itself before the layout, in order to name it. That send is in
    // the log too, which is why the test looks only at what follows the first layoutSubviews.
    const char* text = R"({"app": "com.apple.springboard", "root": "screen", "steps": [
        {"new": "screen", "class": "UIView", "init": "initWithFrame:", "args": [[0, 0, 320, 568]]},
        {"new": "container", "class": "SBControlCenterContentContainerView", "init": "initWithFrame:",
         "args": [[0, 198, 320, 370]], "in": "screen"},
        {"ivar": "_backdropView", "of": "container", "as": "backdrop"},
        {"send": "inputSettings", "to": "backdrop", "as": "settings"},
        {"layout": "screen"}],
      "report": [
        {"name": "tint", "object": "settings", "get": "colorTint"},
        {"name": "order", "sendsTo": ["container", "backdrop", "settings"]},
        {"name": "settings", "sendsTo": "settings"}]})";
    // Parsed once and run in two processes. Parsing leaves no state in the scene that the first
    // run could use up.
    const scene::Scene s = scene::parseScene(text, "t.json", {});
    for (bool inject : {false, true}) {
        json report = scene::runScene(s, device().launch(s.app, inject)).report;
        const std::vector<std::string> order = report["order"];
        // Finds where the layout begins. The sends before it, such as the scene's own
        // inputSettings, are cut off so that the expected list can start at a known place.
        auto layout = std::find(order.begin(), order.end(), "container layoutSubviews");
        ASSERT_NE(layout, order.end()) << report["order"];
        const std::vector<std::string> from(layout, order.end());
        // Both runs begin with the same two entries, because a send to super is logged with the
        // same receiver and selector as the first one.
        std::vector<std::string> expected = {"container layoutSubviews", "container layoutSubviews"};
        // Three pairs: the backdrop is asked for its settings again before each setter. Fetching
        // them once and keeping the result would give four entries here and not six.
        if (inject)
            expected.insert(expected.end(), {"backdrop inputSettings", "settings setUsesColorTintView:",
                                             "backdrop inputSettings", "settings setColorTint:",
                                             "backdrop inputSettings", "settings setColorTintAlpha:"});
        // The comparison below copies expected.size() entries, so a shorter log must stop the test
        // before it reads past the end.
        ASSERT_GE(from.size(), expected.size()) << report["order"];
        // Only the beginning is compared. Sends that come after the expected ones are allowed.
        EXPECT_EQ(std::vector<std::string>(from.begin(), from.begin() + expected.size()), expected)
            << "with the tweak: " << inject << "\n" << report["order"];
        // With a single object in "sendsTo" the entries are bare selectors; with a list each one
        // starts with the receiver's name. Without the tweak nobody sends to the settings, and the
        // report is an empty list and not null.
        EXPECT_EQ(report["settings"], inject ? json::parse(R"(["setUsesColorTintView:", "setColorTint:",
                                                                "setColorTintAlpha:"])")
                                             : json::array())
            << "the report's colorTint is not among them";
    }
}

TEST_F(SceneTweakTest, TheBuiltInRespringScene) {
    scene::Scene s = scene::builtinScene("settings-respring");
    // Known from the parsed scene alone, before anything has run.
    EXPECT_TRUE(s.changesSettings);
    // The same steps must also succeed without the tweak, where no alert appears. Its tap
    // therefore has to be an optional one, since an ordinary tap with no alert is an error.
    for (bool inject : {true, false}) {
        platform::Process::Scope scope(device().launch(s.app, inject));
        json report = scene::runScene(s, platform::Process::current()).report;
        EXPECT_EQ(report["alerts"], inject ? json::parse(R"(["Settings Changed"])") : json::array());
        EXPECT_EQ(report["SpringBoard starts"], inject ? 1 : 0);
    }
}

// A picker's table is tested by exact class: a subclass made by the app is no
// picker table and gets the table background like any table.
TEST_F(SceneTweakTest, ASubclassOfAnExactClassTestedClassIsTreatedAsAnyTable) {
    scene::Scene s = scene::builtinScene("generic-exact-class");
    // The hex digits 20, 28 and 30 are 32, 40 and 48 of 255: 0.12549, 0.15686 and 0.18824, which
    // the report rounds to four places.
    json appSet = json::parse("[0.1255, 0.1569, 0.1882, 1.0]");  // #202830
    {
        // The run without the tweak is the baseline: both tables show the colour the scene set, so
        // a difference in the second run comes from the tweak.
        platform::Process::Scope scope(device().launch(s.app, false));
        json report = scene::runScene(s, platform::Process::current()).report;
        EXPECT_EQ(report["picker table"], appSet);
        EXPECT_EQ(report["subclass table"], appSet);
    }
    launch(s.app);
    json report = scene::runScene(s, platform::Process::current()).report;
    EXPECT_EQ(report["picker table"], appSet) << "the picker's own table keeps what the app set";
    // Rules out null, which would also count as different from the app's colour below.
    ASSERT_TRUE(report["subclass table"].is_array());
    EXPECT_NE(report["subclass table"], appSet);
    // Confirms that the second table really derives from the picker's class. Otherwise its new
    // background would say nothing about the exact class test.
    EXPECT_EQ(report["subclass of"], "UIPickerTableView");
}

// `--rows` counts: each send to a replaced method counts once.
TEST_F(SceneTweakTest, RowsCountEverySendTheReplacementReceived) {
    // Runs a scene with the given number of setTextColor: sends in a new process and returns the
    // count of that one row. The sends in the scene are the only thing that varies between calls.
    auto sendsAfter = [&](int times) {
        std::string steps = R"({"new": "v", "class": "UIView"}, {"new": "l", "class": "UILabel"})";
        for (int i = 0; i < times; ++i) steps += R"(, {"send": "setTextColor:", "to": "l", "args": [{"color": "#ff0000"}]})";
        // Created before the launch and alive until the counts have been read below.
        scene::SendCounting counting;
        platform::Process::Scope scope(device().launch(std::string("com.example.notes"), true));
        scene::runScene(scene::parseScene(R"({"app": "com.example.notes", "root": "v", "steps": [)" + steps + "]}",
                                          "c.json", {}), platform::Process::current());
        for (const scene::RowReach& r : scene::installedRows())
            if (r.describe() == "-[UILabel setTextColor:]") return r.sends;
        // A missing row is reported as a failure of its own, so that the 0 returned is not taken
        // for a count.
        ADD_FAILURE() << "-[UILabel setTextColor:] is not installed";
        return std::uint64_t{0};
    };
    // The difference cancels whatever the platform itself sends while making the label, the same
    // in both runs: 4 sends minus 1 leaves 3. This holds only if each call starts counting afresh,
    // not from where the other left off.
    EXPECT_EQ(sendsAfter(4) - sendsAfter(1), 3u);
}

// The example of docs/scenes.md gives what the document shows.
TEST_F(SceneTweakTest, TheDocumentedExampleRunsAsDocumented) {
    scene::Scene s = scene::loadScene(std::filesystem::path(TINTARA_SOURCE_DIR) / "docs/hello.json");
    {
        platform::Process::Scope scope(device().launch(s.app, false));
        json report = scene::runScene(s, platform::Process::current()).report;
        // Without the tweak the label is black and the switch has no tint of its own, so the
        // colours expected below are the tweak's work.
        EXPECT_EQ(report["label colour"], json::parse("[0.0, 0.0, 0.0, 1.0]"));
        EXPECT_TRUE(report["toggle.onTintColor"].is_null());
    }
    launch(s.app);
    json report = scene::runScene(s, platform::Process::current()).report;
    // The components are 18, 25 and 16 of 255, rounded to four places. The colours are compared
    // exactly, so a change in how the tweak derives its palette shows up here and calls for an
    // update of the document too.
    EXPECT_EQ(report["label colour"], json::parse("[0.0706, 0.098, 0.0627, 1.0]"));
    EXPECT_EQ(report["toggle.onTintColor"], json::parse("[0.8078, 0.3294, 0.0902, 1.0]"));
}

// The built-in scenes, run and drawn with the tweak, reach every replacement
// the tweak installs in an app, but for the few listed with the reason no
// screen of an app reaches them here. SpringBoard's scenes run twice: with
// the default settings (SpringBoard excluded: its own group only) and with
// SpringBoard's switch turned on (the toolkit group too, with its rows for
// SpringBoard's views).
TEST_F(SceneTweakTest, BuiltInScenesReachEveryInstalledReplacement) {
    // Maps a row to the reason it cannot be reached. The end of the test checks the list both
    // ways, so an entry that is out of date fails as well.
    const std::map<std::string, std::string> unreachable = {
        {"-[UITabBarButton init]", "the tab bar makes its buttons with initWithImage:selectedImage:label:withInsets:"},
        {"-[PHAbstractDialerView didMoveToSuperview]",
         "the keypad's dialer is a PHHandsetDialerView, whose own replacement runs this one as its saved "
         "implementation (a call, not a send)"},
    };
    // Filled over all scenes and both passes: a row counts as reached if a single scene anywhere
    // sends to it.
    std::set<std::string> installed, reached;
    scene::SendCounting counting;
    // Runs the scenes one after the other, each in a new process with the tweak, and collects what
    // is installed and what was sent to. With the argument true it skips the scenes of other apps.
    auto runAll = [&](bool springBoardOnly) {
        for (const auto& [name, text] : scene::builtinScenes()) {
            scene::Scene s = scene::builtinScene(name);
            if (springBoardOnly && s.app != std::optional<std::string>("com.apple.springboard")) continue;
            platform::Process& p = device().launch(s.app, true);
            platform::Process::Scope scope(p);
            scene::RunResult run = scene::runScene(s, p);
            // The picture itself is not looked at. Drawing asks the views for their colours, fonts
            // and text, and those sends count as well, so it has to come before the rows are read.
            render::Surface picture = render::renderScreen({p}, run.root, s.screen);
            for (const scene::RowReach& r : scene::installedRows()) {
                installed.insert(r.describe());
                // A row with no sends is still noted as installed, which is how it can turn up as
                // missed later.
                if (r.sends) reached.insert(r.describe());
            }
        }
    };
    runAll(false);
    // These rows must be reached in the first pass already, while SpringBoard is still excluded
    // from the toolkit group.
    for (const char* row : {"-[SBHUDView didMoveToSuperview]", "-[SBControlCenterSettings highlightColor]"})
        EXPECT_TRUE(reached.count(row)) << row << " with the default settings";
    // Has to be checked before the second pass: the set only grows, and that pass may add the row.
    EXPECT_FALSE(installed.count("-[SBDockIconListView layoutSubviews]")) << "SpringBoard is excluded by default";
    // Turns the exclusion off. It is written before the second pass because each scene there
    // launches a new process, which then starts with this setting.
    writeSettings({{"DisabledApp-com.apple.springboard", false}});
    runAll(true);
    EXPECT_TRUE(installed.count("-[SBFolderIconBackgroundView setWallpaperColor:phase:]"));
    // A lower bound, so that the check for missed rows cannot pass merely because few replacements
    // were installed.
    EXPECT_GE(installed.size(), 124u);
    std::vector<std::string> missed;
    // A row is missed if it was installed, never sent to and not on the list. All of them are
    // gathered first, so that one failure names the lot.
    for (const std::string& r : installed)
        if (!reached.count(r) && !unreachable.count(r)) missed.push_back(r);
    EXPECT_TRUE(missed.empty()) << "no built-in scene reaches " << testing::PrintToString(missed);
    // An entry must still be installed and still be unreached. A row that was renamed or that a
    // new scene now reaches fails here, which keeps the list from hiding anything.
    for (const auto& [row, why] : unreachable) {
        EXPECT_TRUE(installed.count(row)) << row << " is not installed any more";
        EXPECT_FALSE(reached.count(row)) << row << " is reached now: take it off the list";
    }
}

}  // namespace
