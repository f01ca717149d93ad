// Foundation's value conversions, hexadecimal scanner, string splitting and
// attributed strings.
#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <random>

#include "platform/foundation/attributed_string_object.h"
#include "platform/foundation/strings.h"
#include "platform/foundation/value.h"
#include "platform/runtime/nsobject.h"
#include "tests/support/fixtures.h"

namespace {

using namespace ns;

// Each conversion follows its own rule, so the columns of a row need not agree with each other.
// The number 0.5 is YES although its int is 0, while the string "0.5" is NO: its zeros are skipped
// and the point that follows is neither a nonzero digit nor a letter for yes. "1e-999" is YES by
// its first digit although its double is 0.
TEST(FoundationValueTest, ConversionsAsThePlatformMakesThem) {
    const double inf = HUGE_VAL;
    // Rows are filled by position, so the order of these fields is the order of the columns below.
    const struct {
        const char* name;
        Value value;
        bool b;
        // Integers narrow by keeping their low 32 bits, while reals and strings saturate.
        // 4294967303 is 2^32 + 7 and gives 7, but the string "99999999999" gives INT_MAX. A
        // string's integer reading also stops at the first character that is not a digit, so "1e3"
        // is 1 here and 1000 as a float or double.
        int i;
        long long ll;
        float f;
        double d;
    } rows[] = {
        {"YES", true, true, 1, 1, 1, 1},
        {"NO", false, false, 0, 0, 0, 0},
        {"integer", 7, true, 7, 7, 7, 7},
        {"negative integer", -7, true, -7, -7, -7, -7},
        {"integer beyond int keeps its low 32 bits", std::int64_t{1} << 40, true, 0, 1LL << 40, 1099511627776.0f,
         1099511627776.0},
        {"2^32 gives int 0", std::int64_t{4294967296}, true, 0, 4294967296LL, 4294967296.0f, 4294967296.0},
        {"2^32 + 7 gives int 7", std::int64_t{4294967303}, true, 7, 4294967303LL, 4294967303.0f, 4294967303.0},
        {"2^32 - 1 gives int -1", std::int64_t{4294967295}, true, -1, 4294967295LL, 4294967295.0f, 4294967295.0},
        {"2^31 wraps to the smallest int", std::int64_t{2147483648}, true, INT_MIN, 2147483648LL, 2147483648.0f,
         2147483648.0},
        {"smallest integer", std::int64_t{INT64_MIN}, true, 0, LLONG_MIN, -9223372036854775808.0f,
         -9223372036854775808.0},
        {"real truncates", 2.9, true, 2, 2, 2.9f, 2.9},
        {"negative real truncates toward zero", -2.9, true, -2, -2, -2.9f, -2.9},
        {"real below one is YES", 0.5, true, 0, 0, 0.5f, 0.5},
        {"huge real saturates", 1e20, true, INT_MAX, LLONG_MAX, 1e20f, 1e20},
        {"huge negative real saturates", -1e300, true, INT_MIN, LLONG_MIN, -HUGE_VALF, -1e300},
        {"string YES", "YES", true, 0, 0, 0, 0},
        {"string true after whitespace", " \t\ntrue", true, 0, 0, 0, 0},
        {"string no", "no", false, 0, 0, 0, 0},
        {"string 1", "1", true, 1, 1, 1, 1},
        {"string 0", "0", false, 0, 0, 0, 0},
        {"leading zeros skipped", "0001", true, 1, 1, 1, 1},
        {"sign, zeros, then y", "+00y", true, 0, 0, 0, 0},
        {"negative number is YES", "-5", true, -5, -5, -5, -5},
        {"zero point five", "0.5", false, 0, 0, 0.5f, 0.5},
        {"leading number, trailing text", "  7abc", true, 7, 7, 7, 7},
        {"exponent", "1e3", true, 1, 1, 1000, 1000},
        {"signed fraction and exponent", "-12.5e-1", true, -12, -12, -1.25f, -1.25},
        {"dangling exponent ignored", "2.5e", true, 2, 2, 2.5f, 2.5},
        {"fraction without integer part", ".25", false, 0, 0, 0.25f, 0.25},
        {"int overflow", "99999999999", true, INT_MAX, 99999999999LL, 99999999999.0f, 99999999999.0},
        {"long long overflow", "-99999999999999999999", true, INT_MIN, LLONG_MIN, -1e20f, -1e20},
        {"double overflow", "1e999", true, 1, 1, HUGE_VALF, inf},
        {"double underflow", "1e-999", true, 1, 1, 0, 0},
        {"text first", "x1", false, 0, 0, 0, 0},
        {"sign then space", "+ 5", false, 0, 0, 0, 0},
        {"no infinity", "inf", false, 0, 0, 0, 0},
        {"no hexadecimal", "0x1A", false, 0, 0, 0, 0},
        {"empty", "", false, 0, 0, 0, 0},
        {"array", Array{1, 2}, false, 0, 0, 0, 0},
        {"dictionary", Dict{{"a", 1}}, false, 0, 0, 0, 0},
        {"data", Data{{1, 2, 3}}, false, 0, 0, 0, 0},
        {"date", Date{1000}, false, 0, 0, 0, 0},
    };
    // The five checks are the same source lines for every row, so the trace with the row's name is
    // what tells failures apart.
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(boolValue(&r.value), r.b);
        EXPECT_EQ(intValue(&r.value), r.i);
        EXPECT_EQ(longLongValue(&r.value), r.ll);
        // The comparison is exact, which works because the expected literals are floats too:
        // 4294967303 has no float of its own, and both sides round to 4294967296.
        EXPECT_EQ(floatValue(&r.value), r.f);
        EXPECT_EQ(doubleValue(&r.value), r.d);
    }

