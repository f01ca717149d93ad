#include "tools/engine/preview.h"

#include <cmath>
#include <cstring>
#include <cstdio>
#include <tuple>

#include "colour/colour_math.h"
#include "colour/components.h"
#include "layout/device_layout.h"
#include "platform/foundation/files.h"
#include "platform/host/process.h"
#include "platform/uikit/drawing/uicolor.h"
#include "tools/device/temp_folder.h"
#include "tools/palette/contrast.h"
#include "tweak/core/state.h"
#include "tweak/settings/settings_store.h"

namespace scene {

namespace {


void writeColours(const std::filesystem::path& root, const PaletteChoice& colours) {
    std::filesystem::path file = root / std::filesystem::path(layout::kSettingsPath).relative_path();
    ns::Dict settings = ns::readPlistHost(file).value_or(ns::Dict{});
    if (colours.primary) settings["primary"] = ns::Value(*colours.primary);
    if (colours.secondary) settings["secondary"] = ns::Value(*colours.secondary);
    if (colours.text) settings["text"] = ns::Value(*colours.text);
    std::filesystem::create_directories(file.parent_path());
    if (!ns::writePlistHost(settings, file)) throw std::runtime_error("cannot write the preview's settings");
}

struct Screenshot {
    render::Surface image;
    nlohmann::json report;
    // The Palette the tweak resolved, as colour value strings; read while the
    // process lives.
    std::optional<std::string> primary, secondary, text;
    double rgba[3][4] = {};  // primary, secondary, text
    std::vector<palette::MeasuredText> texts;
    std::vector<palette::MeasuredShape> shapes;
    // Without the tweak: the screen's light backgrounds. With it: the reasons
    // that hold in the process, and the hues the keep test compares with when
    // the background rule works there.
    std::vector<LightBackground> light;
    std::vector<Reason> reasons;
    std::optional<std::pair<float, float>> keptHues;
};

// The screen shows an app's launch image as SpringBoard gives it.
bool showsLaunchImage(const Scene& scene) {
    for (const Step& step : scene.steps)
        if (const SendStep* send = std::get_if<SendStep>(&step); send && send->selector.starts_with("_defaultPNG"))
            return true;
    return false;
}

bool samePixels(cairo_surface_t* a, cairo_surface_t* b) {
    cairo_surface_flush(a);
    cairo_surface_flush(b);
    const int w = cairo_image_surface_get_width(a), h = cairo_image_surface_get_height(a);
    if (w != cairo_image_surface_get_width(b) || h != cairo_image_surface_get_height(b)) return false;
    const int sa = cairo_image_surface_get_stride(a), sb = cairo_image_surface_get_stride(b);
    const unsigned char* pa = cairo_image_surface_get_data(a);
    const unsigned char* pb = cairo_image_surface_get_data(b);
    if (!pa || !pb) return false;
    for (int y = 0; y < h; ++y)
        if (std::memcmp(pa + y * sa, pb + y * sb, static_cast<std::size_t>(w) * 4) != 0) return false;
    return true;
}

// recordTexts: also note each line of text drawn and the colour under it (for
// the contrast check; finding the colour under each line has a cost).
Screenshot shoot(platform::Device& device, const Scene& scene, bool inject, bool recordTexts,
                 const PreviewOptions& options) {
    platform::Process& process = device.launch(scene.app, inject);
    platform::Process::Scope scope(process);
    Screenshot shot;
    RunResult run = runScene(scene, process);
    render::TextRecorder recorder;
    shot.image = render::renderScreen({process, recordTexts ? &recorder : nullptr}, run.root, scene.screen);
    if (recordTexts) {
        shot.texts = palette::measureTexts(recorder.texts(), shot.image.get());
        shot.shapes = palette::measureShapes(recorder.shapes(), shot.image.get());
    }
    shot.report = std::move(run.report);
    if (!inject) shot.light = lightBackgrounds(run.root.get());
    if (inject) shot.reasons = processReasons(options.settingsCommand, showsLaunchImage(scene));
    if (tintara::State* st = tintara::stateOrNull();
        inject && st && st->enabled && !st->palette.empty() && !st->isSpringBoard && !st->bundleWithoutBackgroundRule)
        shot.keptHues = {colour::getHue(st->palette.primary), colour::getHue(st->palette.secondary)};
    if (tintara::State* st = tintara::stateOrNull(); st && !st->palette.empty()) {
        shot.primary = colourValueString(st->palette.primary);
        shot.secondary = colourValueString(st->palette.secondary);
        shot.text = colourValueString(st->palette.text);
        rt::id colours[] = {st->palette.primary, st->palette.secondary, st->palette.text};
        for (int i = 0; i < 3; ++i) {
            double* c = shot.rgba[i];
            msg::getRed_green_blue_alpha(colours[i], &c[0], &c[1], &c[2], &c[3]);
        }
    }
    return shot;
}

// One line of text from (x, y), s then kept; with maxWidth, smaller (down to 9
// points) so that it fits, then s cut short with an ellipsis when it still
// does not (kept stays whole).
void text(cairo_t* cr, const std::string& s, double x, double y, double size, bool bold, double grey = 0.1,
          double maxWidth = 0, const std::string& kept = "") {
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL,
                           bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    auto widthOf = [&](const std::string& t) {
        cairo_text_extents_t e;
        cairo_text_extents(cr, t.c_str(), &e);
        return e.x_advance;
    };
    std::string shown = s;
    cairo_set_font_size(cr, size);
    if (maxWidth > 0) {
        const double wide = widthOf(shown + kept);
        if (wide > maxWidth) {
            size = std::max(9.0, size * maxWidth / wide);
            cairo_set_font_size(cr, size);
        }
        while (!shown.empty() && widthOf(shown + kept) > maxWidth) {
            if (shown.size() >= 3 && shown.compare(shown.size() - 3, 3, "\xe2\x80\xa6") == 0) shown.resize(shown.size() - 3);
            // One whole UTF-8 character off the end: its continuation bytes, then its first.
            while (!shown.empty() && (static_cast<unsigned char>(shown.back()) & 0xc0) == 0x80) shown.pop_back();
            if (!shown.empty()) shown.pop_back();
            shown += "\xe2\x80\xa6";
        }
    }
    cairo_set_source_rgb(cr, grey, grey, grey);
    cairo_move_to(cr, x, y);
    cairo_show_text(cr, (shown + kept).c_str());
}

}  // namespace

std::string colourValueString(rt::id c) {
    std::optional<colour::RGBA> components = colour::rgbaOf(c);
    if (!components) return "none";
    const auto [r, g, b, a] = *components;
    auto byte = [](double x) { return static_cast<int>(std::lround(std::clamp(x, 0.0, 1.0) * 255)); };
    char buf[32];
    std::snprintf(buf, sizeof buf, "#%02x%02x%02x", byte(r), byte(g), byte(b));
    std::string s = buf;
    if (a < 1) {
        std::snprintf(buf, sizeof buf, ":%.2f", std::clamp(a, 0.0, 1.0));
        s += buf;
    }
    return s;
}

Preview makePreview(const Scene& scene, const std::filesystem::path& root, const PaletteChoice& colours,
                    bool checkContrast) {
    PreviewOptions options;
    options.checkContrast = checkContrast;
    return makePreview(scene, root, colours, options);
}

Preview makePreview(const Scene& scene, const std::filesystem::path& root, const PaletteChoice& colours,
                    const PreviewOptions& options) {
    const bool checkContrast = options.checkContrast;
    if (!std::filesystem::is_directory(root)) throw std::runtime_error("no device at " + root.string());
    std::optional<tools::DeviceCopy> copy;
    std::filesystem::path deviceRoot = root;
    if (colours.any() || options.privateCopy) {
        copy.emplace(root, "preview");
        if (colours.any()) writeColours(copy->path(), colours);
        deviceRoot = copy->path();
    }

    Preview p;
    Screenshot before, after;
    // A kept half serves when it was measured as far as this preview needs.
    const bool keptBefore = options.before && (options.before->measured || !checkContrast);
    if (scene.changesSettings) {
        // A scene that changes settings runs each half on a copy of its own,
        // so that both start from the same settings and the device keeps its own.
        for (auto [shot, inject] : {std::pair{&before, false}, std::pair{&after, true}}) {
            if (!inject && keptBefore) continue;
            tools::DeviceCopy half(deviceRoot, "preview");
            platform::Device device(half.path());
            *shot = shoot(device, scene, inject, checkContrast, options);
        }
    } else {
        platform::Device device(deviceRoot);
        if (!keptBefore) before = shoot(device, scene, false, checkContrast, options);
        after = shoot(device, scene, true, checkContrast, options);
    }
    std::shared_ptr<const BeforeHalf> half = keptBefore ? options.before : nullptr;
    if (!half) {
        // The kept half owns a reference of its own to the picture.
        auto made = std::make_shared<BeforeHalf>();
        made->image.reset(cairo_surface_reference(before.image.get()), cairo_surface_destroy);
        made->report = before.report;
        made->light = before.light;
        made->texts = before.texts;
        made->shapes = before.shapes;
        made->measured = checkContrast;
        half = std::move(made);
    }
    cairo_surface_t* beforeImage = half->image.get();
    p.reasons = std::move(after.reasons);
    if (after.keptHues)
        for (Reason& r : keptHueReasons(half->light, after.keptHues->first, after.keptHues->second))
            p.reasons.push_back(std::move(r));
    p.sameHalves = samePixels(beforeImage, after.image.get());
    p.reportBefore = half->report;
    p.reportAfter = std::move(after.report);
    p.primary = after.primary;
    p.secondary = after.secondary;
    p.text = after.text;
    p.checked = checkContrast;
    p.beforeHalf = half;
    if (checkContrast) p.verdict = palette::compare(half->texts, after.texts, half->shapes, after.shapes);
    if (!options.compose) {
        p.before = std::move(before.image);
        p.after = std::move(after.image);
        return p;
    }

    // Layout in points: two screens side by side under a heading, the Palette below.
    const render::Screen& sc = scene.screen;
    // The check's line sits under the title, above the two screens' names.
    const double margin = 24, heading = checkContrast ? 84 : 64, footer = 96;
    const double width = margin * 3 + sc.width * 2, height = heading + sc.height + footer;
    p.picture.reset(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(std::ceil(width * sc.scale)),
                                               static_cast<int>(std::ceil(height * sc.scale))));
    cairo_t* cr = cairo_create(p.picture.get());
    cairo_scale(cr, sc.scale, sc.scale);
    cairo_set_source_rgb(cr, 0.96, 0.96, 0.97);
    cairo_paint(cr);

