// The tool against hostile input and load: files that are FIFOs or endless
// devices, scenes that nest deep, ask for too much memory or lead out of their
// folder, numbers beyond range, and concurrent changes of the settings file.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <thread>

#include "platform/foundation/files.h"
#include "platform/uikit/images/uiimage.h"
#include "tests/support/fixtures.h"
#include "tests/support/images.h"
#include "tests/support/tool.h"
#include "tools/engine/scene.h"

using testing_support::runTool;
using testing_support::TempDir;

namespace {

namespace fs = std::filesystem;

// Only scene::SceneError becomes text; another exception type passes through and fails the test.
// The string "no error" stands for success, and tests compare against it exactly, so changing it
// here means changing them too.
std::string errorOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const scene::SceneError& e) {
        return e.what();
    }
    return "no error";
}

// A scene whose steps follow a plain view "v" of 10 x 10 points.
std::string sceneWith(const std::string& steps, const std::string& root = "v") {
    return "{\"app\": \"com.example.notes\", \"root\": \"" + root + "\", \"steps\": [\n" +
           "{\"new\": \"v\", \"class\": \"UIView\", \"init\": \"initWithFrame:\", \"args\": [[0,0,10,10]]}" + steps +
           "\n]}";
}

// A chain of views each inside the one before, "in" steps from the top down.
std::string chainTopDown(int depth) {
    std::string steps;
    // c1 goes into "v", c2 into c1 and so on, so the tree under "v" has depth + 1 levels counting
    // "v" itself.
    for (int i = 1; i <= depth; ++i)
        steps += ",\n{\"new\": \"c" + std::to_string(i) + "\", \"class\": \"UIView\", \"in\": \"" +
                 (i == 1 ? std::string("v") : "c" + std::to_string(i - 1)) + "\"}";
    return steps;
}

// The same built from the bottom up: each new view receives the chain so far.
std::string chainBottomUp(int depth) {
    std::string steps = ",\n{\"new\": \"c1\", \"class\": \"UIView\"}";
    // The chain is never attached to "v"; c1 to c(depth) make a tree of exactly depth levels. Each
    // addSubview: puts the whole chain under a parent that has no superview, so counting only the
    // parent's ancestors would never notice the growth; the height of the added subtree matters.
    for (int i = 2; i <= depth; ++i)
        steps += ",\n{\"new\": \"c" + std::to_string(i) + "\", \"class\": \"UIView\"},\n{\"send\": \"addSubview:\", \"to\": \"c" +
                 std::to_string(i) + "\", \"args\": [\"c" + std::to_string(i - 1) + "\"]}";
    return steps;
}

// Scenes run inside the test process here, not in a child, so a stack overflow or a hang would
// take the whole test binary with it.
class HostileSceneTest : public testing_support::DeviceTest {
protected:
    // The identifier is the same as the "app" that sceneWith writes into its scenes.
    void SetUp() override { startBare("com.example.notes"); }
    std::string runError(const std::string& text, const fs::path& dir = {}) {
        // Parsing and running share one errorOf, so a test gets the message whichever of the two
        // refuses the scene. "h.json" is only the name shown in messages; dir is the folder image
        // names are resolved in.
        return errorOf([&] { scene::runScene(scene::parseScene(text, "h.json", dir), platform::Process::current()); });
    }
};

TEST_F(HostileSceneTest, ViewTreesDeeperThanTheBoundAreRefusedAtTheStep) {
    const int limit = static_cast<int>(scene::kMaxViewDepth);
    // With "v" on top, limit - 1 further views make exactly limit levels, the deepest tree that
    // must still pass.
    EXPECT_EQ(runError(sceneWith(chainTopDown(limit - 1))), "no error") << "as deep as allowed";
    // The first chain goes far past the bound, so it must be stopped at the step that crosses it
    // and not after the tree is built. The second is only five levels too deep but grows from
    // below.
    for (const std::string& steps : {chainTopDown(50000), chainBottomUp(limit + 5)}) {
        const std::string message = runError(sceneWith(steps));
        EXPECT_NE(message.find("the view tree is deeper than " + std::to_string(limit) + " levels"), std::string::npos)
            << message;
        EXPECT_NE(message.find("h.json:"), std::string::npos) << message;
    }
}