    // NaN is tested apart from the table because it never equals itself, so EXPECT_EQ could not
    // check its float and double columns.
    const Value nan = std::nan("");
    EXPECT_EQ(intValue(&nan), 0);
    EXPECT_EQ(longLongValue(&nan), 0);

    // A null pointer stands for a missing value and gives the zero of each result type, so a
    // failed lookup can be passed straight to a conversion.
    EXPECT_FALSE(boolValue(nullptr));
    EXPECT_EQ(intValue(nullptr), 0);
    EXPECT_EQ(longLongValue(nullptr), 0);
    EXPECT_EQ(floatValue(nullptr), 0.0f);
    EXPECT_EQ(doubleValue(nullptr), 0.0);

    const Dict d{{"enabled", true}};
    // The result is the address of the value stored in the dictionary, not a copy, so it is good
    // only while that entry exists.
    EXPECT_EQ(objectForKey(d, "enabled"), &d.at("enabled"));
    EXPECT_EQ(objectForKey(d, "other"), nullptr);
    // The cast picks the form that takes a pointer. A null dictionary answers like one without the
    // key.
    EXPECT_EQ(objectForKey(static_cast<const Dict*>(nullptr), "enabled"), nullptr);
}

// The text is UTF-8 but the location counts UTF-16 units, so the scanner has to walk the
// characters to find its starting byte. For "é1f", location 1 passes both bytes of the é and lands
// on the "1"; an emoji takes four bytes and two units, so its digits start at location 2.
TEST(FoundationScannerTest, HexScanFromALocation) {
    // Ten hexadecimal digits need up to 40 bits, more than the 32-bit result can hold.
    const std::string tenDigits = "#10b6ec10b6";
    // Some literals are split before "1f" because a \x escape takes in every hexadecimal digit
    // that follows it. Written as one literal, the 1 and the f would become part of the escape.
    const struct {
        std::string text;
        // A location at or past the end, up to SIZE_MAX, finds nothing, so callers need no length
        // check first. One inside a surrogate pair finds nothing either.
        std::size_t location;
        // This alone separates a scanned zero from no digits at all: "#0xg" and "#zz" both give
        // the value 0, but only the first is found.
        bool found;
        // UINT32_MAX is ambiguous: "#ffffffff" reaches it exactly and the ten-digit text by
        // saturating, and both count as found.
        std::uint32_t value;
    } rows[] = {
        {"#10b6ec", 1, true, 0x10b6ec},
        {"#10b6ec:0.5", 1, true, 0x10b6ec},
        {"#abc", 1, true, 0xabc},
        {"#ABCdef", 1, true, 0xabcdef},
        {"10b6ec", 1, true, 0x0b6ec},  // the first digit is lost
        {"10b6ec", 0, true, 0x10b6ec},
        {"#ffffffff", 1, true, UINT32_MAX},
        {tenDigits, 1, true, UINT32_MAX},  // overflow saturates
        {"#00000000ff", 1, true, 0xff},    // leading zeros do not overflow
        {"#0x1f", 1, true, 0x1f},
        {"#0X1F", 1, true, 0x1f},
        {"#0xg", 1, true, 0},  // the zero is a digit, the "x" stops the scan
        {"#  1f", 1, true, 0x1f},
        {"#\n\t1f", 1, true, 0x1f},
        {"#zz", 1, false, 0},
        {"#", 1, false, 0},
        {":", 1, false, 0},
        {"", 0, false, 0},
        {"", 1, false, 0},
        {"#10b6ec", 100, false, 0},
        {"#10b6ec", SIZE_MAX, false, 0},
        {"\xC3\xA9" "1f", 1, true, 0x1f},              // é is one UTF-16 unit, two bytes
        {"\xF0\x9F\x98\x80" "1f", 2, true, 0x1f},      // an emoji is two units
        {"\xF0\x9F\x98\x80" "1f", 1, false, 0},        // inside the surrogate pair
        {"#\xEF\xBD\x81\xEF\xBD\x82", 1, false, 0},  // full-width letters are not digits
        {"#\xC2\xA0" "1f", 1, true, 0x1f},             // no-break space is skipped
        {"\xFF" "1f", 1, true, 0x1f},                  // a stray byte counts as one unit
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(testing::Message() << '"' << r.text << "\" from " << r.location);
        const HexScan scan = scanHexInt(r.text, r.location);
        EXPECT_EQ(scan.found, r.found);
        // Checked for failed scans as well, so a scan that finds nothing must still leave the
        // value at 0.
        EXPECT_EQ(scan.value, r.value);
    }
}