    text(cr, scene.name, margin, 26, 15, true, 0.1, width - 2 * margin,
         "  \xe2\x80\x94  " + scene.app.value_or("(no bundle identifier)"));
    const double top = heading;
    const std::pair<const char*, cairo_surface_t*> columns[] = {{"Without Tintara", beforeImage},
                                                                {"With Tintara", after.image.get()}};
    for (int i = 0; i < 2; ++i) {
        double x = margin + i * (sc.width + margin);
        text(cr, columns[i].first, x, top - 10, 13, false, 0.35);
        cairo_save(cr);
        cairo_translate(cr, x, top);
        cairo_scale(cr, 1 / sc.scale, 1 / sc.scale);
        cairo_set_source_surface(cr, columns[i].second, 0, 0);
        cairo_paint(cr);
        cairo_restore(cr);
        cairo_set_source_rgb(cr, 0.75, 0.75, 0.78);
        cairo_set_line_width(cr, 1);
        cairo_rectangle(cr, x - 0.5, top - 0.5, sc.width + 1, sc.height + 1);
        cairo_stroke(cr);
    }
    if (checkContrast) {
        // Failures on the "after" side: a frame around the glyphs (or the
        // control), clear of them so the text stays readable; red when the
        // tweak causes it, grey when the platform has it without the tweak too.
        const double x = margin * 2 + sc.width;
        auto frame = [&](const palette::PixelBox& b, bool caused) {
            const double pad = 2 / sc.scale + 1.5;
            cairo_rectangle(cr, x + b.x / sc.scale - pad, top + b.y / sc.scale - pad, b.width / sc.scale + 2 * pad,
                            b.height / sc.scale + 2 * pad);
            if (caused)
                cairo_set_source_rgb(cr, 0.9, 0.0, 0.0);
            else
                cairo_set_source_rgb(cr, 0.55, 0.55, 0.6);
            cairo_set_line_width(cr, caused ? 1.5 : 1);
            cairo_stroke(cr);
        };
        for (const palette::TextFinding& f : p.verdict.failing) frame(f.text.rect, f.causedByTweak);
        for (const palette::ShapeFinding& f : p.verdict.failingShapes) frame(f.shape.rect, f.causedByTweak);
        const int caused = p.verdict.caused(), platform = p.verdict.platform();
        char note[200];
        std::snprintf(note, sizeof note,
                      "Contrast: %d failure%s caused by the tweak (red), %d the platform has without it (grey)", caused,
                      caused == 1 ? "" : "s", platform);
        text(cr, note, margin, 48, 11, true, caused == 0 ? 0.35 : 0.0);
    }