TEST_F(HostileSceneTest, ErrorsDeepInsideAValueAreLocated) {
    // A 100,000-deep argument: locating the error walks the text once.
    const int depth = 100000;
    // The brackets are balanced, so the text is well-formed JSON and the fault is only one of
    // type: setTag: gets a nested array where an integer belongs.
    const std::string deep = std::string(depth, '[') + "1" + std::string(depth, ']');
    const std::string message = runError(sceneWith(",\n{\"send\": \"setTag:\", \"to\": \"v\", \"args\": [" + deep + "]}"));
    // Failure output is cut to 200 characters because a message could carry the huge argument with
    // it.
    EXPECT_NE(message.find("h.json:3:"), std::string::npos) << message.substr(0, 200);
    EXPECT_NE(message.find("must be an integer"), std::string::npos) << message.substr(0, 200);
}

TEST_F(HostileSceneTest, ImagesAreBoundedInTotal) {
    std::string steps;
    for (int i = 0; i < 400; ++i)
        steps += ",\n{\"new\": \"i" + std::to_string(i) +
                 "\", \"class\": \"UIImageView\", \"init\": \"initWithImage:\", \"args\": [{\"image\": "
                 "{\"size\": [1024, 1024]}}]}";
    const std::string message = runError(sceneWith(steps));
    // 16 images of 2048 x 2048 pixels fill 256 MiB; the 17th is refused at its line.
    EXPECT_NE(message.find("h.json:19:"), std::string::npos) << message;
    EXPECT_NE(message.find("more than 256 MiB of pixels"), std::string::npos) << message;
}

TEST_F(HostileSceneTest, ValuesBeyondRangeAndWrongRootsNameTheirLine) {
    struct Case {
        std::string text;
        // Each of these parts must occur in the message, in no particular order.
        std::vector<std::string> expected;
    };
    // 18446744073709551615 is 2^64 - 1: it fits an unsigned 64-bit integer but not a signed one,
    // so it must be refused and not wrap to -1. 1e400 is beyond the largest double, about 1.8e308,
    // and is already refused by the JSON parser. In the last case each step is valid and only the
    // choice of root is wrong.
    const std::vector<Case> cases = {
        {sceneWith(",\n{\"send\": \"setTag:\", \"to\": \"v\", \"args\": [18446744073709551615]}"),
         {"h.json:3:", "must be an integer from -9223372036854775808 to 9223372036854775807"}},
        {sceneWith(",\n{\"send\": \"setAlpha:\", \"to\": \"v\", \"args\": [1e400]}"),
         {"h.json:3:", "malformed JSON", "number overflow"}},
        {sceneWith(",\n{\"new\": \"o\", \"class\": \"NSObject\"}", "o"), {"h.json:", "\"o\" is a NSObject, not a view"}},
    };
    for (const Case& c : cases) {
        const std::string message = runError(c.text);
        for (const std::string& part : c.expected)
            EXPECT_NE(message.find(part), std::string::npos) << c.text << "\n-> " << message;
    }
    // setTag: of the largest integer is taken as it stands.
    EXPECT_EQ(runError(sceneWith(",\n{\"send\": \"setTag:\", \"to\": \"v\", \"args\": [9223372036854775807]}")),
              "no error");
}