// In splitting, n separators give n + 1 parts and empty parts are kept. In searching, lengths and
// locations are in bytes.
TEST(FoundationStringsTest, SplittingAndSearching) {
    using Parts = std::vector<std::string>;
    EXPECT_EQ(componentsSeparatedByString("#10b6ec:0.5", ":"), (Parts{"#10b6ec", "0.5"}));
    // A trailing separator still yields a second, empty part, whereas text without the separator
    // yields one part. Code that reads the part after the colon has to check the count first.
    EXPECT_EQ(componentsSeparatedByString("#10b6ec:", ":"), (Parts{"#10b6ec", ""}));
    EXPECT_EQ(componentsSeparatedByString("#10b6ec", ":"), (Parts{"#10b6ec"}));
    EXPECT_EQ(componentsSeparatedByString("a::b", ":"), (Parts{"a", "", "b"}));
    EXPECT_EQ(componentsSeparatedByString(":", ":"), (Parts{"", ""}));
    // Empty text gives one empty part rather than an empty vector, so the first part can be read
    // here too.
    EXPECT_EQ(componentsSeparatedByString("", ":"), (Parts{""}));
    // The separator is matched as a whole, so both of its characters are consumed at each split.
    EXPECT_EQ(componentsSeparatedByString("a<>b<>", "<>"), (Parts{"a", "b", ""}));
    // An empty separator splits nothing and returns the text as its only part.
    EXPECT_EQ(componentsSeparatedByString("a:b", ""), (Parts{"a:b"}));

    EXPECT_EQ(rangeOfString("UITabBarButton", "UITab"), (NSRange{0, 5}));
    // A match may start anywhere, so location 0 means found at the start. Absence has to be tested
    // against NSNotFound.
    EXPECT_EQ(rangeOfString("_UITabBarItem", "UITab"), (NSRange{1, 5}));
    EXPECT_EQ(rangeOfString("UITableView", "UITab"), (NSRange{0, 5}));
    EXPECT_EQ(rangeOfString("uitab", "UITab"), (NSRange{NSNotFound, 0})) << "case-sensitive";
    // An empty needle is found nowhere, unlike std::string::find, which would report it at
    // position 0.
    EXPECT_EQ(rangeOfString("hello", ""), (NSRange{NSNotFound, 0}));
    EXPECT_EQ(rangeOfString("", ""), (NSRange{NSNotFound, 0}));
    // Five characters, but é takes two bytes, hence 6. A location from here is in bytes and
    // differs from the UTF-16 location scanHexInt takes once the text before it is not ASCII.
    EXPECT_EQ(rangeOfString("h\xC3\xA9llo", "h\xC3\xA9llo"), (NSRange{0, 6})) << "the whole string, in bytes";
}

