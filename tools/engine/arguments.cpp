// A send's arguments: each JSON value is read as the type the method's
// signature gives that argument, so the same value means what the method
// expects (a name is a scene object where the method takes an object, text
// where it takes a string). The forms are listed in docs/scenes.md.
#include <cairo.h>

#include <climits>
#include <cmath>
#include <filesystem>
#include <limits>

#include "colour/colour_string.h"
#include "colour/components.h"
#include "platform/foundation/files.h"
#include "platform/foundation/strings.h"
#include "platform/foundation/value.h"
#include "platform/uikit/bars/bars.h"
#include "platform/uikit/drawing/cgcontext.h"
#include "platform/uikit/drawing/uicolor.h"
#include "platform/uikit/images/uiimage.h"
#include "platform/uikit/text/label.h"
#include "tools/engine/runner.h"

namespace scene {

using nlohmann::json;

namespace {

constexpr double kGeneratedScale = 2;

rt::Id generatedImage(cg::CGSize size, rt::id fill, const std::string& shape) {
    const double scale = kGeneratedScale;
    int w = static_cast<int>(std::ceil(size.width * scale)), h = static_cast<int>(std::ceil(size.height * scale));
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* cr = cairo_create(surface);
    const colour::RGBA c = colour::rgbaOf(fill).value_or(colour::RGBA{});
    cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
    if (shape == "rect") {
        cairo_paint(cr);
    } else {
        double radius = std::min(w, h) / 2.0;
        cairo_arc(cr, w / 2.0, h / 2.0, shape == "ring" ? radius - scale : radius, 0, 2 * M_PI);
        if (shape == "ring") {
            cairo_set_line_width(cr, 2 * scale);
            cairo_stroke(cr);
        } else {
            cairo_fill(cr);
        }
    }
    cairo_destroy(cr);
    return ui::makeImage(std::make_shared<const cg::CGImage>(surface), size, scale);
}

}  // namespace

void Runner::wrongKind(const Pos& at, const std::string& where, std::size_t i, const std::string& expected) const {
    fail(at, "argument " + std::to_string(i + 1) + " of " + where + " must be " + expected);
}

std::any Runner::argument(const json& v, const std::type_info& type, const Pos& at, const std::string& where,
                         std::size_t i) {
    auto number = [&](const char* what) {
        if (!v.is_number()) wrongKind(at, where, i, what);
        return v.get<double>();
    };
    auto integer = [&]() -> long {
        if (!v.is_number_integer()) wrongKind(at, where, i, "an integer");
        // The platform's integers are 64-bit signed (NSInteger): a larger
        // number such as 2^64-1 has no value there and is refused, not
        // wrapped round to -1.
        if (v.is_number_unsigned() && v.get<std::uint64_t>() > static_cast<std::uint64_t>(LONG_MAX))
            wrongKind(at, where, i, "an integer from " + std::to_string(LONG_MIN) + " to " +
                                        std::to_string(LONG_MAX));
        return v.get<long>();
    };
    auto numbers = [&](std::size_t n, const char* what) {
        if (!v.is_array() || v.size() != n) wrongKind(at, where, i, what);
        std::vector<double> out;
        for (const json& x : v) {
            if (!x.is_number()) wrongKind(at, where, i, what);
            out.push_back(x.get<double>());
        }
        return out;
    };

    if (type == typeid(rt::id) || type == typeid(rt::Id)) {
        rt::Id obj = objectArgument(v, at, where, i);
        if (type == typeid(rt::Id)) return obj;
        // A borrowed pointer: the object made for the argument lives until the send is over.
        temporaries_.push_back(obj);
        return static_cast<rt::id>(obj.get());
    }
    if (type == typeid(bool)) {
        if (!v.is_boolean()) wrongKind(at, where, i, "true or false");
        return v.get<bool>();
    }
    if (type == typeid(long)) return integer();
    if (type == typeid(int)) {
        long n = integer();
        if (n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max())
            wrongKind(at, where, i, "an integer in the range of int");
        return static_cast<int>(n);
    }
    if (type == typeid(double)) return number("a number");
    if (type == typeid(float)) return static_cast<float>(number("a number"));
    if (type == typeid(ns::Str)) {
        if (v.is_null()) return ns::Str();
        if (!v.is_string()) wrongKind(at, where, i, "a string or null");
        return ns::Str(v.get<std::string>());
    }
    if (type == typeid(ns::AttrStr)) return attributed(v, at, where, i);
    if (type == typeid(ns::Value)) {
        // A property-list value: a Boolean, an integer, a real or a string.
        if (v.is_boolean()) return ns::Value(v.get<bool>());
        if (v.is_number_integer()) return ns::Value(v.get<std::int64_t>());
        if (v.is_number()) return ns::Value(v.get<double>());
        if (v.is_string()) return ns::Value(v.get<std::string>());
        wrongKind(at, where, i, "a value: true or false, a number or a string");
    }
    if (type == typeid(cg::CGRect)) {
        auto n = numbers(4, "a rectangle [x, y, width, height]");
        return cg::CGRect{{n[0], n[1]}, {n[2], n[3]}};
    }
    if (type == typeid(cg::CGPoint)) {
        auto n = numbers(2, "a point [x, y]");
        return cg::CGPoint{n[0], n[1]};
    }
    if (type == typeid(cg::CGSize)) {
        auto n = numbers(2, "a size [width, height]");
        return cg::CGSize{n[0], n[1]};
    }
    if (type == typeid(cg::UIEdgeInsets)) {
        auto n = numbers(4, "insets [top, left, bottom, right]");
        return cg::UIEdgeInsets{n[0], n[1], n[2], n[3]};
    }
    if (type == typeid(rt::Class)) {
        if (!v.is_string()) wrongKind(at, where, i, "a class name");
        rt::Class cls = lookUpClass(v.get<std::string>());
        if (!cls) fail(at, "unknown class \"" + v.get<std::string>() + "\" in this process");
        return cls;
    }
    if (type == typeid(ui::TextAttributes)) {
        if (!v.is_object()) wrongKind(at, where, i, "text attributes {\"color\": ...}");
        ui::TextAttributes attrs;
        for (const auto& [k, x] : v.items()) {
            if (k == "color")
                attrs[ns::NSForegroundColorAttributeName] = colour(x, at / k, where, i);
            else
                fail(at / k, "unknown text attribute \"" + k + "\" (known: color)");
        }
        return attrs;
    }
    if (type == typeid(std::vector<rt::Id>)) {
        if (!v.is_array()) wrongKind(at, where, i, "an array of objects");
        std::vector<rt::Id> list;
        for (std::size_t k = 0; k < v.size(); ++k) list.push_back(objectArgument(v[k], at / k, where, i));
        return list;
    }
    fail(at, "argument " + std::to_string(i + 1) + " of " + where + " is of type " + rt::describeType(type) +
                 ", which a scene cannot give");
}

// An object argument: null, the name of a scene object, {"color": ...},
// {"image": ...}, or {"class": name} for the class itself.
rt::Id Runner::objectArgument(const json& v, const Pos& at, const std::string& where, std::size_t i) {
    if (v.is_null()) return {};
    if (v.is_string()) {
        auto it = objects_.find(v.get<std::string>());
        if (it == objects_.end())
            fail(at, "no object named \"" + v.get<std::string>() + "\" for argument " + std::to_string(i + 1) +
                         " of " + where + " (colours are written {\"color\": ...})");
        return it->second;
    }
    if (v.is_object() && v.size() == 1) {
        if (v.contains("color")) return colour(v.at("color"), at / "color", where, i);
        if (v.contains("image")) return image(v.at("image"), at / "image");
        if (v.contains("class") && v.at("class").is_string()) {
            rt::Class cls = lookUpClass(v.at("class").get<std::string>());
            if (!cls) fail(at / "class", "unknown class \"" + v.at("class").get<std::string>() + "\"");
            return rt::Id(cls);
        }
    }
    wrongKind(at, where, i,
              "an object: null, a scene object's name, {\"color\": ...}, {\"image\": ...} or {\"class\": ...}");
}

// A colour: a colour value string ("#rrggbb" or "#rrggbb:alpha", read as the
// tweak reads settings) or the name of a class colour ("clear", "white", ...).
rt::Id Runner::colour(const json& v, const Pos& at, const std::string& where, std::size_t i) const {
    if (!v.is_string() || v.get_ref<const std::string&>().empty())
        wrongKind(at, where, i, "a colour: \"#rrggbb\", \"#rrggbb:alpha\" or a name such as \"clear\"");
    const std::string& text = v.get_ref<const std::string&>();
    if (text[0] == '#') return colour::colorFromValueString(text);
    rt::SEL named = rt::sel_registerName(text + "Color");
    rt::Class cls = ui::UIColorClass();
    if (!cls->isa()->findMethod(named)) fail(at, "unknown colour name \"" + text + "\"");
    try {
        return std::any_cast<rt::Id>(rt::invoke(cls, named, {}));
    } catch (const std::bad_any_cast&) {
        fail(at, "unknown colour name \"" + text + "\"");
    }
}

// An image: "file.png" beside the scene, or a generated one:
// {"size": [w, h], "color": ..., "shape": "rect" | "circle" | "ring", "template": bool}.
rt::Id Runner::image(const json& v, const Pos& at) {
    if (v.is_string()) {
        std::filesystem::path name = v.get<std::string>();
        const std::filesystem::path normal = name.lexically_normal();
        if (name.empty() || name.is_absolute() || normal.empty() || *normal.begin() == "..")
            fail(at, "an image file must be named relative to the scene's folder, inside it");
        if (s_.dir.empty()) fail(at, "a built-in scene cannot name image files");
        // The name alone does not tell: a link inside the folder may lead
        // out of it, and may be switched between a check and the open. So
        // the file is opened once and the open file's real path must lie
        // inside the folder's.
        ns::ReadError why = ns::ReadError::None;
        rt::Id img = ui::imageWithContentsOfFile(s_.dir / name, &why, &s_.dir);
        if (why == ns::ReadError::Outside)
            fail(at, "the image \"" + name.string() + "\" leads outside the scene's folder");
        if (!img)
            fail(at, "cannot read the image \"" + name.string() + "\": it " +
                         (why == ns::ReadError::None ? std::string("is not a PNG or JPEG image")
                                                     : ns::describeReadError(why)));
        if (const cg::CGImageRef bitmap = msg::CGImage(img))
            chargeImage(bitmap->width(), bitmap->height(), at);
        return img;
    }
    if (!v.is_object()) fail(at, "an image is a file name or {\"size\": [w, h], \"color\": ..., \"shape\": ...}");
    for (const auto& [k, x] : v.items())
        if (k != "size" && k != "color" && k != "shape" && k != "template")
            fail(at / k, "unknown image key \"" + k + "\"");
    const json& size = v.contains("size") ? v.at("size") : json();
    if (!size.is_array() || size.size() != 2 || !size[0].is_number() || !size[1].is_number() ||
        size[0].get<double>() <= 0 || size[1].get<double>() <= 0 || size[0].get<double>() > 1024 ||
        size[1].get<double>() > 1024)
        fail(at / "size", "an image's \"size\" must be [width, height], each from 1 to 1024 points");
    std::string shape = "rect";
    if (v.contains("shape")) {
        if (!v.at("shape").is_string()) fail(at / "shape", "\"shape\" must be \"rect\", \"circle\" or \"ring\"");
        shape = v.at("shape").get<std::string>();
        if (shape != "rect" && shape != "circle" && shape != "ring")
            fail(at / "shape", "\"shape\" must be \"rect\", \"circle\" or \"ring\"");
    }
    rt::Id fill = v.contains("color") ? colour(v.at("color"), at / "color", "the image", 0) : ui::grayColor();
    bool templ = false;
    if (v.contains("template")) {
        if (!v.at("template").is_boolean()) fail(at / "template", "\"template\" must be true or false");
        templ = v.at("template").get<bool>();
    }
    chargeImage(size[0].get<double>() * kGeneratedScale, size[1].get<double>() * kGeneratedScale, at);
    rt::Id img = generatedImage({size[0].get<double>(), size[1].get<double>()}, fill, shape);
    if (templ) img = msg::imageWithRenderingMode(img, static_cast<long>(ui::UIImageRenderingMode::AlwaysTemplate));
    return img;
}


// An attributed string: a plain string, or {"text": ..., "color": C,
// "background": C, "font": NAME} with each attribute over the whole text (the
// font a scene object, such as one made by +[UIFont systemFontOfSize:]).
ns::AttrStr Runner::attributed(const json& v, const Pos& at, const std::string& where, std::size_t i) {
    if (v.is_null()) return std::nullopt;
    if (v.is_string()) return ns::AttributedString(v.get<std::string>());
    if (!v.is_object() || !v.contains("text") || !v.at("text").is_string())
        wrongKind(at, where, i, "an attributed string: a string or {\"text\": ..., \"color\": ...}");
    for (const auto& [k, x] : v.items())
        if (k != "text" && k != "color" && k != "background" && k != "font")
            fail(at / k, "unknown attributed string key \"" + k + "\"");
    ns::AttributedString str(v.at("text").get<std::string>());
    const ns::NSRange all{0, str.length()};
    if (v.contains("color"))
        str.addAttribute(ns::NSForegroundColorAttributeName, colour(v.at("color"), at / "color", where, i), all);
    if (v.contains("background"))
        str.addAttribute(ns::NSBackgroundColorAttributeName, colour(v.at("background"), at / "background", where, i),
                         all);
    if (v.contains("font")) {
        const json& font = v.at("font");
        if (!font.is_string()) fail(at / "font", "\"font\" must name a scene object, a font");
        const rt::Id* obj = findObject(font.get<std::string>());
        if (!obj) fail(at / "font", "no object named \"" + font.get<std::string>() + "\" for the font of argument " +
                                        std::to_string(i + 1) + " of " + where);
        str.addAttribute(ns::NSFontAttributeName, *obj, all);
    }
    return str;
}

// Counts the pixel memory of the images a scene makes or reads, and refuses
// the step that takes the total past kMaxSceneImageBytes.
void Runner::chargeImage(double width, double height, const Pos& at) {
    imageBytes_ += std::ceil(width) * std::ceil(height) * 4;
    if (imageBytes_ > static_cast<double>(kMaxSceneImageBytes))
        fail(at, "the scene's images need more than " + std::to_string(kMaxSceneImageBytes >> 20) +
                     " MiB of pixels in all");
}

}  // namespace scene