TEST_F(HostileSceneTest, ImageFilesStayInsideTheFolderAndAreRegularFiles) {
    TempDir outside;
    // The content is deliberately no picture: if the file were read, the error would speak of the
    // image format instead of the folder, and the test would notice.
    std::ofstream(outside.path() / "secret.png") << "not even an image";
    const fs::path folder = dir_.path() / "scene";
    fs::create_directories(folder / "sub");
    fs::create_symlink(outside.path() / "secret.png", folder / "link.png");
    // Here the link is a folder in the middle of the path, so looking at the last component alone
    // would not find it.
    fs::create_symlink(outside.path(), folder / "sub" / "out");
    // Opening a FIFO for reading blocks until a writer comes, and none ever does, so the file's
    // type has to be known without a blocking open.
    ASSERT_EQ(::mkfifo((folder / "pipe.png").c_str(), 0644), 0);
    fs::create_symlink("/dev/zero", folder / "zero.png");
    fs::create_directory(folder / "folder.png");
    std::ofstream(folder / "..ok.png") << "not an image either";

    auto image = [](const std::string& name) {
        return sceneWith(",\n{\"new\": \"i\", \"class\": \"UIImageView\", \"init\": \"initWithImage:\", \"args\": "
                         "[{\"image\": \"" + name + "\"}]}");
    };
    // zero.png is both a link out of the folder and a device; the expected text fixes that leaving
    // the folder is reported first. For ..ok.png the complaint about the format proves that the
    // file was reached.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"link.png", "leads outside the scene's folder"},
        {"sub/out/secret.png", "leads outside the scene's folder"},
        {"pipe.png", "is not a regular file"},
        {"zero.png", "leads outside the scene's folder"},
        {"folder.png", "is not a regular file"},
        {"..ok.png", "is not a PNG or JPEG image"},  // a name beginning with two dots stays inside
    };
    for (const auto& [name, expected] : cases) {
        const std::string message = runError(image(name), folder);
        EXPECT_NE(message.find("h.json:3:"), std::string::npos) << name << " -> " << message;
        EXPECT_NE(message.find(expected), std::string::npos) << name << " -> " << message;
    }
}

TEST_F(HostileSceneTest, ALinkSwitchedWhileTheImageLoadsNeverLeadsOut) {
    // link.png flips between a picture inside the folder and a file outside;
    // whatever the timing, the outside file is never what gets read.
    TempDir outside;
    std::ofstream(outside.path() / "secret.png") << "outside bytes, no picture";
    const fs::path folder = dir_.path() / "scene";
    fs::create_directories(folder);
    // A real picture, so that a load which finds the inside link ends with "no error".
    ASSERT_TRUE(ui::writePNG(testing_support::makeTestImage(2, 2, [](int, int) { return testing_support::RGBA{9, 9, 9, 255}; }),
                             folder / "inside.png"));
    fs::create_symlink("inside.png", folder / "link.png");
    std::atomic<bool> done{false};
    std::thread flipper([&] {
        // The new link is made under another name and renamed over link.png. A rename replaces the
        // target in one step, so link.png exists at every moment and a load can't fail merely
        // because it is missing. The error_code overloads matter too: an exception leaving this
        // thread would end the process.
        for (bool out = true; !done; out = !out) {
            const fs::path next = folder / ".next";
            std::error_code ec;
            fs::remove(next, ec);
            fs::create_symlink(out ? fs::path(outside.path() / "secret.png") : fs::path("inside.png"), next, ec);
            fs::rename(next, folder / "link.png", ec);
        }
    });
    const std::string text = sceneWith(
        ",\n{\"new\": \"i\", \"class\": \"UIImageView\", \"init\": \"initWithImage:\", \"args\": [{\"image\": \"link.png\"}]}");
    // Either outcome is right in any single round, depending on where the link points at that
    // moment; what must not appear is an error about the outside file's content.
    for (int i = 0; i < 300; ++i) {
        const std::string message = runError(text, folder);
        if (message != "no error") {
            EXPECT_NE(message.find("leads outside the scene's folder"), std::string::npos) << message;
        }
    }
    // The loop above uses EXPECT and not ASSERT so that control gets here: returning early would
    // destroy a thread that is still joinable, which ends the process.
    done = true;
    flipper.join();
}

// ---------------------------------------------------------------------------
// The tool itself; "timeout" turns a hang into a failure.