// The one UTF-8 repair: each byte that does not belong to a well-formed
// character becomes U+FFFD, and so does NUL, which would end the text early in
// every C-string and drawing interface the repaired text goes to.
TEST(FoundationStringsTest, Utf8RepairAndCheck) {
    const std::string R = "\xEF\xBF\xBD";
    const struct {
        const char* what;
        std::string in;
        std::string repaired;
    } cases[] = {
        {"ASCII", "plain", "plain"},
        {"two, three and four bytes", "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80"},
        {"a replacement character kept", R, R},
        {"NUL", std::string("a\0b", 3), "a" + R + "b"},
        {"stray continuation byte", "a\x80" "b", "a" + R + "b"},
        {"byte never in UTF-8", "\xFF", R},
        {"cut short at the end", "ab\xE2\x82", "ab" + R + R},
        {"overlong slash", "\xC0\xAF", R + R},
        {"overlong three bytes", "\xE0\x80\xAF", R + R + R},
        {"surrogate", "\xED\xA0\x80", R + R + R},
        {"past U+10FFFF", "\xF4\x90\x80\x80", R + R + R + R},
        {"lead without its bytes", "\xC3" "A", R + "A"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(wellFormedUtf8(c.in), c.repaired) << c.what;
        EXPECT_TRUE(isWellFormedUtf8(wellFormedUtf8(c.in))) << c.what;
        // NUL is a character of UTF-8; only the repair replaces it.
        EXPECT_EQ(isWellFormedUtf8(c.in), c.in == c.repaired || c.in.find('\0') != std::string::npos) << c.what;
    }
}

// Reads attribute name at every index, "" where absent.
std::vector<std::string> attributeMap(const AttributedString& s, const std::string& name) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < s.length(); ++i) {
        const std::optional<AttributeValue> v = s.attribute(name, i);
        // std::get throws if the value is an object, so this helper suits only attributes set to
        // strings. A stored "" would also look the same as an absent attribute.
        out.push_back(v ? std::get<std::string>(*v) : "");
    }
    return out;
}