    // The Palette: three swatches with their colour value strings.
    double y = top + sc.height + 22;
    if (!p.primary) {
        text(cr, "Palette: none (the tweak does not recolour this process)", margin, y + 24, 13, false, 0.35);
    } else {
        const char* names[] = {"Primary", "Secondary", "Text"};
        const std::string* values[] = {&*p.primary, &*p.secondary, &*p.text};
        for (int i = 0; i < 3; ++i) {
            double x = margin + i * (width - 2 * margin) / 3;
            const double* c = after.rgba[i];
            cairo_rectangle(cr, x, y, 44, 44);
            cairo_set_source_rgba(cr, c[0], c[1], c[2], c[3]);
            cairo_fill_preserve(cr);
            cairo_set_source_rgb(cr, 0.6, 0.6, 0.63);
            cairo_set_line_width(cr, 1);
            cairo_stroke(cr);
            text(cr, names[i], x + 54, y + 18, 13, true);
            text(cr, *values[i], x + 54, y + 36, 13, false, 0.3);
        }
    }
    cairo_destroy(cr);
    cairo_surface_flush(p.picture.get());

    p.before = std::move(before.image);
    p.after = std::move(after.image);
    return p;
}

std::vector<std::string> previewNotes(const PaletteChoice& asked, const Preview& p,
                                      const std::optional<std::string>& app, const std::filesystem::path& root) {
    std::vector<std::string> notes = paletteNotes(asked, p, app, root);
    // An override and colours kept for their hue always explain what shows;
    // a switch that is off explains halves that do not differ (SpringBoard's
    // surfaces are recoloured even while SpringBoard itself is excluded).
    for (const Reason& r : p.reasons)
        if (p.sameHalves || r.code == "override" || r.code == "keptHue") notes.push_back(r.text);
    if (p.sameHalves) notes.push_back(sameHalvesNote(p.reasons));
    return notes;
}

std::vector<std::string> paletteNotes(const PaletteChoice& asked, const Preview& p, const std::optional<std::string>& app,
                                      const std::filesystem::path& root) {
    std::vector<std::string> notes;
    if (!p.primary) return notes;
    const bool overridden =
        app && layout::isSafeFileName(*app) &&
        std::filesystem::exists(root / std::filesystem::path(layout::overrideFilePath(*app)).relative_path());
    for (auto [name, want, got] : {std::tuple{"--primary", &asked.primary, &*p.primary},
                                   std::tuple{"--secondary", &asked.secondary, &*p.secondary},
                                   std::tuple{"--text", &asked.text, &*p.text}}) {
        if (!*want || (*want)->substr(0, 7) == got->substr(0, 7)) continue;
        if (overridden)
            notes.push_back(std::string(name) + " " + **want + " is hidden by " + *app +
                            "'s override file, which gives " + *got);
        else
            notes.push_back(std::string(name) + " " + **want + " shows as " + *got +
                            ": the tweak turns a hue of exactly 0 (pure red) into 0.5 (cyan), and drops alpha");
    }
    return notes;
}

}  // namespace scene
