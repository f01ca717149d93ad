// The view rules' fast path: UIView's variables read at the offsets the
// runtime gives answer what the getters answer, classes that answer for
// themselves are asked by a send, and every built-in scene comes out the same
// with the fast path and with every question sent.
#include "tweak/uikit/view_facts.h"

#include <gtest/gtest.h>
#include <cairo.h>

#include <cstring>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/foundation/files.h"
#include "platform/host/device_setup.h"
#include "platform/runtime/class_builder.h"
#include "platform/uikit/drawing/uicolor.h"
#include "platform/uikit/views/view.h"
#include "tests/support/fixtures.h"
#include "tests/support/tweak_fixtures.h"
#include "tools/engine/render/renderer.h"
#include "tools/engine/rows.h"
#include "tools/engine/scene.h"
#include "tweak/uikit/view_rules.h"

using rt::Id;
using rt::id;
using testing_support::TweakTest;
using namespace tintara;

namespace {

class ViewFactsTest : public TweakTest {
protected:
    void startSpringBoard() {
        writeSettings({{"DisabledApp-com.apple.springboard", false}});
        launch(std::string("com.apple.springboard"));
        ASSERT_TRUE(st().isSpringBoard);
    }
    static Id view(const char* cls) { return ui::makeView(cls); }
};

// Views of UIView and of subclasses with storage of their own (a label, a
// cell) have their tag, superview and background read in place, and the reads
// give what the sends give.
TEST_F(ViewFactsTest, PlatformGettersAreReadAtTheRuntimesOffsets) {
    startSpringBoard();
    Id cell = view("UITableViewCell");
    Id middle = view("UIView");
    Id label = view("UILabel");
    msg::addSubview(cell, middle);
    msg::addSubview(middle, label);
    msg::setTag(label, 4242);
    msg::setBackgroundColor(middle, st().palette.primary);

    for (id v : {cell.get(), middle.get(), label.get()}) {
        SCOPED_TRACE(rt::object_getClass(v)->name());
        const ViewClassFacts& f = learnViewClass(st(), rt::object_getClass(v));
        EXPECT_NE(f.tagAt, ViewClassFacts::kSent);
        EXPECT_NE(f.superviewAt, ViewClassFacts::kSent);
        EXPECT_NE(f.heldBackgroundAt, ViewClassFacts::kSent) << "the background passes through in SpringBoard";
        EXPECT_TRUE(f.ownClass);
        EXPECT_TRUE(f.ownKindOf);
        AskedView asked(st(), v);
        EXPECT_EQ(asked.tag(), msg::tag(v));
        EXPECT_TRUE(asked.backgroundColorIs(msg::backgroundColor(v)));
        asked.moveToSuperview();
        EXPECT_EQ(asked.get(), msg::superview(v).get());
    }
    AskedView walk(st(), label);
    EXPECT_EQ(walk.tag(), 4242);
    walk.moveToSuperview();
    EXPECT_TRUE(walk.backgroundColorIs(st().palette.primary));
    walk.moveToSuperview();
    EXPECT_EQ(walk.get(), cell.get());
    walk.moveToSuperview();
    EXPECT_EQ(walk.get(), nullptr);
    EXPECT_EQ(walk.tag(), 0) << "nil answers zero";
    EXPECT_TRUE(ancestryFilter(label));
}

// A class that answers a getter itself is asked by a send, also when it gains
// the method after its facts were learnt; while sends are counted nothing is
// known of any class.
long g_ownTag = 7;
Id g_fosterParent;  // what TestLateParentView answers as its superview, once it has the method

TEST_F(ViewFactsTest, ClassesThatAnswerForThemselvesAreSent) {
    startSpringBoard();
    struct Forget {
        ~Forget() { g_fosterParent = nullptr; }
    } forget;
    rt::Runtime& runtime = rt::currentRuntime();
    rt::ClassBuilder(runtime, "TestOwnTagView", "UIView").method(msg::tag, [](id, rt::SEL) { return g_ownTag; });
    Id own = view("TestOwnTagView");
    msg::setTag(own, 1);
    EXPECT_EQ(learnViewClass(st(), rt::object_getClass(own)).tagAt, ViewClassFacts::kSent);
    EXPECT_EQ(AskedView(st(), own).tag(), 7);
    EXPECT_FALSE(hasExemptTag(st(), own));
    g_ownTag = kExemptTag;
    EXPECT_TRUE(hasExemptTag(st(), own));
    g_ownTag = 7;

    rt::Class late = rt::ClassBuilder(runtime, "TestLateParentView", "UIView").cls();
    Id child = view("TestLateParentView");
    Id parent = view("UIView");
    Id foster = view("UIView");
    msg::addSubview(parent, child);
    EXPECT_NE(learnViewClass(st(), late).superviewAt, ViewClassFacts::kSent);
    g_fosterParent = foster;
    ASSERT_TRUE(rt::class_addMethod(
        late, msg::superview, [](id, rt::SEL) { return g_fosterParent; }, "@@:"));
    AskedView asked(st(), child);
    asked.moveToSuperview();
    EXPECT_EQ(asked.get(), foster.get()) << "the method added after the facts were learnt answers";

    rt::Class plain = rt::objc_getClass("UIView");
    rt::setCountingSends(true);
    const ViewClassFacts& counted = learnViewClass(st(), plain);
    rt::setCountingSends(false);
    EXPECT_EQ(counted.cls, nullptr);
    EXPECT_EQ(counted.tagAt, ViewClassFacts::kSent);
    EXPECT_EQ(learnViewClass(st(), rt::object_getClass(plain)).cls, nullptr) << "a metaclass is not learnt";
}

// What a scene gives: its report and its picture's pixels.
struct Outcome {
    nlohmann::json report;
    std::vector<unsigned char> pixels;
    bool factsUsed = false;  // some class's tag was read in place
};

Outcome runOn(platform::Device& device, const scene::Scene& s, bool countSends) {
    Outcome out;
    std::optional<scene::SendCounting> counting;
    if (countSends) counting.emplace();
    platform::Process& p = device.launch(s.app, true);
    {
        platform::Process::Scope scope(p);
        scene::RunResult run = scene::runScene(s, p);
        out.report = run.report;
        render::Surface picture = render::renderScreen({p}, run.root, s.screen);
        cairo_surface_flush(picture.get());
        const unsigned char* data = cairo_image_surface_get_data(picture.get());
        const std::size_t size = static_cast<std::size_t>(cairo_image_surface_get_stride(picture.get())) *
                                 static_cast<std::size_t>(cairo_image_surface_get_height(picture.get()));
        out.pixels.assign(data, data + size);
        if (State* st = stateOrNull())
            for (const ViewClassFacts& f : st->viewClassFacts)
                if (f.cls && f.tagAt != ViewClassFacts::kSent) out.factsUsed = true;
    }
    device.terminate(p);
    return out;
}

// Every built-in scene gives the same report and picture whether the rules
// read views in place or send every question, as a run that counts sends
// does. The two devices run the scenes in the same order, so that a scene
// that changes the settings changes them for both; SpringBoard's scenes run
// again with SpringBoard's switch on, where the label rules walk ancestors.
TEST_F(ViewFactsTest, EveryBuiltInSceneComesOutTheSameWithEveryQuestionSent) {
    testing_support::TempDir sentDir;
    platform::provisionDevice(sentDir.path(), std::filesystem::path(TINTARA_DYLIB));
    platform::Device sent(sentDir.path());
    int scenes = 0;
    bool factsUsed = false;
    auto runAll = [&](bool springBoardOnly) {
        for (const auto& [name, text] : scene::builtinScenes()) {
            scene::Scene s = scene::builtinScene(name);
            if (springBoardOnly && s.app != std::optional<std::string>("com.apple.springboard")) continue;
            SCOPED_TRACE(name + (springBoardOnly ? " (SpringBoard included)" : ""));
            Outcome fast = runOn(device(), s, false);
            Outcome asked = runOn(sent, s, true);
            EXPECT_EQ(fast.report, asked.report);
            EXPECT_TRUE(fast.pixels == asked.pixels) << "the pictures differ";
            EXPECT_FALSE(asked.factsUsed) << "nothing is read in place while sends are counted";
            factsUsed = factsUsed || fast.factsUsed;
            ++scenes;
        }
    };
    runAll(false);
    const ns::Dict includeSpringBoard{{"DisabledApp-com.apple.springboard", false}};
    writeSettings(includeSpringBoard);
    ASSERT_TRUE(ns::writePlistHost(
        includeSpringBoard, sentDir.path() / "var/mobile/Library/Preferences/com.quillmere.Tintara2.plist"));
    runAll(true);
    EXPECT_GE(scenes, static_cast<int>(scene::builtinScenes().size()) + 1);
    EXPECT_TRUE(factsUsed) << "the runs without counting read views in place";
}

}  // namespace