// Adding an attribute overwrites that name inside the range and leaves the rest of any older run
// in place, which may cut one run into two.
TEST(FoundationAttributedStringTest, AddingReplacesWithinTheRangeOnly) {
    AttributedString s("hello world");  // 11 bytes
    s.addAttribute(NSForegroundColorAttributeName, std::string("red"), {0, 11});
    s.addAttribute(NSFontAttributeName, std::string("bold"), {0, 5});
    // {2, 3} covers indexes 2 to 4, in the middle of red. Red must survive on both sides, at 0 to
    // 1 and at 5 to 10.
    s.addAttribute(NSForegroundColorAttributeName, std::string("blue"), {2, 3});

    using Map = std::vector<std::string>;
    EXPECT_EQ(attributeMap(s, NSForegroundColorAttributeName),
              (Map{"red", "red", "blue", "blue", "blue", "red", "red", "red", "red", "red", "red"}));
    EXPECT_EQ(attributeMap(s, NSFontAttributeName), (Map{"bold", "bold", "bold", "bold", "bold", "", "", "", "", "", ""}))
        << "other names are untouched";
    EXPECT_EQ(s.attribute(NSForegroundColorAttributeName, 11), std::nullopt) << "past the end";
    EXPECT_EQ(s.objectAttribute(NSForegroundColorAttributeName, 0), nullptr) << "a string is not an object";

    // Green covers 1 to 9, so it swallows the whole blue run and trims both red pieces to one
    // index each, 0 and 10.
    s.addAttribute(NSForegroundColorAttributeName, std::string("green"), {1, 9});
    EXPECT_EQ(attributeMap(s, NSForegroundColorAttributeName),
              (Map{"red", "green", "green", "green", "green", "green", "green", "green", "green", "green", "red"}));
    // Clipped to the 11 bytes of the text, this covers indexes 8 to 10.
    s.addAttribute(NSBackgroundColorAttributeName, std::string("clear"), {8, 100});
    EXPECT_EQ(attributeMap(s, NSBackgroundColorAttributeName), (Map{"", "", "", "", "", "", "", "", "clear", "clear", "clear"}))
        << "a range past the end is clipped";
    // Location 11 is the first index past the end, so nothing remains after clipping.
    s.addAttribute(NSBackgroundColorAttributeName, std::string("x"), {11, 5});
    // Location plus length overflows here, so a limit computed as their plain sum would wrap to a
    // smaller number.
    s.addAttribute(NSBackgroundColorAttributeName, std::string("x"), {SIZE_MAX, SIZE_MAX});
    s.addAttribute(NSBackgroundColorAttributeName, std::string("x"), {3, 0});
    EXPECT_EQ(attributeMap(s, NSBackgroundColorAttributeName), (Map{"", "", "", "", "", "", "", "", "clear", "clear", "clear"}))
        << "empty ranges add nothing";

    AttributedString empty("");
    // The search answers {NSNotFound, 0} for empty text, and that range can be passed on
    // unchecked: it adds no run.
    empty.addAttribute(NSForegroundColorAttributeName, std::string("red"), rangeOfString("", ""));
    EXPECT_TRUE(empty.runs().empty());
}

// Each step applies one addition to both the string and the model, then compares them in full and
// checks the shape of the runs.
TEST(FoundationAttributedStringTest, RunsAgreeWithAPerIndexModel) {
    // Random additions checked against a plain array of values per index, and
    // the runs kept sorted and, per name, non-overlapping.
    const std::string names[] = {NSForegroundColorAttributeName, NSBackgroundColorAttributeName};
    AttributedString s(std::string(24, 'x'));
    std::map<std::string, std::vector<std::string>> model;
    // The empty string matches what attributeMap reports for an absent attribute, so model and map
    // compare directly.
    for (const std::string& n : names) model[n].assign(24, "");
    // The fixed seed gives the same sequence each time, so a failing step number can be reached
    // again.
    std::mt19937 rng(7);
    for (int step = 0; step < 300; ++step) {
        const std::string& name = names[rng() % 2];
        // With only four values, additions often meet or cover runs that already carry the same
        // value.
        const std::string value = "v" + std::to_string(rng() % 4);
        // Locations run from 0 to 27 and lengths from 0 to 11 over 24 bytes, so empty, clipped and
        // wholly outside ranges all occur.
        const NSRange range{rng() % 28, rng() % 12};
        s.addAttribute(name, value, range);
        // The model clips by its loop bound: {20, 10} writes 20 to 23, and {26, 5} writes nothing
        // because 26 is already past 24.
        for (std::size_t i = range.location; i < std::min<std::size_t>(24, range.location + range.length); ++i)
            model[name][i] = value;

        // ASSERT ends the test at the first difference, since later steps would build on a state
        // that is already wrong.
        ASSERT_EQ(attributeMap(s, names[0]), model[names[0]]) << "step " << step;
        ASSERT_EQ(attributeMap(s, names[1]), model[names[1]]) << "step " << step;
        // Ends are kept per name because runs of different names may overlap. A name not met yet
        // reads as 0, so its first run passes at any location.
        std::map<std::string, std::size_t> endOf;
        std::size_t lastStart = 0;
        for (const AttributedString::Run& run : s.runs()) {
            // Equal starts are allowed, since runs of two names can begin at the same index.
            ASSERT_GE(run.range.location, lastStart) << "sorted";
            ASSERT_GT(run.range.length, 0u);
            ASSERT_GE(run.range.location, endOf[run.name]) << "no overlap within " << run.name;
            lastStart = run.range.location;
            endOf[run.name] = run.range.location + run.range.length;
        }
    }
}