class HostileToolTest : public ::testing::Test {
protected:
    // This only names the folder. Tests that need a filled device run a settings command first,
    // which creates it.
    std::string root() const { return (dir_.path() / "device").string(); }
    fs::path settingsFile() const {
        return dir_.path() / "device/var/mobile/Library/Preferences/com.quillmere.Tintara2.plist";
    }
    TempDir dir_;
};

TEST_F(HostileToolTest, SceneFilesThatAreFifosOrDevicesAreRefusedAtOnce) {
    const fs::path fifo = dir_.path() / "fifo.json", zero = dir_.path() / "zero.json";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    fs::create_symlink("/dev/zero", zero);
    for (const fs::path& f : {fifo, zero}) {
        // Reading the FIFO would wait forever and /dev/zero has no end. "timeout" reports 124 when
        // it stops the tool, so expecting status 1 rules out a hang as well.
        auto run = runTool({"run", "--root", root(), "--scene", f.string()}, "timeout 60 ");
        EXPECT_EQ(run.status, 1) << f << run.err;
        EXPECT_NE(run.err.find("is not a regular file"), std::string::npos) << run.err;
    }
}

TEST_F(HostileToolTest, AppImagesThatAreFifosFallBackWithoutBlocking) {
    ASSERT_EQ(runTool({"settings", "--root", root(), "set", "colorSplashScreens", "yes"}).status, 0);
    const fs::path bundle = dir_.path() / "device/Applications/MobileMail.app";
    ASSERT_TRUE(fs::exists(bundle / "Default.png")) << "the device has the Mail app's launch image";
    fs::remove(bundle / "Default.png");
    ASSERT_EQ(::mkfifo((bundle / "Default.png").c_str(), 0644), 0);
    auto run = runTool({"launch-image", "--root", root(), "--app", "com.apple.mobilemail", "--json"}, "timeout 60 ");
    // The test leaves open whether the command succeeds without the picture; it only demands that
    // it ends by itself.
    EXPECT_NE(run.status, 124) << "timed out: the FIFO blocked the reader";
    EXPECT_NE(run.status, -1) << run.err;
}

TEST_F(HostileToolTest, SettingsSetAtTheSameMomentLoseNoKey) {
    // Done before the threads start, so that the writers compete for the settings file and not
    // over creating the device.
    ASSERT_EQ(runTool({"settings", "--root", root(), "get"}).status, 0);  // makes the device
    constexpr int kRounds = 4, kWriters = 6;
    for (int round = 0; round < kRounds; ++round) {
        std::vector<std::thread> writers;
        // Each thread writes only its own element, so no lock is needed, and the values are read
        // after the joins. The initial -1 makes a writer that never reported count as failed.
        std::vector<int> status(kWriters, -1);
        for (int w = 0; w < kWriters; ++w)
            writers.emplace_back([&, w] {
                status[w] = runTool({"settings", "--root", root(), "set",
                                     "DisabledApp-com.example.r" + std::to_string(round) + "w" + std::to_string(w),
                                     "yes"})
                                .status;
            });
        for (auto& t : writers) t.join();
        for (int w = 0; w < kWriters; ++w) EXPECT_EQ(status[w], 0) << "round " << round << " writer " << w;
    }
    // Read once after all rounds: the 24 distinct keys (4 rounds of 6 writers) must all be there.
    // A writer that stored a copy read before another's change would drop that key although both
    // reported success.
    auto stored = ns::readPlistHost(settingsFile());
    ASSERT_TRUE(stored);
    for (int round = 0; round < kRounds; ++round)
        for (int w = 0; w < kWriters; ++w) {
            const std::string key = "DisabledApp-com.example.r" + std::to_string(round) + "w" + std::to_string(w);
            EXPECT_TRUE(stored->count(key)) << key << " was lost";
        }
}

}  // namespace

