// How a scene reports a value: what getters answer, instance variables hold
// and attributed strings carry, as JSON (documented in docs/scenes.md).
#include <algorithm>
#include <cmath>

#include "colour/components.h"
#include "platform/foundation/strings.h"
#include "platform/foundation/value.h"
#include "platform/uikit/bars/bars.h"
#include "platform/uikit/drawing/cgcontext.h"
#include "platform/uikit/drawing/geometry.h"
#include "platform/uikit/drawing/uicolor.h"
#include "platform/uikit/text/label.h"
#include "platform/uikit/text/messages.h"
#include "tools/engine/scene.h"

namespace scene {

using nlohmann::json;

namespace {

// A property-list value as JSON (data and dates as their description).
json plistValue(const ns::Value& v) {
    // Arrays and dictionaries recurse through plistValue, so nesting is kept. The lambda names
    // json as its result because its branches yield different types and std::visit needs a single
    // one.
    return std::visit(
        [](const auto& x) -> json {
            using T = std::decay_t<decltype(x)>;
            if constexpr (std::is_same_v<T, ns::Array>) {
                json out = json::array();
                for (const ns::Value& e : x) out.push_back(plistValue(e));
                return out;
            } else if constexpr (std::is_same_v<T, ns::Dict>) {
                // Starting from an object makes an empty dictionary come out as {}; a default json
                // would be null.
                json out = json::object();
                for (const auto& [k, e] : x) out[k] = plistValue(e);
                return out;
            } else if constexpr (std::is_same_v<T, ns::Data>) {
                return "<" + std::to_string(x.bytes.size()) + " bytes>";
            } else if constexpr (std::is_same_v<T, ns::Date>) {
                return json{{"secondsSince2001", x.secondsSince2001}};
            } else {
                return x;
            }
        },
        v.v);
}

// A font, reported by its name and size as the app asks for them.
bool isFont(rt::id obj) {
    // An object whose isa is a metaclass is itself a class. Refusing it here lets the UIFont class
    // be reported by its name, and not be sent getters meant for instances.
    if (obj->isa()->isMetaclass()) return false;
    rt::Class fontClass = rt::runtimeOf(obj).lookUpClass("UIFont");
    // Both getters are looked for because reportValue sends both to whatever passes this test.
    return fontClass && obj->isa()->isSubclassOf(fontClass) && obj->isa()->findMethod(msg::fontName.sel()) &&
           obj->isa()->findMethod(msg::pointSize.sel());
}
json fontNameOf(rt::id font) {
    const ns::Str name = msg::fontName(font);
    return name ? json(*name) : json();
}

json colourValue(rt::id c) {
    // An object that yields no components is reported as null, not as black.
    std::optional<colour::RGBA> v = colour::rgbaOf(c);
    if (!v) return nullptr;
    // Four decimals keep reports steady against floating-point noise: 1.0 / 3 becomes 0.3333.
    auto round4 = [](double x) { return std::round(x * 10000) / 10000; };
    return json::array({round4(v->r), round4(v->g), round4(v->b), round4(v->a)});
}

// The JSON key of an attribute in a run: the three the platform draws by
// their short names, any other by its own name.
std::string attributeKey(const std::string& name) {
    if (name == ns::NSForegroundColorAttributeName) return "color";
    if (name == ns::NSBackgroundColorAttributeName) return "background";
    if (name == ns::NSFontAttributeName) return "font";
    return name;
}

// An attributed string: its text and, for each run of attributes (a stretch
// over which no attribute changes), its range, its foreground colour (null
// where it has none) and, when asked for, every other attribute it has there.
template <class ObjectValue>
json attributedValue(const ns::AttributedString& s, const ObjectValue& objectValue, bool allAttributes) {
    // The places where attributes may change. With 10 characters, a colour on 0 to 4 and a font on
    // 2 to 8, the cuts come out as 0, 2, 4, 8, 10, giving four runs. An empty string leaves the
    // single cut 0, so it has no runs.
    std::vector<std::size_t> cuts = {0, s.length()};
    for (const auto& run : s.runs()) {
        // A run may reach past the end of the text; clamping both ends keeps the reported ranges
        // inside it.
        cuts.push_back(std::min(run.range.location, s.length()));
        cuts.push_back(std::min(run.range.location + run.range.length, s.length()));
    }
    std::sort(cuts.begin(), cuts.end());
    // std::unique removes only neighbouring duplicates, so the sort has to come first.
    cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());
    // The comparison with location comes first because the subtraction is unsigned and would wrap
    // for an index before the run.
    auto covers = [](const ns::AttributedString::Run& run, std::size_t i) {
        return i >= run.range.location && i - run.range.location < run.range.length;
    };
    // The same attributes at two indices: every run covers both or neither.
    auto sameAttributes = [&](std::size_t a, std::size_t b) {
        // Compares which runs cover the two indices, not their values: two adjoining runs of the
        // same colour are still reported as two.
        for (const auto& run : s.runs())
            if (covers(run, a) != covers(run, b)) return false;
        return true;
    };
    json runs = json::array();
    std::size_t start = 0;
    for (std::size_t k = 1; k < cuts.size(); ++k) {
        const std::size_t end = cuts[k];
        // A cut where nothing changes, such as one left by a run of length 0, is skipped and the
        // stretch goes on from the same start. The last cut is the text's length, which has no
        // character to compare, so it closes the final stretch.
        if (end < s.length() && sameAttributes(start, end)) continue;
        // The range is location and length, not start and end: the stretch from 4 to 8 is reported
        // as [4, 4].
        json run = {{"range", {start, end - start}},
                    {"color", objectValue(s.objectAttribute(ns::NSForegroundColorAttributeName, start))}};
        // Testing the first index is enough, since no attribute changes within the stretch. The
        // foreground colour is left out because it has been written above.
        for (const auto& r : s.runs()) {
            if (!allAttributes || r.name == ns::NSForegroundColorAttributeName || !covers(r, start)) continue;
            if (const rt::Id* o = std::get_if<rt::Id>(&r.value))
                run[attributeKey(r.name)] = objectValue(*o);
            else
                run[attributeKey(r.name)] = std::get<std::string>(r.value);
        }
        runs.push_back(std::move(run));
        start = end;
    }
    return json{{"text", s.string()}, {"runs", runs}};
}

}  // namespace

