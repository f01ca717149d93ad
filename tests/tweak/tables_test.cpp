// Tables, cells and pickers: the table set-up and its colours, the picker and
// lock-screen exceptions, wrapper views, grouped cell backgrounds, headers,
// cells made, inserted and laid out in an app and in SpringBoard, exempt
// cells, the scroll view's buttons, the delete button and the contact header.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>

#include "platform/runtime/class_builder.h"
#include "platform/runtime/nsobject.h"
#include "platform/uikit/controls/controls.h"
#include "platform/uikit/drawing/uicolor.h"
#include "platform/uikit/tables/tables.h"
#include "platform/uikit/text/label.h"
#include "platform/uikit/views/view.h"
#include "tests/support/colours.h"
#include "tests/support/images.h"
#include "tests/support/tweak_fixtures.h"
#include "tweak/core/state.h"

using cg::CGRectMake;
using rt::id;
using rt::Id;
using testing_support::TweakTest;

namespace {

using testing_support::sameColour;
using testing_support::shifted;

// What a view keeps as its background, read past every getter.
Id stored(id view) { return rt::as<ui::UIViewStorage>(view).backgroundColor; }
// Reads the label's storage directly, as above. A check through msg::textColor could pass when the
// getter merely answers the palette's colour while the label still stores another one.
Id storedText(id label) { return rt::as<ui::UILabelStorage>(label).textColor; }

// Puts one foreground run over the whole string. The run's length is s.size(), a byte count, so
// "Inbox" gets the range 0 to 5 and its last styled index is 4.
ns::AttributedString coloured(const std::string& s, id foreground) {
    ns::AttributedString a(s);
    a.addAttribute(ns::NSForegroundColorAttributeName, Id(foreground), ns::NSRange{0, s.size()});
    return a;
}

Id table(cg::CGRect frame = CGRectMake(0, 0, 320, 480)) { return ui::makeView("UITableView", frame); }
// Calls the designated initialiser directly because the style can be given there. A table made
// this way does not go through the table set-up that table() gets, so its separators keep the
// platform's colour until someone sets them. Tests that need set-up separators must use table().
Id groupedTable() {
    return msg::initWithFrame_style(msg::alloc(rt::objc_getClass("UITableView")), CGRectMake(0, 0, 320, 480),
                                    ui::UITableViewStyleGrouped);
}
// A cell as table data sources make them (not through init).
Id cell(long style = ui::UITableViewCellStyleDefault) {
    // Leaves the cell's textLabel null until the label is first asked for, whereas
    // rt::make("UITableViewCell") gives a cell whose label is already there. Tests about what the
    // first request does depend on this difference.
    return msg::initWithStyle_reuseIdentifier(msg::alloc(rt::objc_getClass("UITableViewCell")), style,
                                              std::string("Cell"));
}
// The reference is bound to the table's own storage, so a test takes it once and then sees the
// effect of later setters and layouts through it. The table has to stay alive for as long as the
// reference is used.
ui::UITableViewStorage& tableStorage(id t) { return rt::as<ui::UITableViewStorage>(t); }

// The palette accessors read st() at every call and keep nothing. Several tests launch again
// inside a loop, and the expected colours must then follow the palette of the current launch. Keep
// views and expected colours inside the loop body for the same reason.
class TablesTest : public TweakTest {
protected:
    // The settings are written before the launch because the palette read afterwards reflects
    // them: no settings give a light primary, and {"primary", "#121910"} gives a dark one.
    void launchApp(const ns::Dict& settings = {}, const char* bundleId = "com.example.notes") {
        writeSettings(settings);
        launch(std::string(bundleId));
    }
    // ASSERT_TRUE returns from this helper and not from the test that called it. If the launch is
    // not recognised as SpringBoard, the failure is recorded and the caller still runs its own
    // checks, so look at this failure first.
    void launchSpringBoard() {
        writeSettings({{"DisabledApp-com.apple.springboard", false}});
        launch(std::string("com.apple.springboard"));
        ASSERT_TRUE(st().isSpringBoard);
    }
    rt::id primary() { return st().palette.primary; }
    rt::id secondary() { return st().palette.secondary; }
    rt::id text() { return st().palette.text; }
    Id clear() { return ui::clearColor(); }
    Id dark() { return ui::rgba(0.3, 0.1, 0.1); }  // kept by the view rules

};

// --- tables -----------------------------------------------------------------------------------

TEST_F(TablesTest, TableSetUpShiftsPrimaryByWhetherItWantsLightText) {
    // Both the direction and the amounts depend on the primary. A light primary is darkened by 5
    // for the background and 10 for the separators; a dark one is lightened by 15 and 40. The
    // expected colours are computed from the launched palette, not written out.
    const struct {
        const char* name;
        ns::Dict settings;
        bool lighter;
        double background, separators;
    } cases[] = {
        {"light primary is darkened", {}, false, 5, 10},
        {"dark primary is lightened", {{"primary", "#121910"}}, true, 15, 40},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        launchApp(c.settings);
        Id t = table();
        auto& s = tableStorage(t);
        EXPECT_TRUE(sameColour(stored(t), shifted(primary(), c.background, c.lighter)));
        EXPECT_TRUE(sameColour(s.separatorColor, shifted(primary(), c.separators, c.lighter)));
        EXPECT_EQ(s.sectionIndexBackgroundColor, text()) << "right after init the index background is text";
        EXPECT_EQ(s.sectionIndexColor, nullptr);

        // The first layout settles the index colours: before it the index background is text and
        // the index colour is null, after it they are primary and text. The checks therefore have
        // to stand on both sides of this call.
        msg::layoutIfNeeded(t);
        EXPECT_EQ(s.sectionIndexBackgroundColor, primary());
        EXPECT_EQ(s.sectionIndexColor, text());

        // Whatever an app sets afterwards, the table stores the palette's choice.
        msg::setBackgroundColor(t, dark());
        msg::setSeparatorColor(t, dark());
        msg::setTableHeaderBackgroundColor(t, dark());
        // Sent directly, this setter ends in primary, although the layout above left text in the
        // same field. What sectionIndexColor holds thus depends on which of the two ran last, and
        // no layout may be added between here and the check.
        msg::_setSectionIndexColor(t, dark());
        EXPECT_TRUE(sameColour(stored(t), shifted(primary(), c.background, c.lighter)));
        EXPECT_TRUE(sameColour(s.separatorColor, shifted(primary(), c.separators, c.lighter)));
        EXPECT_EQ(s.tableHeaderBackgroundColor, primary());
        EXPECT_EQ(s.sectionIndexColor, primary());
    }
}

TEST_F(TablesTest, PickerAndLockScreenTablesKeepTheirBackground) {
    launchApp();
    rt::Runtime& rt = rt::currentRuntime();
    rt::ClassBuilder(rt, "MyPickerTableView", "UIPickerTableView");
    // SpringBoard's lock-screen class, registered here by other code.
    rt::ClassBuilder(rt, "SBLockScreenNotificationTableView", "UITableView");
    // Names the lock-screen class as its parent, so that class has to be registered first. All
    // these classes must also exist before the loop makes views from their names.
    rt::ClassBuilder(rt, "MyNotificationTableView", "SBLockScreenNotificationTableView");

    // The two flags are independent. UIPickerTableView goes through the set-up and yet keeps a
    // background that is set later, while the lock-screen table and its subclass skip the set-up
    // as well.
    const struct {
        const char* cls;
        bool keepsBackground;
        bool setUp;  // index background and separators from the table set-up
    } cases[] = {
        {"UITableView", false, true},
        {"UIPickerTableView", true, true},
        {"MyPickerTableView", false, true},  // exactly the class, not subclasses
        {"SBLockScreenNotificationTableView", true, false},
        {"MyNotificationTableView", true, false},  // any kind of it
    };
    // One launch serves all the cases, so the expected colours are computed once. With no settings
    // the primary is light, hence the darkening by 5 and 10.
    Id tableBackground = shifted(primary(), 5, false), separators = shifted(primary(), 10, false);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cls);
        Id t = ui::makeView(c.cls, CGRectMake(0, 0, 320, 200));
        auto& s = tableStorage(t);
        // Comparing two booleans checks both directions: where setUp is false, the test also fails
        // if the set-up colours were applied after all.
        EXPECT_EQ(s.sectionIndexBackgroundColor == text(), c.setUp);
        EXPECT_EQ(sameColour(s.separatorColor, separators), c.setUp);
        Id given = dark();
        msg::setBackgroundColor(t, given);
        // A kept background is compared with the very colour that was passed in, a replaced one by
        // its components, because the shifted colour is computed separately here and in the tweak.
        if (c.keepsBackground)
            EXPECT_EQ(stored(t), given);
        else
            EXPECT_TRUE(sameColour(stored(t), tableBackground));
        // Separators set later are recoloured on every table.
        msg::setSeparatorColor(t, dark());
        EXPECT_TRUE(sameColour(s.separatorColor, separators));
    }
}

