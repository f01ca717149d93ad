/*
 * Registers the now-playing screen and the player controls as runtime classes whose methods are
 * the functions below. Loading the controller's view builds its parts at fixed frames and records
 * them in ivars; the getters load the view first and then read those ivars. The detail slider
 * keeps its duration in its own storage, and layout is where its time labels are placed and
 * written. Controls and screen go out as two packs, and the screen looks up the controls' classes
 * by name, so it needs both.
 */
#include "platform/apps/music/music.h"

#include <cmath>
#include <cstdio>

#include "platform/apps/drawn_images.h"
#include "platform/host/process.h"
#include "platform/runtime/class_builder.h"
#include "platform/runtime/nsobject.h"
#include "platform/uikit/drawing/uicolor.h"
#include "platform/uikit/images/uiimage.h"
#include "platform/uikit/text/label.h"
#include "platform/uikit/views/view.h"
#include "platform/uikit/views/view_controller.h"

namespace music {

// Fractions are cut off, not rounded, and minutes are not split into hours: 125.9 gives "2:05" and
// 3600 gives "60:00".
std::string formatTime(double seconds) {
    // Finiteness is tested before the cast, because converting NaN or an infinity to long is
    // undefined in C++.
    long s = std::isfinite(seconds) && seconds > 0 ? static_cast<long>(seconds) : 0;
    char buf[32];
    std::snprintf(buf, sizeof buf, "%ld:%02ld", s / 60, s % 60);
    return buf;
}

namespace {

using cg::CGRectMake;
using rt::id;
using rt::Id;
using rt::SEL;

constexpr long kAlignCenter = 1;
constexpr long kAlignRight = 2;

// anyObject serves just to reach the runtime that holds the class; the new view is not added to
// it, so the caller must do that.
Id newView(id anyObject, const char* className, cg::CGRect frame) {
    return msg::initWithFrame(msg::alloc(rt::runtimeOf(anyObject).lookUpClass(className)), frame);
}

Id newLabel(id anyObject, cg::CGRect frame, const char* text, double size, long alignment) {
    Id label = newView(anyObject, "UILabel", frame);
    msg::setText(label, ns::Str(text));
    msg::setFont(label, ui::systemFont(size));
    msg::setTextAlignment(label, alignment);
    return label;
}

// --- MPDetailSlider -----------------------------------------------------------

MPDetailSliderStorage& detail(id self) { return rt::as<MPDetailSliderStorage>(self); }

Id detailSliderInitWithFrame(id self, SEL, cg::CGRect frame) {
    Id me = ui::callSuper(self, "MPDetailSlider", msg::initWithFrame, frame);
    if (!me) return me;
    Id played = newLabel(me, cg::CGRectZero, "0:00", 11, 0);
    Id left = newLabel(me, cg::CGRectZero, "-0:00", 11, kAlignRight);
    msg::setTextColor(played, ui::grayColor());
    msg::setTextColor(left, ui::grayColor());
    rt::setIvarObject(me, "_currentTimeLabel", played);
    rt::setIvarObject(me, "_currentTimeInverseLabel", left);
    msg::addSubview(me, played);
    msg::addSubview(me, left);
    // The position mark: a thin dark bar across the track.
    Id thumb = apps::drawnImage({3, 16}, [](cairo_t* cr) {
        cairo_set_source_rgba(cr, 0.15, 0.15, 0.15, 1);
        cairo_rectangle(cr, 0.5, 0, 2, 16);
        cairo_fill(cr);
    });
    msg::setThumbImage_forState(me, thumb, ui::UIControlStateNormal);
    return me;
}

// The duration is stored as a double beside the slider's float maximum. Layout is requested
// because the time left depends on the duration even when the position stays put.
void detailSliderSetDuration(id self, SEL, double seconds) {
    detail(self).duration = seconds;
    msg::setMaximumValue(self, static_cast<float>(seconds));
    msg::setNeedsLayout(self);
}

// The labels sit under the ends of the track and show the time played and left.
void detailSliderLayoutSubviews(id self, SEL) {
    ui::callSuper(self, "MPDetailSlider", msg::layoutSubviews);
    const cg::CGRect b = msg::bounds(self);
    const double value = msg::value(self);
    Id played = rt::ivarObject(self, "_currentTimeLabel");
    Id left = rt::ivarObject(self, "_currentTimeInverseLabel");
    msg::setFrame(played, CGRectMake(0, b.size.height - 13, 60, 13));
    msg::setFrame(left, CGRectMake(b.size.width - 60, b.size.height - 13, 60, 13));
    msg::setText(played, formatTime(value));
    // The two times are truncated separately, so they need not add up to the duration: at 50.7 of
    // 200.5 seconds they read "0:50" and "-2:29", one second short of 3:20. A position past the
    // end gives a negative remainder, which formatTime turns into 0, so the label reads "-0:00".
    msg::setText(left, "-" + formatTime(detail(self).duration - value));
}

// --- MusicNowPlayingViewController -----------------------------------------------

rt::Id glyph(double w, double h, const std::function<void(cairo_t*)>& draw) {
    // Only the coverage of the drawing matters: a template image takes its colour from the tint,
    // so the black used here is not what shows.
    Id image = apps::drawnImage({w, h}, [&](cairo_t* cr) {
        cairo_set_source_rgba(cr, 0, 0, 0, 1);
        draw(cr);
    });
    return msg::imageWithRenderingMode(image, static_cast<long>(ui::UIImageRenderingMode::AlwaysTemplate));
}

// x, y, w and h give the box around the triangle, whose tip is at half height. Filling uses the
// context's current colour and clears the path, so calls can follow one another without joining
// their shapes.
void triangle(cairo_t* cr, double x, double y, double w, double h, bool pointingRight) {
    if (pointingRight) {
        cairo_move_to(cr, x, y);
        cairo_line_to(cr, x + w, y + h / 2);
        cairo_line_to(cr, x, y + h);
    } else {
        cairo_move_to(cr, x + w, y);
        cairo_line_to(cr, x, y + h / 2);
        cairo_line_to(cr, x + w, y + h);
    }
    cairo_close_path(cr);
    cairo_fill(cr);
}

// Image and title are each optional, and null leaves that part alone: previous, play and next pass
// just an image, Repeat, Create and Shuffle just a title.
Id controlButton(id anyObject, cg::CGRect frame, id image, const char* title) {
    Id button = newView(anyObject, "MPButton", frame);
    if (image) msg::setImage_forState(button, image, ui::UIControlStateNormal);
    if (title) {
        msg::setText(msg::titleLabel(button), ns::Str(title));
        msg::setFont(msg::titleLabel(button), ui::systemFont(13));
    }
    return button;
}

// Album artwork of our own drawing: a warm square with a record on it.
Id artwork() {
    return apps::drawnImage({280, 280}, [](cairo_t* cr) {
        cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 280, 280);
        cairo_pattern_add_color_stop_rgb(g, 0, 0.98, 0.45, 0.35);
        cairo_pattern_add_color_stop_rgb(g, 1, 0.62, 0.16, 0.43);
        cairo_set_source(cr, g);
        cairo_paint(cr);
        // The context took its own reference in cairo_set_source, so this one can be dropped.
        cairo_pattern_destroy(g);
        // The discs are painted from the largest to the smallest around (140, 140), each over the
        // one before. At 0.9 opacity a little of the gradient shows through the record.
        cairo_set_source_rgba(cr, 0.08, 0.08, 0.1, 0.9);
        cairo_arc(cr, 140, 140, 92, 0, 2 * M_PI);
        cairo_fill(cr);
        cairo_set_source_rgba(cr, 1, 0.85, 0.55, 1);
        cairo_arc(cr, 140, 140, 30, 0, 2 * M_PI);
        cairo_fill(cr);
        cairo_set_source_rgba(cr, 0.08, 0.08, 0.1, 1);
        cairo_arc(cr, 140, 140, 5, 0, 2 * M_PI);
        cairo_fill(cr);
    });
}

// The frames suit a screen 320 points wide, with 280 points of content between margins of 20. The
// artwork ends at y 344 and the slider spans 352 to 386.
void nowPlayingViewDidLoad(id self, SEL) {
    Id view = msg::view(self);
    msg::setBackgroundColor(view, ui::whiteColor());

    Id art = newView(view, "UIImageView", CGRectMake(20, 64, 280, 280));
    msg::setImage(art, artwork());
    msg::addSubview(view, art);

    Id slider = newView(view, "MPDetailSlider", CGRectMake(20, 352, 280, 34));
    msg::addSubview(view, slider);

    Id title = newLabel(view, CGRectMake(20, 390, 280, 22), "", 17, kAlignCenter);
    msg::setFont(title, ui::boldSystemFont(17));
    Id artist = newLabel(view, CGRectMake(20, 412, 280, 20), "", 15, kAlignCenter);
    msg::addSubview(view, title);
    msg::addSubview(view, artist);

    // The playback controls: previous, play and next, the volume slider, and
    // the repeat, create and shuffle buttons.
    Id controls = newView(view, "UIView", CGRectMake(0, 436, 320, 132));
    // Button frames are relative to the controls view; these three are centred at x 72, 160 and
    // 248. Each glyph is a temporary that lives until the whole statement ends, so the raw pointer
    // from get() stays valid during the call.
    Id previous = controlButton(view, CGRectMake(50, 6, 44, 40),
                                glyph(28, 16,
                                      [](cairo_t* cr) {
                                          triangle(cr, 0, 0, 14, 16, false);
                                          triangle(cr, 14, 0, 14, 16, false);
                                      })
                                    .get(),
                                nullptr);
    Id play = controlButton(view, CGRectMake(138, 2, 44, 48),
                            glyph(20, 24, [](cairo_t* cr) { triangle(cr, 0, 0, 20, 24, true); }).get(), nullptr);
    Id next = controlButton(view, CGRectMake(226, 6, 44, 40),
                            glyph(28, 16,
                                  [](cairo_t* cr) {
                                      triangle(cr, 0, 0, 14, 16, true);
                                      triangle(cr, 14, 0, 14, 16, true);
                                  })
                                .get(),
                            nullptr);
    // Made with plain init, so the frame has to be set in a step of its own.
    Id volume = msg::init(msg::alloc(rt::runtimeOf(self).lookUpClass("MusicNowPlayingVolumeSlider")));
    msg::setFrame(volume, CGRectMake(20, 56, 280, 30));
    msg::setValue(volume, 0.6f);
    Id repeat = controlButton(view, CGRectMake(20, 94, 70, 30), nullptr, "Repeat");
    Id create = controlButton(view, CGRectMake(125, 94, 70, 30), nullptr, "Create");
    Id shuffle = controlButton(view, CGRectMake(230, 94, 70, 30), nullptr, "Shuffle");
    for (const Id& v : {previous, play, next, volume, repeat, create, shuffle}) msg::addSubview(controls, v);
    msg::addSubview(view, controls);

    rt::setIvarObject(self, "_playbackControlsView", controls);
    rt::setIvarObject(self, "_artworkView", art);
    rt::setIvarObject(self, "_detailSlider", slider);
    rt::setIvarObject(self, "_titleLabel", title);
    rt::setIvarObject(self, "_artistLabel", artist);
    rt::setIvarObject(self, "_volumeSlider", volume);
}

// Name must point to an array with static storage, since a string literal cannot be a template
// argument; hence the constants below.
template <const char* Name>
Id ivarGetter(id self, SEL) {
    msg::view(self);  // the parts exist once the view has loaded
    return rt::ivarObject(self, Name);
}
constexpr char kArtwork[] = "_artworkView";
constexpr char kDetail[] = "_detailSlider";
constexpr char kTitle[] = "_titleLabel";
constexpr char kArtist[] = "_artistLabel";
constexpr char kVolume[] = "_volumeSlider";

// MPDetailSliderStorage extends the UISlider storage just as the class extends UISlider, so
// inherited slider methods find their own fields in the same object.
void registerMediaPlayer(rt::Runtime& rt) {
    rt::ClassBuilder(rt, "MPButton", "UIButton");
    rt::ClassBuilder::withStorage<MPDetailSliderStorage>(rt, "MPDetailSlider", "UISlider")
        .ivar("_currentTimeLabel")
        .ivar("_currentTimeInverseLabel")
        .method(msg::initWithFrame, detailSliderInitWithFrame)
        .method(msg::duration, [](id self, SEL) { return detail(self).duration; })
        .method(msg::setDuration, detailSliderSetDuration)
        .method(msg::layoutSubviews, detailSliderLayoutSubviews);
}

// The controller's viewDidLoad also needs MPButton and MPDetailSlider, which registerMediaPlayer
// supplies.
void registerMusic(rt::Runtime& rt) {
    rt::ClassBuilder(rt, "MusicNowPlayingVolumeSlider", "UISlider");
    rt::ClassBuilder(rt, "MusicNowPlayingViewController", "UIViewController")
        .ivar("_playbackControlsView")
        .ivar("_artworkView")
        .ivar("_detailSlider")
        .ivar("_titleLabel")
        .ivar("_artistLabel")
        .ivar("_volumeSlider")
        .method(msg::viewDidLoad, nowPlayingViewDidLoad)
        .method(msg::artworkView, ivarGetter<kArtwork>)
        .method(msg::detailSlider, ivarGetter<kDetail>)
        .method(msg::titleLabel, ivarGetter<kTitle>)
        .method(msg::artistLabel, ivarGetter<kArtist>)
        .method(msg::volumeSlider, ivarGetter<kVolume>);
}

// Covers Music as well as Videos, so wherever isMusic holds this holds too, and the controls the
// screen needs are registered.
bool playsMedia(const platform::ProcessConfig& c) {
    return c.uikit && (c.bundleIdentifier == kMusicBundleIdentifier || c.bundleIdentifier == kVideosBundleIdentifier);
}
bool isMusic(const platform::ProcessConfig& c) { return c.uikit && c.bundleIdentifier == kMusicBundleIdentifier; }

}  // namespace

platform::ClassPack mediaPlayerClassPack() {
    return {"MediaPlayer", playsMedia, registerMediaPlayer, kMediaPlayerFramework};
}

platform::ClassPack classPack() { return {"Music", isMusic, registerMusic}; }

}  // namespace music