// std::any gives its content back only as the exact type stored, so each type a getter may answer
// has its own test; an int does not match the one for long. A new getter type needs a branch here,
// or it ends in the fallback at the bottom.
json reportValue(const std::any& v, const std::vector<std::pair<std::string, rt::Id>>& named, bool allAttributes) {
    // The order of the tests decides the report: a colour or a font is given by its value even
    // when the scene has named it, and the name comes before the class. Parents and children held
    // in containers go through the same lambda.
    auto objectValue = [&](rt::id obj) -> json {
        if (!obj) return nullptr;
        rt::Class colourClass = ui::UIColorClass(obj);
        if (colourClass && !obj->isa()->isMetaclass() && obj->isa()->isSubclassOf(colourClass)) return colourValue(obj);
        if (isFont(obj)) return json{{"name", fontNameOf(obj)}, {"size", msg::pointSize(obj)}};
        for (const auto& [name, o] : named)
            if (o.get() == obj) return name;  // the first name the object was given
        // A class object answers its own name, an instance the name of its class.
        return rt::object_getClass(obj)->isMetaclass() ? static_cast<rt::Class>(obj)->name() : obj->isa()->name();
    };
    if (!v.has_value()) return nullptr;
    if (v.type() == typeid(rt::Id)) return objectValue(std::any_cast<rt::Id>(v));
    if (v.type() == typeid(rt::id)) return objectValue(std::any_cast<rt::id>(v));
    // A null class pointer is checked before its name is read, and reported as null.
    if (v.type() == typeid(rt::Class))
        return std::any_cast<rt::Class>(v) ? json(std::any_cast<rt::Class>(v)->name()) : json();
    if (v.type() == typeid(bool)) return std::any_cast<bool>(v);
    if (v.type() == typeid(long)) return std::any_cast<long>(v);
    if (v.type() == typeid(int)) return std::any_cast<int>(v);
    if (v.type() == typeid(double)) return std::any_cast<double>(v);
    if (v.type() == typeid(float)) return std::any_cast<float>(v);
    if (v.type() == typeid(ns::Str)) {
        const auto& s = std::any_cast<const ns::Str&>(v);
        return s ? json(*s) : json();
    }
    // An empty optional becomes null, while a value inside goes through plistValue.
    if (v.type() == typeid(std::optional<ns::Value>)) {
        const auto& value = std::any_cast<const std::optional<ns::Value>&>(v);
        return value ? plistValue(*value) : json();
    }
    if (v.type() == typeid(ns::AttrStr)) {
        // Taken by reference, so the string is not copied out of the std::any.
        const auto& s = std::any_cast<const ns::AttrStr&>(v);
        return s ? attributedValue(*s, objectValue, allAttributes) : json();
    }
    if (v.type() == typeid(cg::CGRect)) {
        const auto& r = std::any_cast<const cg::CGRect&>(v);
        return json::array({r.origin.x, r.origin.y, r.size.width, r.size.height});
    }
    if (v.type() == typeid(cg::CGSize)) {
        const auto& s = std::any_cast<const cg::CGSize&>(v);
        return json::array({s.width, s.height});
    }
    if (v.type() == typeid(cg::CGPoint)) {
        const auto& p = std::any_cast<const cg::CGPoint&>(v);
        return json::array({p.x, p.y});
    }
    if (v.type() == typeid(cg::UIEdgeInsets)) {
        const auto& e = std::any_cast<const cg::UIEdgeInsets&>(v);
        return json::array({e.top, e.left, e.bottom, e.right});
    }
    if (v.type() == typeid(cg::CGColorRef)) {
        const auto& c = std::any_cast<const cg::CGColorRef&>(v);
        // Only a present, plain colour is reported by its components; an absent one and a pattern
        // both come out as null.
        if (!c.present || c.pattern) return nullptr;
        auto round4 = [](double x) { return std::round(x * 10000) / 10000; };
        return json::array(
            {round4(c.components[0]), round4(c.components[1]), round4(c.components[2]), round4(c.components[3])});
    }
    if (v.type() == typeid(ui::TextAttributes)) {
        json out = json::object();
        // Keys are kept as they stand here, without the short names attributeKey gives in
        // attributed strings.
        for (const auto& [k, value] : std::any_cast<const ui::TextAttributes&>(v)) {
            if (const rt::Id* o = std::get_if<rt::Id>(&value))
                out[k] = objectValue(*o);
            else
                out[k] = std::get<std::string>(value);
        }
        return out;
    }
    if (v.type() == typeid(std::vector<rt::Id>)) {
        json out = json::array();
        // Elements are reported in order, with null for a nil one, so positions match the getter's
        // array.
        for (const rt::Id& o : std::any_cast<const std::vector<rt::Id>&>(v)) out.push_back(objectValue(o));
        return out;
    }
    // A type with no branch above is reported by its description in angle brackets, so one
    // unfamiliar getter does not stop the whole report.
    return "<" + rt::describeType(v.type()) + ">";
}

}  // namespace scene