namespace {

// A colour whose alpha has 100,000 digits: a recursive matcher overflows the
// stack on it.
const std::string kLongColour = "#10b6ec:0." + std::string(100000, '5');

// One line on standard error, starting "tintara: ", short whatever the input.
void expectOneShortLine(const testing_support::ToolRun& run, const std::string& what) {
    EXPECT_NE(run.status, -1) << what << " crashed";
    // Needed for the newline check below: on empty text find gives npos and size() - 1 wraps to
    // the same value, so the two would compare equal. Being in a helper, the ASSERT leaves only
    // this function, and the caller's loop goes on to its next case.
    ASSERT_FALSE(run.err.empty()) << what;
    EXPECT_EQ(run.err.rfind("tintara: ", 0), 0u) << what << ": " << run.err.substr(0, 300);
    // The first newline must be the last character, which rejects both a second line and a line
    // without an ending.
    EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << what << ": more than one line";
    // The long colour has over 100,000 characters, so a message that echoed it whole would fail
    // here.
    EXPECT_LT(run.err.size(), 400u) << what << ": " << run.err.substr(0, 300);
}

}  // namespace

// Colour text of any length, wherever the tool reads it, is refused as
// malformed in one short line; stored, it is left out with a word.
TEST_F(HostileToolTest, ColoursOfAnyLengthAreRefusedInOneLine) {
    nlohmann::json theme = {{"format", "tintara-theme"}, {"version", 1}, {"colours", {{"primary", kLongColour}}}};
    const fs::path themeFile = dir_.path() / "theme.json", sceneFile = dir_.path() / "scene.json";
    std::ofstream(themeFile) << theme.dump();
    std::ofstream(sceneFile) << nlohmann::json{{"app", "com.example.notes"}, {"root", "v"},
                                               {"steps", {{{"platform", "settings"}, {"set", {{"primary", kLongColour}}}},
                                                          {{"new", "v"}, {"class", "UIView"}}}}}
                                    .dump();
    struct Case {
        const char* what;
        std::vector<std::string> args;
        int status;
    };
    // The status depends on where the bad value came from: 2 when it is an argument on the command
    // line, 1 when it stands in a theme or scene file.
    const Case cases[] = {
        {"settings set", {"settings", "--root", root(), "set", "primary", kLongColour}, 2},
        {"preview --primary", {"preview", "--root", root(), "--primary", kLongColour, "-o", (dir_.path() / "p.png").string()}, 2},
        {"check --text", {"check", "--text", kLongColour}, 2},
        {"import", {"import", "--root", root(), themeFile.string()}, 1},
        {"import --dry-run", {"import", "--root", root(), "--dry-run", themeFile.string()}, 1},
        {"a scene's settings step", {"run", "--root", root(), "--scene", sceneFile.string()}, 1},
        // Not a colour, but the same kind of fault: an identifier too long for a file name.
        {"preview --app of 300 bytes", {"preview", "--root", root(), "--app", std::string(300, 'a')}, 2},
    };
    for (const Case& c : cases) {
        const auto run = runTool(c.args);
        EXPECT_EQ(run.status, c.status) << c.what << ": " << run.err.substr(0, 300);
        expectOneShortLine(run, c.what);
    }

    // Stored by another writer, the value is read by check and export, which say so.
    fs::create_directories(settingsFile().parent_path());
    // Written directly to the file because "settings set" refuses this value, as the first case
    // above shows.
    ASSERT_TRUE(ns::writePlistHost({{"primary", ns::Value(kLongColour)}}, settingsFile()));
    const auto exported = runTool({"export", "--root", root(), "-o", (dir_.path() / "out.json").string()});
    // One bad stored value must not stop the export: it succeeds without that colour and names it
    // on standard error.
    EXPECT_EQ(exported.status, 0) << exported.err.substr(0, 300);
    EXPECT_NE(exported.err.find("primary left out"), std::string::npos) << exported.err.substr(0, 300);
    EXPECT_LT(exported.err.size(), 400u);
    const auto checked = runTool({"check", "--root", root(), "--all"});
    // The verdict of the check itself is left open; only a crash is ruled out.
    EXPECT_NE(checked.status, -1);
    EXPECT_NE(checked.err.find("primary"), std::string::npos) << "check says nothing of the stored value";
    EXPECT_LT(checked.err.size(), 400u);
}