// Values here are runtime objects, so both tests call startBare before making any.
class FoundationAttributedObjectTest : public testing_support::DeviceTest {};

TEST_F(FoundationAttributedObjectTest, ObjectValuesAreHeldAndAnswered) {
    startBare();
    rt::Id red = rt::make("NSObject");
    rt::Id blue = rt::make("NSObject");
    AttributedString s("label");
    s.addAttribute(NSForegroundColorAttributeName, red, {0, 5});
    // {1, 2} covers indexes 1 and 2, which leaves red at 0 and again at 3 and 4.
    s.addAttribute(NSForegroundColorAttributeName, blue, {1, 2});
    EXPECT_EQ(s.objectAttribute(NSForegroundColorAttributeName, 0).get(), red.get());
    EXPECT_EQ(s.objectAttribute(NSForegroundColorAttributeName, 2).get(), blue.get());
    EXPECT_EQ(s.objectAttribute(NSForegroundColorAttributeName, 4).get(), red.get());
    EXPECT_EQ(s.objectAttribute(NSBackgroundColorAttributeName, 0), nullptr);

    // The string holds its objects: they outlive the caller's references.
    rt::Object* raw = blue.get();
    // The count is read as a baseline rather than expected to be a fixed number, so the check does
    // not depend on how many references the string takes.
    const std::uint32_t held = raw->retainCount();
    blue = nullptr;
    // Dropping the local reference takes away exactly one. The raw pointer holds nothing itself
    // and stays valid only through the string's reference.
    EXPECT_EQ(raw->retainCount(), held - 1);
    EXPECT_EQ(s.objectAttribute(NSForegroundColorAttributeName, 1).get(), raw);

    // A null object removes the attribute over its range.
    s.addAttribute(NSForegroundColorAttributeName, rt::Id(), {0, 2});
    // This asks attribute() because objectAttribute() would answer null for a stored null as well.
    // nullopt shows that no entry is left.
    EXPECT_EQ(s.attribute(NSForegroundColorAttributeName, 0), std::nullopt);
    EXPECT_EQ(s.attribute(NSForegroundColorAttributeName, 1), std::nullopt);
    // Removing {0, 2} cuts only the first index off blue's run, and the remaining piece still
    // holds the object.
    EXPECT_EQ(s.objectAttribute(NSForegroundColorAttributeName, 2).get(), raw);
}

// The object form bridges to the value and back, runs included; anything else
// answers nothing.
TEST_F(FoundationAttributedObjectTest, NSAttributedStringObjectsBridgeToTheirValue) {
    startBare();
    rt::Id red = rt::make("NSObject");
    AttributedString s("Subject");
    // Red covers 0 to 2, so the checks at 2 and 3 below sit on either side of its end.
    s.addAttribute(NSForegroundColorAttributeName, red, {0, 3});
    rt::Id object = attributedStringObject(s);
    ASSERT_TRUE(object);
    EXPECT_EQ(rt::NSStringFromClass(msg::class_(object)), "NSAttributedString");
    AttrStr back = attributedStringValue(object);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->string(), "Subject");
    EXPECT_EQ(back->objectAttribute(NSForegroundColorAttributeName, 2).get(), red.get());
    EXPECT_EQ(back->attribute(NSForegroundColorAttributeName, 3), std::nullopt);

    // An absent value becomes a null object, and a null or unrelated object becomes an absent
    // value, so neither direction raises.
    EXPECT_FALSE(attributedStringObject(std::nullopt));
    EXPECT_FALSE(attributedStringValue(nullptr));
    EXPECT_FALSE(attributedStringValue(red));
}

}  // namespace