TEST_F(TablesTest, WrapperKeepsNoneAndTheSharedClearColourOnly) {
    launchApp();
    Id t = table();
    Id wrapper = ui::tableWrapperView(t);
    // The exception goes by which colour object it is, not by transparency: rgba(0, 0, 0, 0) is
    // just as invisible as the shared clear colour, yet it becomes primary.
    const struct {
        const char* name;
        Id colour;
        bool becomesPrimary;
    } cases[] = {
        {"none", nullptr, false},
        {"the shared clear colour", clear(), false},
        {"another transparent colour", ui::rgba(0, 0, 0, 0), true},
        {"white", ui::whiteColor(), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        rt::as<ui::UIViewStorage>(wrapper).backgroundColor = c.colour;  // as the platform sets it
        // The getter is asked before the layout, while the storage still holds c.colour, so this
        // checks the getter's own answer. The layout must then write the same result into the
        // storage. Swapping the two steps would let a getter that does nothing pass.
        EXPECT_EQ(msg::backgroundColor(wrapper), c.becomesPrimary ? Id(primary()) : c.colour);
        msg::layoutSubviews(wrapper);
        EXPECT_EQ(stored(wrapper), c.becomesPrimary ? Id(primary()) : c.colour);
    }
}

TEST_F(TablesTest, IndexAndAddressBookAnswerThePaletteEverywhere) {
    for (bool springBoard : {false, true}) {
        SCOPED_TRACE(springBoard ? "SpringBoard" : "app");
        // Launches anew on each pass, so the index, the provider and the picker below are made
        // under the process being tested. The expectations do not branch on springBoard, because
        // these classes answer alike in both.
        springBoard ? launchSpringBoard() : launchApp();
        Id index = rt::make("UITableViewIndex");
        msg::setIndexColor(index, dark());
        msg::setIndexBackgroundColor(index, dark());
        EXPECT_EQ(msg::indexColor(index), text());
        EXPECT_EQ(msg::indexBackgroundColor(index), primary());

        Id provider = rt::make("ABStyleProvider");
        EXPECT_EQ(msg::membersBackgroundColor(provider), primary());
        EXPECT_EQ(msg::memberNameTextColor(provider), text());

        Id picker = rt::make("_UIDatePickerView");
        // No background is set on the picker and no layout is asked for, so the primary found
        // below has to come from its being added to a superview.
        msg::addSubview(rt::make("UIView"), picker);
        EXPECT_EQ(stored(picker), primary());
    }
}

// --- grouped cell backgrounds -------------------------------------------------------------------

TEST_F(TablesTest, GroupedCellFillDependsOnTheCellAndItsHolder) {
    launchApp();
    // With no class of that name in the process, a background with no holder is
    // not taken for one.
    Id loose = rt::make("UIGroupTableViewCellBackground");
    // Asks for the fill before the header class is registered further down. The search for a
    // holder has to cope both with an unknown class name and with a background that has no
    // superview, and fall back to primary without hiding anything.
    EXPECT_EQ(msg::_fillColor(loose), primary());
    EXPECT_FALSE(msg::isHidden(loose));

    // Registered only now, so the loose background is tested twice: above while the class is
    // unknown, and as the last case below once it exists. The result must be the same.
    rt::ClassBuilder(rt::currentRuntime(), "TintaraHeader", "UIView");
    Id grouped = groupedTable();

    Id plainCell = cell(), exemptCell = cell(), headerCell = cell();
    // The tag goes on before the insertion, so the cell is already exempt when the table first
    // handles it.
    msg::setTag(exemptCell, 199);
    // Insertion into a grouped table is what gives these two cells their grouped background. The
    // header cell is never inserted, so it is handed one explicitly below; otherwise its case
    // would have a null background and stop at the ASSERT_NE.
    ui::insertCell(grouped, plainCell);
    ui::insertCell(grouped, exemptCell);
    Id holder = rt::make("TintaraHeader");
    msg::setBackgroundView(headerCell, rt::make("UIGroupTableViewCellBackground"));
    msg::addSubview(holder, headerCell);

    const struct {
        const char* name;
        Id background;
        bool platformFill, hidden;
    } cases[] = {
        {"cell in a grouped table", msg::backgroundView(plainCell), false, false},
        {"cell tagged 199", msg::backgroundView(exemptCell), true, false},
        {"cell under a TintaraHeader", msg::backgroundView(headerCell), true, true},
        {"no cell and no holder", loose, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(c.background, nullptr);
        // The fill is asked for before the hidden flag is read, so any hiding done while answering
        // it shows up in the check. The header case is the one that ends hidden, and it still
        // answers the platform's white.
        Id fill = msg::_fillColor(c.background);
        if (c.platformFill)
            EXPECT_EQ(fill, ui::whiteColor());
        else
            EXPECT_EQ(fill, primary());
        EXPECT_EQ(msg::isHidden(c.background), c.hidden);
        // The separators and the background are the palette's in every case.
        EXPECT_TRUE(sameColour(msg::_separatorColor(c.background), shifted(primary(), 10, false)));
        msg::setBackgroundColor(c.background, dark());
        EXPECT_EQ(stored(c.background), primary());
        EXPECT_EQ(msg::backgroundColor(c.background), primary());
    }
}

// --- headers and footers ------------------------------------------------------------------------

TEST_F(TablesTest, HeaderLabelsTakeTextEvenInSpringBoard) {
    // In SpringBoard no cell is above a header, so the label rules leave its
    // labels alone: what they show comes from the header's own replacements.
    launchSpringBoard();
    Id header = rt::make("UITableViewHeaderFooterView");
    // Reads the instance variable itself and sends the header no message, so the check cannot be
    // what brings the detail label into being.
    EXPECT_EQ(rt::ivarObject(header, "_detailLabel"), nullptr) << "an absent label is skipped";
    Id title = rt::ivarObject(header, "_label");
    ASSERT_NE(title, nullptr) << "init asks for the title label";
    EXPECT_EQ(storedText(title), text());

    // Header labels take text when they move; other labels keep their colour.
    Id headerLabel = rt::make("_UITableViewHeaderFooterViewLabel"), label = rt::make("UILabel");
    // Both labels get the dark colour while they have no superview. Adding them to the same parent
    // is then the one event that can change it, and it must do so for the header's label class but
    // not for the plain UILabel.
    msg::setTextColor(headerLabel, dark());
    msg::setTextColor(label, dark());
    Id parent = rt::make("UIView");
    msg::addSubview(parent, headerLabel);
    msg::addSubview(parent, label);
    EXPECT_EQ(storedText(headerLabel), text());
    EXPECT_NE(storedText(label), text());
}

TEST_F(TablesTest, HeaderContentViewTakesPrimaryOnlyOnceItHasABackground) {
    for (bool springBoard : {false, true}) {
        SCOPED_TRACE(springBoard ? "SpringBoard" : "app");
        springBoard ? launchSpringBoard() : launchApp();
        Id content = msg::contentView(rt::make("UITableViewHeaderFooterView"));
        // A missing background is a state of its own. Neither a layout nor an explicit null may
        // turn it into primary, and the getter must answer null too; this holds in the app as well
        // as in SpringBoard.
        msg::layoutSubviews(content);
        EXPECT_EQ(stored(content), nullptr);
        msg::setBackgroundColor(content, nullptr);
        EXPECT_EQ(msg::backgroundColor(content), nullptr);

        Id given = dark();
        msg::setBackgroundColor(content, given);
        // The app replaces the colour and SpringBoard keeps it. given.get() gives the conditional
        // the same plain id type on both sides, since primary() returns an rt::id rather than an
        // Id.
        EXPECT_EQ(stored(content), springBoard ? given.get() : primary());
        // A background that the platform put there is answered and replaced at layout.
        rt::as<ui::UIViewStorage>(content).backgroundColor = given;
        EXPECT_EQ(msg::backgroundColor(content), springBoard ? given.get() : primary());
        msg::layoutSubviews(content);
        EXPECT_EQ(stored(content), springBoard ? given.get() : primary());
    }
}

TEST_F(TablesTest, HeaderBackgroundIsDarkenedPrimaryUnlessNoneOrClear) {
    // In SpringBoard the view rules keep what is set, so the argument is seen as stored.
    launchSpringBoard();
    Id headerColour = shifted(primary(), 20, false);
    const struct {
        const char* name;
        Id current;
        bool replaced;
    } cases[] = {
        {"none", nullptr, false},
        {"the shared clear colour", clear(), false},
        {"another transparent colour", ui::rgba(0, 0, 0, 0), true},
        {"grey", ui::rgba(0.97, 0.97, 0.97), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Id background = msg::backgroundView(rt::make("UITableViewHeaderFooterView"));
        auto& s = rt::as<ui::UIViewStorage>(background);
        Id argument = dark();
        // The decision rests on the colour the view already holds, not on the one being passed. It
        // is written straight into the storage so that no setter rule touches it. With none or the
        // shared clear colour there, the argument goes through; with grey there, the argument is
        // dropped and primary darkened by 20 is stored.
        s.backgroundColor = c.current;
        msg::setBackgroundColor(background, argument);
        if (c.replaced)
            EXPECT_TRUE(sameColour(s.backgroundColor, headerColour));
        else
            EXPECT_EQ(s.backgroundColor, argument);

        // The setter has just changed the stored colour, so the starting state is put back before
        // the layout is tried. A layout has no argument, and the cases that are not replaced must
        // therefore end with c.current.
        s.backgroundColor = c.current;
        msg::layoutSubviews(background);
        if (c.replaced)
            EXPECT_TRUE(sameColour(s.backgroundColor, headerColour));
        else
            EXPECT_EQ(s.backgroundColor, c.current);
    }
}

// --- cells ----------------------------------------------------------------------------------------

TEST_F(TablesTest, CellAnswersThePaletteUnlessExemptOrInSpringBoard) {
    const struct {
        const char* name;
        bool springBoard;
        long tag;
        bool kept;
    } cases[] = {
        {"app", false, 0, false},
        {"app, cell tagged 199", false, 199, true},
        {"SpringBoard", true, 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.springBoard ? launchSpringBoard() : launchApp();
        Id cl = cell();
        // The tag has to be set before the colours are sent. An untagged cell in an app stores
        // primary at once, and a tag added later would not bring the given colour back.
        msg::setTag(cl, c.tag);
        Id given = dark(), tint = dark();
        msg::setBackgroundColor(cl, given);
        msg::setSelectionTintColor(cl, tint);
        EXPECT_EQ(stored(cl), c.kept ? given.get() : primary());
        EXPECT_EQ(msg::backgroundColor(cl), c.kept ? given.get() : primary());
        // The selection tint is primary lightened by 16 even though this primary is a light one.
        // It does not follow the table's background and separators, which are darkened for the
        // same palette.
        if (c.kept)
            EXPECT_EQ(msg::selectionTintColor(cl), tint);
        else
            EXPECT_TRUE(sameColour(msg::selectionTintColor(cl), shifted(primary(), 16, true)));
        // The cell has no title label yet, so its own text colour is none.
        EXPECT_EQ(msg::textColor(cl), c.kept ? nullptr : text());
        // The content view is made see-through in every case.
        Id content = msg::contentView(cl);
        // The first request for the content view may already have cleared it, so a colour is put
        // back by hand. The clear colour found below can then only come from the second request,
        // which shows that the clearing is repeated and not done just once.
        rt::as<ui::UIViewStorage>(content).backgroundColor = given;
        msg::contentView(cl);
        EXPECT_EQ(stored(content), clear());
    }
}

TEST_F(TablesTest, InitRecoloursLabelsAtOnceAndTitleAttributesAtEveryCall) {
    launchApp();
    // Only a cell made with init has its labels made and recoloured at creation.
    EXPECT_NE(rt::as<ui::UITableViewCellStorage>(rt::make("UITableViewCell")).textLabel, nullptr);
    Id cl = cell(ui::UITableViewCellStyleSubtitle);
    EXPECT_EQ(rt::as<ui::UITableViewCellStorage>(cl).textLabel, nullptr);

    // An attributed title loses its colours the next time the label is asked for.
    Id title = msg::textLabel(cl);
    msg::setAttributedText(title, coloured("Inbox", ui::rgba(1, 0, 0)));
    msg::textLabel(cl);
    ns::AttrStr a = msg::attributedText(title);
    ASSERT_TRUE(a);
    EXPECT_EQ(a->string(), "Inbox");
    // Index 4 is the last character of "Inbox", so finding the text colour there shows that the
    // new attribute reaches the end of the string and not merely its first character.
    EXPECT_EQ(a->objectAttribute(ns::NSForegroundColorAttributeName, 4), text());
    EXPECT_EQ(a->objectAttribute(ns::NSBackgroundColorAttributeName, 0), clear());
    EXPECT_EQ(stored(title), clear());

    // An empty title stays empty and gets no attribute; a label without text stays without.
    msg::setAttributedText(title, ns::AttributedString(""));
    msg::textLabel(cl);
    ASSERT_TRUE(msg::attributedText(title));
    // An empty string has no character whose attribute could be read, so the check looks at the
    // list of runs. Absent text is a different state, tested next with std::nullopt.
    EXPECT_TRUE(msg::attributedText(title)->runs().empty());
    msg::setAttributedText(title, std::nullopt);
    msg::textLabel(cl);
    EXPECT_EQ(msg::attributedText(title), std::nullopt);

    // An exempt cell's title keeps its colours.
    Id exempt = cell();
    msg::setTag(exempt, 199);
    Id exemptTitle = msg::textLabel(exempt);
    msg::setAttributedText(exemptTitle, coloured("Sent", ui::rgba(1, 0, 0)));
    // This second request is the step that took the colours from "Inbox" above. Here the tag must
    // stop it, so the red run survives.
    msg::textLabel(exempt);
    EXPECT_TRUE(sameColour(msg::attributedText(exemptTitle)->objectAttribute(ns::NSForegroundColorAttributeName, 0),
                           ui::rgba(1, 0, 0)));
}

TEST_F(TablesTest, CellsWithoutPartsAndTablesWithoutSizeDoNotFail) {
    launchApp();
    // Default style has no detail label, Value2 no image view; init and layout skip them.
    Id plain = rt::make("UITableViewCell");
    EXPECT_EQ(msg::detailTextLabel(plain), nullptr);
    Id value2 = cell(ui::UITableViewCellStyleValue2);
    EXPECT_EQ(msg::imageView(value2), nullptr);

    Id t = ui::makeView("UITableView");  // zero frame
    ui::insertCell(t, plain);
    ui::insertCell(t, value2);
    msg::layoutIfNeeded(t);
    // The second row starts below the first one's 44 points, hence y = 44, and takes its width
    // from the table, hence 0. A layout that divides by the width or skips empty tables would show
    // up here.
    EXPECT_EQ(msg::frame(value2), CGRectMake(0, 44, 0, 44));
    EXPECT_EQ(msg::backgroundView(plain), nullptr);
    EXPECT_EQ(msg::backgroundColor(plain), primary());
}

// A cell made as a data source makes it, given colours, inserted and laid out.
struct InsertedCell {
    Id table, cell, title, detail;
};

// Everything is set before the insertion, so whatever differs afterwards was changed by the
// insertion or the layout. Value1 is used because it has a detail label, which the default style
// lacks. The table is returned with the cell because callers pass one they keep no handle to.
InsertedCell insertAndLayOut(Id t) {
    InsertedCell r{t, cell(ui::UITableViewCellStyleValue1), nullptr, nullptr};
    r.title = msg::textLabel(r.cell);
    // The title is coloured after the label was asked for, and this helper does not ask for it
    // again. In an app the next request would already strip the red, and the insertion would have
    // nothing left to prove.
    msg::setAttributedText(r.title, coloured("Inbox", ui::rgba(1, 0, 0)));
    r.detail = msg::detailTextLabel(r.cell);
    msg::setText(r.detail, std::string("3"));
    msg::setBackgroundColor(r.cell, ui::rgba(0.3, 0.1, 0.1));
    ui::insertCell(t, r.cell);
    msg::layoutIfNeeded(t);
    return r;
}

TEST_F(TablesTest, CellInsertedAndLaidOutInAnApp) {
    launchApp();
    InsertedCell r = insertAndLayOut(table());
    // A single row in a 320 point wide table: it starts at the top, spans the full width and has
    // the 44 point row height.
    EXPECT_EQ(msg::frame(r.cell), CGRectMake(0, 0, 320, 44));
    EXPECT_EQ(stored(r.cell), primary());
    EXPECT_EQ(msg::backgroundColor(r.cell), primary());
    EXPECT_EQ(storedText(r.title), text());
    EXPECT_EQ(storedText(r.detail), text()) << "the detail's grey goes";
    EXPECT_EQ(msg::attributedText(r.title)->objectAttribute(ns::NSForegroundColorAttributeName, 0), text());
    EXPECT_EQ(stored(r.detail), clear());
    Id scroll = msg::superview(msg::contentView(r.cell));
    EXPECT_EQ(stored(scroll), clear());
    EXPECT_EQ(stored(msg::contentView(r.cell)), clear());

    auto& s = tableStorage(r.table);
    EXPECT_TRUE(sameColour(stored(r.table), shifted(primary(), 5, false)));
    EXPECT_EQ(s.sectionIndexColor, text());
    // The wrapper never received a background, and none is one of the two values it keeps. It must
    // not turn primary just because the table around it was recoloured.
    EXPECT_EQ(stored(ui::tableWrapperView(r.table)), nullptr);

    // In a grouped table the cell's grouped background is sent primary and fills with it.
    InsertedCell g = insertAndLayOut(groupedTable());
    Id background = msg::backgroundView(g.cell);
    EXPECT_EQ(stored(background), primary());
    EXPECT_EQ(msg::_fillColor(background), primary());
}

TEST_F(TablesTest, CellInsertedAndLaidOutInSpringBoard) {
    launchSpringBoard();
    InsertedCell r = insertAndLayOut(table());
    // The cell and its table stay as the platform and the app made them...
    EXPECT_TRUE(sameColour(stored(r.cell), ui::rgba(0.3, 0.1, 0.1)));
    EXPECT_TRUE(sameColour(msg::backgroundColor(r.cell), ui::rgba(0.3, 0.1, 0.1)));
    EXPECT_EQ(msg::selectionTintColor(r.cell), nullptr);
    EXPECT_TRUE(sameColour(msg::attributedText(r.title)->objectAttribute(ns::NSForegroundColorAttributeName, 0),
                           ui::rgba(1, 0, 0)));
    Id scroll = msg::superview(msg::contentView(r.cell));
    EXPECT_EQ(stored(scroll), nullptr);
    auto& s = tableStorage(r.table);
    EXPECT_EQ(stored(r.table), ui::whiteColor());
    EXPECT_EQ(s.sectionIndexColor, nullptr);
    EXPECT_EQ(s.sectionIndexBackgroundColor, nullptr);
    Id given = dark();
    msg::setSeparatorColor(r.table, given);
    EXPECT_EQ(s.separatorColor, given);
    // ...but the content view is see-through, and labels below a cell pass the
    // label rules' ancestry filter, so their layout gives them text.
    EXPECT_EQ(stored(msg::contentView(r.cell)), clear());
    // The label's own text colour and the colour attribute of its string are separate. The layout
    // changes the first to text here, while the attribute checked above stays red.
    EXPECT_EQ(storedText(r.title), text());
    EXPECT_EQ(storedText(r.detail), text());
}

TEST_F(TablesTest, GroupedTableInsideACellTagged199) {
    launchApp();
    Id outer = table();
    Id exempt = cell();
    msg::setTag(exempt, 199);
    Id given = dark();
    msg::setBackgroundColor(exempt, given);
    ui::insertCell(outer, exempt);

    // The tag covers the cell itself, not what it holds.
    Id inner = groupedTable();
    // Places a whole table below an exempt cell, so every view in it has a tagged ancestor. The
    // inner table and its untagged cell must still be recoloured, which fails if the exemption is
    // ever looked up along the superviews.
    msg::addSubview(msg::contentView(exempt), inner);
    Id innerCell = cell(), innerExempt = cell();
    msg::setTag(innerExempt, 199);
    ui::insertCell(inner, innerCell);
    ui::insertCell(inner, innerExempt);
    // Laying out the outer table has to reach the inner one through the exempt cell's content
    // view, so the inner table is not asked separately.
    msg::layoutIfNeeded(outer);

    EXPECT_EQ(msg::backgroundColor(exempt), given);
    EXPECT_EQ(stored(msg::contentView(exempt)), clear());
    EXPECT_TRUE(sameColour(stored(inner), shifted(primary(), 5, false)));
    EXPECT_EQ(msg::backgroundColor(innerCell), primary());
    EXPECT_EQ(msg::_fillColor(msg::backgroundView(innerCell)), primary());
    EXPECT_EQ(msg::_fillColor(msg::backgroundView(innerExempt)), ui::whiteColor());
    EXPECT_EQ(stored(msg::backgroundView(innerCell)), primary());
    EXPECT_EQ(stored(msg::backgroundView(innerExempt)), nullptr) << "an exempt cell's parts are not sent colours";
    // The designated initialiser of a grouped table does not pass through the
    // table set-up, so its separators are recoloured only when set later.
    EXPECT_FALSE(sameColour(tableStorage(inner).separatorColor, shifted(primary(), 10, false)));
    // Setting any colour is enough: the setter discards the one passed and stores primary darkened
    // by 10, which brings this table in line with those that went through the set-up.
    msg::setSeparatorColor(inner, dark());
    EXPECT_TRUE(sameColour(tableStorage(inner).separatorColor, shifted(primary(), 10, false)));
}

// --- cell internals -------------------------------------------------------------------------------

TEST_F(TablesTest, ScrollViewTintsTheBackgroundsOfItsOwnButtonsOnly) {
    for (bool springBoard : {false, true}) {
        SCOPED_TRACE(springBoard ? "SpringBoard" : "app");
        springBoard ? launchSpringBoard() : launchApp();
        Id scroll = msg::superview(msg::contentView(cell()));
        // In the 4 by 4 picture, columns 0 and 1 are opaque white and columns 2 and 3 fully clear.
        // One image thus shows both that the shape takes the tint and that the clear part is left
        // alone.
        auto shape = [](int x, int) { return x < 2 ? testing_support::RGBA{255, 255, 255, 255} : testing_support::RGBA{0, 0, 0, 0}; };
        Id withImage = ui::makeView("UIButton"), withoutImage = ui::makeView("UIButton");
        Id nested = ui::makeView("UIButton"), box = rt::make("UIView");
        Id picture = testing_support::makeTestImage(4, 4, shape);
        msg::setBackgroundImage_forState(withImage, picture, ui::UIControlStateNormal);
        msg::setBackgroundImage_forState(nested, picture, ui::UIControlStateNormal);
        msg::addSubview(scroll, withImage);
        msg::addSubview(scroll, withoutImage);
        // The nested button sits one level deeper, inside a plain view. It carries the same
        // picture as the direct one, so a tint that walked the whole tree instead of the direct
        // subviews would be caught.
        msg::addSubview(box, nested);
        msg::addSubview(scroll, box);
        msg::layoutSubviews(scroll);

        Id tinted = msg::backgroundImageForState(withImage, ui::UIControlStateNormal);
        ASSERT_NE(tinted, picture);
        auto want = testing_support::rgbaOf(secondary()).values();
        auto px = testing_support::pixelOf(tinted, 0, 0);
        // The palette's components run from 0 to 1 and the pixels from 0 to 255, hence the factor.
        // A difference of up to 1 allows for rounding to whole bytes; alpha is left to the next
        // check.
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(px[i], want[i] * 255, 1.0);
        EXPECT_EQ(testing_support::pixelOf(tinted, 3, 0)[3], 0) << "the clear part stays clear";
        EXPECT_EQ(msg::backgroundImageForState(withoutImage, ui::UIControlStateNormal), nullptr);
        EXPECT_EQ(msg::backgroundImageForState(nested, ui::UIControlStateNormal), picture);
    }
}

TEST_F(TablesTest, DeleteButtonIsAlwaysExemptWithAWhiteTitle) {
    launchApp();
    Id button = ui::makeView("UITableViewCellDeleteConfirmationButton", CGRectMake(0, 0, 80, 44));
    // Any tag will do as long as it is not 199. The value 5 must be visible neither through the
    // getter nor in the storage, so the button cannot lose its exemption by being retagged.
    msg::setTag(button, 5);
    EXPECT_EQ(msg::tag(button), 199);
    EXPECT_EQ(rt::as<ui::UIViewStorage>(button).tag, 199) << "the setter stores 199 too";
    EXPECT_TRUE(sameColour(stored(button), ui::rgba(1, 59 / 255.0, 48 / 255.0))) << "the view rules pass it by";

    Id title = rt::ivarObject(button, "_titleLabel");
    msg::layoutSubviews(button);
    EXPECT_EQ(msg::tag(title), 199);
    EXPECT_EQ(storedText(title), ui::whiteColor());
    // The stored colour and the getter's answer are both checked, since the getter of a label can
    // be replaced too. The title's own 199 tag marks it as exempt.
    EXPECT_EQ(msg::textColor(title), ui::whiteColor());

    // Without its title label the layout has nothing to recolour, and must not fail.
    rt::setIvarObject(button, "_titleLabel", nullptr);
    msg::layoutSubviews(button);
}

TEST_F(TablesTest, ContactHeaderRecoloursItsLabelsAndBackground) {
    for (bool springBoard : {false, true}) {
        SCOPED_TRACE(springBoard ? "SpringBoard" : "app");
        springBoard ? launchSpringBoard() : launchApp();
        Id header = rt::make("ABContactHeaderView");
        Id name = rt::ivarObject(header, "_nameLabel"), tagline = rt::ivarObject(header, "_taglineLabel");
        msg::setAttributedText(name, coloured("Ada", ui::rgba(1, 0, 0)));
        msg::setTextColor(tagline, dark());
        // The colours above were set while the header had no superview. Adding it to one is the
        // event that must recolour the two labels and the background, with no layout in between.
        msg::addSubview(rt::make("UIView"), header);

        EXPECT_EQ(storedText(name), text());
        EXPECT_EQ(msg::attributedText(name)->objectAttribute(ns::NSForegroundColorAttributeName, 0), text());
        EXPECT_EQ(storedText(tagline), text());
        EXPECT_EQ(msg::attributedText(tagline), std::nullopt) << "no text stays no text";
        EXPECT_EQ(stored(header), primary());
        EXPECT_EQ(msg::backgroundColor(header), primary());

        // Without its labels the header still takes its background.
        Id bare = rt::make("ABContactHeaderView");
        // The instance variables are emptied before the header is added to a view, so the
        // recolouring meets null labels and still has to go on to the background.
        rt::setIvarObject(bare, "_nameLabel", nullptr);
        rt::setIvarObject(bare, "_taglineLabel", nullptr);
        msg::addSubview(rt::make("UIView"), bare);
        EXPECT_EQ(stored(bare), primary());
    }
}

}  // namespace
