/*
 * Draws one wallpaper and gives SpringBoard's views their look from it: plain, blurred in advance,
 * or under a backdrop view. Views take their backdrop or image view in their initialiser, and
 * those that depend on their place get their picture or colour when they are added to a superview.
 * Bitmaps are shared by the whole program, while image objects and singletons belong to the
 * current process. registerSurfaces ties these functions to their classes and must run before any
 * of them is looked up.
 */
#include "platform/springboard/surfaces.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <mutex>
#include <tuple>

#include "platform/host/process.h"
#include "platform/runtime/class_builder.h"
#include "platform/runtime/nsobject.h"
#include "platform/springboard/springboard.h"
#include "platform/uikit/drawing/blur.h"
#include "platform/uikit/drawing/uicolor.h"
#include "platform/uikit/images/uiimage.h"

namespace springboard {

namespace {

using rt::id;
using rt::Id;
using rt::SEL;

// --- The wallpaper --------------------------------------------------------------------

void addGlow(cairo_t* cr, double x, double y, double radius, double r, double g, double b, double a) {
    cairo_pattern_t* glow = cairo_pattern_create_radial(x, y, 0, x, y, radius);
    cairo_pattern_add_color_stop_rgba(glow, 0, r, g, b, a);
    // The outer stop has the same colour with no alpha, so the glow fades without changing hue.
    // Beyond the radius the gradient stays at that stop, so painting the whole surface changes
    // nothing there.
    cairo_pattern_add_color_stop_rgba(glow, 1, r, g, b, 0);
    cairo_set_source(cr, glow);
    cairo_paint(cr);
    // The context holds its own reference to the pattern; this drops only the one from its
    // creation.
    cairo_pattern_destroy(glow);
}

// A dusk sky: deep blue above, violet, then warm orange at the horizon, with a
// low sun and a few soft lights, so that blurs and tints over it can be seen.
cairo_surface_t* drawWallpaper() {
    // The bitmap is sized in pixels, but after the scale below all coordinates are in points.
    const int w = static_cast<int>(kWallpaperWidth * kWallpaperScale);
    const int h = static_cast<int>(kWallpaperHeight * kWallpaperScale);
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* cr = cairo_create(s);
    cairo_scale(cr, kWallpaperScale, kWallpaperScale);
    cairo_pattern_t* sky = cairo_pattern_create_linear(0, 0, 0, kWallpaperHeight);
    cairo_pattern_add_color_stop_rgb(sky, 0.0, 0.07, 0.16, 0.36);
    cairo_pattern_add_color_stop_rgb(sky, 0.45, 0.38, 0.22, 0.58);
    cairo_pattern_add_color_stop_rgb(sky, 0.8, 0.93, 0.48, 0.32);
    cairo_pattern_add_color_stop_rgb(sky, 1.0, 0.98, 0.72, 0.38);
    cairo_set_source(cr, sky);
    cairo_paint(cr);
    cairo_pattern_destroy(sky);
    // The glows must come after the sky, which is opaque and would cover them, and before the
    // hills, which partly hide the low sun.
    addGlow(cr, 220, 440, 150, 1.0, 0.85, 0.45, 0.9);
    addGlow(cr, 60, 150, 110, 0.25, 0.75, 0.85, 0.55);
    addGlow(cr, 270, 90, 70, 0.95, 0.45, 0.7, 0.5);
    // Hills along the bottom.
    cairo_set_source_rgba(cr, 0.16, 0.08, 0.2, 0.85);
    // One curve runs from 500 at the left edge to 470 at the right; the lines then close the shape
    // along the bottom, at 568.
    cairo_move_to(cr, 0, 500);
    cairo_curve_to(cr, 90, 450, 170, 520, 320, 470);
    cairo_line_to(cr, 320, 568);
    cairo_line_to(cr, 0, 568);
    cairo_close_path(cr);
    cairo_fill(cr);
    // Only the context ends here. The surface passes to the caller, which wraps it in a CGImage.
    cairo_destroy(cr);
    return s;
}

// --- Classes -------------------------------------------------------------------------

Id makeBackdrop(id forView, long style) {
    rt::Runtime& rt = rt::runtimeOf(forView);
    Id backdrop = msg::initWithStyle(msg::alloc(rt.lookUpClass("_UIBackdropView")), style);
    // The backdrop is to be a subview of forView, so it takes the bounds, not the frame, which is
    // in the superview's coordinates. Adding it is left to the caller, who thereby decides what
    // lies under it.
    msg::setFrame(backdrop, msg::bounds(forView));
    return backdrop;
}

// A view whose initialiser puts a blurred backdrop of the given style under
// everything else and keeps it in the instance variable ivar.
template <long Style>
Id initWithBackdrop(id self, const char* cls, const char* ivar, cg::CGRect frame) {
    // The class is named because the search for the inherited method must start above the class
    // that defines this one. Starting from the object's own class would call this initialiser
    // again for a subclass.
    Id me = ui::callSuper(self, cls, msg::initWithFrame, frame);
    if (!me) return me;
    Id backdrop = makeBackdrop(me, Style);
    rt::setIvarObject(me, ivar, backdrop);
    // No subview is added by this function before the backdrop, so content that callers add
    // afterwards lies over it.
    msg::addSubview(me, backdrop);
    return me;
}

// The view's frame in the screen's points: its origin plus its superviews'.
cg::CGRect screenRect(id view) {
    cg::CGRect r = msg::frame(view);
    // Only origins are summed and the size is kept: a view at (10, 20) inside one at (0, 100)
    // gives (10, 120). A view without a superview gives its own frame.
    for (Id up = msg::superview(view); up; up = msg::superview(up)) {
        cg::CGRect f = msg::frame(up);
        r.origin.x += f.origin.x;
        r.origin.y += f.origin.y;
    }
    return r;
}

// SBDockIconListView: the dock's icons side by side, evenly spaced.
void dockLayoutSubviews(id self, SEL) {
    ui::callSuper(self, "SBDockIconListView", msg::layoutSubviews);
    std::vector<Id> icons;
    // Subviews that are not icons are left where they are and take no part in the spacing.
    for (const Id& sub : msg::subviews(self))
        if (msg::isKindOfClass(sub, rt::runtimeOf(self).lookUpClass("SBIconView"))) icons.push_back(sub);
    if (icons.empty()) return;
    const cg::CGRect bounds = msg::bounds(self);
    double total = 0;
    for (const Id& icon : icons) total += msg::frame(icon).size.width;
    // There is one more gap than icons, so both ends get one. Four icons 60 wide in a dock 320
    // wide leave 80, so the gap is 16 and they start at 16, 92, 168 and 244. If the icons are
    // wider than the dock the gap is 0 and they run on past the right edge.
    const double gap = std::max(0.0, (bounds.size.width - total) / static_cast<double>(icons.size() + 1));
    double x = gap;
    for (const Id& icon : icons) {
        cg::CGRect f = msg::frame(icon);
        // Icons are centred vertically, but one taller than the dock starts at 0 rather than above
        // it. Only the origin changes; the size stays.
        f.origin = {x, std::max(0.0, (bounds.size.height - f.size.height) / 2)};
        msg::setFrame(icon, f);
        x += f.size.width + gap;
    }
}

// _SBFakeBlurView: when placed, SpringBoard gives its image view the
// wallpaper under it, blurred in advance.
void fakeBlurDidMoveToSuperview(id self, SEL) {
    ui::callSuper(self, "_SBFakeBlurView", msg::didMoveToSuperview);
    // The message also comes when the view is removed. There is then no place on the screen to
    // take a picture for, and the last image stays.
    if (!msg::superview(self)) return;
    // The superview must be set by now, since screenRect walks up from it. The picture fits the
    // position at this moment; a change of frame alone does not come through here. A rectangle
    // that blurredWallpaper refuses sets a null image.
    msg::setImage(rt::ivarObject(self, "_imageView"), blurredWallpaper(screenRect(self)));
}

Id fakeBlurInitWithFrame(id self, SEL, cg::CGRect frame) {
    Id me = ui::callSuper(self, "_SBFakeBlurView", msg::initWithFrame, frame);
    if (!me) return me;
    Id imageView = msg::initWithFrame(msg::alloc(rt::runtimeOf(me).lookUpClass("UIImageView")), msg::bounds(me));
    // didMoveToSuperview finds the image view by this name, so the two strings and the one given
    // to the class builder must agree.
    rt::setIvarObject(me, "_imageView", imageView);
    msg::addSubview(me, imageView);
    return me;
}

SBFolderIconBackgroundViewStorage& folder(id self) { return rt::as<SBFolderIconBackgroundViewStorage>(self); }

// SBFolderIconBackgroundView: SpringBoard gives a placed folder background its
// frosted colour over the wallpaper.
void folderDidMoveToSuperview(id self, SEL) {
    ui::callSuper(self, "SBFolderIconBackgroundView", msg::didMoveToSuperview);
    // Removal keeps the last colour and does not add to the count of colour changes.
    if (!msg::superview(self)) return;
    // Sent as a message rather than written to the storage, so it passes through the method that
    // also counts the change.
    msg::setWallpaperColor_phase(self, msg::CGColor(ui::white(1.0, 0.35)), 0.25);
}

SBNotificationCenterViewControllerStorage& notificationCenter(id self) {
    return rt::as<SBNotificationCenterViewControllerStorage>(self);
}

// The controller's view: the dark blur over the whole screen, then the content.
void notificationCenterLoadView(id self, SEL) {
    rt::Runtime& rt = rt::runtimeOf(self);
    Id view = msg::initWithFrame(msg::alloc(rt.lookUpClass("UIView")),
                                 cg::CGRectMake(0, 0, kWallpaperWidth, kWallpaperHeight));
    // The view must be set before _loadContainerView is sent, because that method returns at once
    // when the controller has none.
    msg::setView(self, view);
    Id backdrop = makeBackdrop(view, kDarkSurfaceStyle);
    notificationCenter(self).backdropView = backdrop;
    // The backdrop goes in before the container, which keeps it underneath the content.
    msg::addSubview(view, backdrop);
    msg::_loadContainerView(self);
}

void notificationCenterLoadContainerView(id self, SEL) {
    auto& nc = notificationCenter(self);
    // A second call keeps the existing container rather than stacking another over it.
    if (nc.containerView || !nc.view) return;
    const cg::CGRect bounds = msg::bounds(nc.view);
    // The top 20 points are left free: in a view 568 high the container starts at 20 and is 548
    // high.
    nc.containerView = msg::initWithFrame(msg::alloc(rt::runtimeOf(self).lookUpClass("UIView")),
                                          cg::CGRectMake(0, 20, bounds.size.width, bounds.size.height - 20));
    msg::addSubview(nc.view, nc.containerView);
}

SBHUDViewStorage& hud(id self) { return rt::as<SBHUDViewStorage>(self); }

Id hudInitWithFrame(id self, SEL, cg::CGRect frame) {
    Id me = initWithBackdrop<kLightSurfaceStyle>(self, "SBHUDView", "_backdropView", frame);
    if (!me) return me;
    Id layer = msg::layer(me);
    msg::calayer::setCornerRadius(layer, 12);
    // A corner radius alone does not clip sublayers, so without this the backdrop would still show
    // square corners.
    msg::calayer::setMasksToBounds(layer, true);
    return me;
}

}  // namespace

rt::Id wallpaperImage() {
    // Every process shows the same picture: its bitmap is drawn once and shared
    // (bitmaps are never changed once made); each process has its own image of it.
    static const std::shared_ptr<const cg::CGImage> bitmap = std::make_shared<const cg::CGImage>(drawWallpaper());
    // A reference to the process's slot: the assignment below is what keeps the image for later
    // calls.
    rt::Id& image = platform::Process::current().singleton("SBWallpaper.image");
    if (!image) image = ui::makeImage(bitmap, cg::CGSize{kWallpaperWidth, kWallpaperHeight}, kWallpaperScale);
    return image;
}

namespace {

// The wallpaper is the same picture in every process, so each rectangle's blur
// is made once and shared (bitmaps are never changed once made); a few dozen
// rectangles are kept, the table starting again past that.
std::shared_ptr<const cg::CGImage> blurOf(const cg::CGImage& wallpaper, cg::CGRect rect) {
    // Guards the table, which is shared by all threads and processes simulated in this program.
    static std::mutex mutex;
    static std::map<std::tuple<double, double, double, double>, std::shared_ptr<const cg::CGImage>> made;
    // The key is the exact rectangle, so a shift of even half a point makes a new entry.
    // Coordinates must not be NaN, which would break the map's ordering; blurredWallpaper rules
    // that out.
    const auto key = std::tuple{rect.origin.x, rect.origin.y, rect.size.width, rect.size.height};
    {
        // The lock is dropped before drawing, so a slow blur does not hold up others. Two threads
        // may then blur the same rectangle at once; the table keeps the first, and the other
        // caller uses its own equal copy.
        std::lock_guard lock(mutex);
        if (auto it = made.find(key); it != made.end()) return it->second;
    }
    // Rounded up so that a fractional size is fully covered: at a scale of 2, a width of 50.3
    // points is 100.6 pixels and becomes 101.
    const int w = static_cast<int>(std::ceil(rect.size.width * kWallpaperScale));
    const int h = static_cast<int>(std::ceil(rect.size.height * kWallpaperScale));
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* cr = cairo_create(s);
    cairo_pattern_t* source = cairo_pattern_create_for_surface(wallpaper.surface());
    cairo_pattern_set_extend(source, CAIRO_EXTEND_PAD);  // a view past the screen's edge sees the edge
    cairo_matrix_t m;
    // A pattern matrix maps the target to the source, so a positive shift selects the part at the
    // rectangle's origin. At a scale of 2, an origin of (10, 20) puts wallpaper pixel (20, 40) at
    // the target's top left.
    cairo_matrix_init_translate(&m, rect.origin.x * kWallpaperScale, rect.origin.y * kWallpaperScale);
    cairo_pattern_set_matrix(source, &m);
    cairo_set_source(cr, source);
    cairo_paint(cr);
    cairo_pattern_destroy(source);
    cairo_destroy(cr);
    // The blur runs after the cut, so it works on this piece alone and not on the whole wallpaper.
    cg::boxBlur(s, 12);
    auto image = std::make_shared<const cg::CGImage>(s);
    std::lock_guard lock(mutex);
    // The 65th rectangle empties the table and becomes its first entry. Images already handed out
    // stay alive through their shared pointers.
    if (made.size() >= 64) made.clear();
    made.emplace(key, image);
    return image;
}

}  // namespace

rt::Id blurredWallpaper(cg::CGRect rect) {
    // The size test is negated so that NaN, which fails every comparison, is refused too. The
    // upper limits also reject infinity and bound the bitmap: at most four times the wallpaper in
    // each direction.
    if (!(rect.size.width >= 1 && rect.size.height >= 1) || !std::isfinite(rect.origin.x) ||
        !std::isfinite(rect.origin.y) || rect.size.width > kWallpaperWidth * 4 ||
        rect.size.height > kWallpaperHeight * 4)
        return nullptr;
    cg::CGImageRef wallpaper = msg::CGImage(wallpaperImage());
    if (!wallpaper) return nullptr;
    // Each call makes a new image object, though the bitmap under it may be shared. Its size is
    // the one asked for in points, not the rounded pixel size.
    return ui::makeImage(blurOf(*wallpaper, rect), rect.size, kWallpaperScale);
}

void registerSurfaces(rt::Runtime& rt) {
    rt::ClassBuilder(rt, "SBFStaticWallpaperView", "UIImageView")
        .method(msg::initWithFrame, [](id self, SEL, cg::CGRect frame) -> Id {
            Id me = ui::callSuper(self, "SBFStaticWallpaperView", msg::initWithFrame, frame);
            // The whole wallpaper is set whatever the frame, and views in one process share the
            // same image object.
            msg::setImage(me, wallpaperImage());
            return me;
        });

    // The setters only store their values; they ask for no layout or drawing.
    rt::ClassBuilder::withStorage<SBIconViewStorage>(rt, "SBIconView", "UIView")
        .method(msg::setIconImage, [](id self, SEL, id image) { rt::as<SBIconViewStorage>(self).iconImage = image; })
        .method(msg::iconImage, [](id self, SEL) { return rt::as<SBIconViewStorage>(self).iconImage; })
        .method(msg::setDisplayName,
                [](id self, SEL, ns::Str name) { rt::as<SBIconViewStorage>(self).displayName = std::move(name); })
        .method(msg::displayName, [](id self, SEL) { return rt::as<SBIconViewStorage>(self).displayName; });

    rt::ClassBuilder(rt, "SBDockIconListView", "UIView").method(msg::layoutSubviews, dockLayoutSubviews);

    // The instance variable must be declared here for the initialiser to store the image view
    // under its name.
    rt::ClassBuilder(rt, "_SBFakeBlurView", "UIView")
        .ivar("_imageView")
        .method(msg::initWithFrame, fakeBlurInitWithFrame)
        .method(msg::didMoveToSuperview, fakeBlurDidMoveToSuperview);

    rt::ClassBuilder::withStorage<SBFolderIconBackgroundViewStorage>(rt, "SBFolderIconBackgroundView", "UIView")
        .method(msg::setWallpaperColor_phase,
                [](id self, SEL, cg::CGColorRef colour, double phase) {
                    folder(self).wallpaperColor = std::move(colour);
                    folder(self).phase = phase;
                    // Counts calls, not differences: setting the same colour again still adds one.
                    ++folder(self).colourSets;
                })
        .method(msg::wallpaperColor, [](id self, SEL) { return folder(self).wallpaperColor; })
        .method(msg::wallpaperPhase, [](id self, SEL) { return folder(self).phase; })
        .method(msg::didMoveToSuperview, folderDidMoveToSuperview);

    rt::ClassBuilder::withStorage<SBControlCenterSettingsStorage>(rt, "SBControlCenterSettings", "NSObject")
        .classMethod(msg::sharedInstance,
                     [](id cls, SEL) -> Id {
                         Id& shared = platform::Process::current().singleton("SBControlCenterSettings.shared");
                         // Made at the first request in each process and returned from the slot
                         // after that.
                         if (!shared) shared = rt::make(static_cast<rt::Class>(cls));
                         return shared;
                     })
        .method(msg::highlightColor, [](id self, SEL) -> Id {
            auto& s = rt::as<SBControlCenterSettingsStorage>(self);
            // Made when first asked for and then kept, so later calls return the same colour
            // object.
            if (!s.highlightColor) s.highlightColor = ui::white(1.0, 1.0);
            return s.highlightColor;
        });

    rt::ClassBuilder::withStorage<SBControlCenterButtonStorage>(rt, "SBControlCenterButton", "UIView")
        .method(msg::isSelected, [](id self, SEL) { return rt::as<SBControlCenterButtonStorage>(self).selected; })
        .method(msg::setSelected,
                [](id self, SEL, bool on) { rt::as<SBControlCenterButtonStorage>(self).selected = on; })
        .method(msg::glyph, [](id self, SEL) { return rt::as<SBControlCenterButtonStorage>(self).glyph; })
        .method(msg::setGlyph,
                [](id self, SEL, ns::Str g) { rt::as<SBControlCenterButtonStorage>(self).glyph = std::move(g); });

    rt::ClassBuilder(rt, "SBControlCenterContentContainerView", "UIView")
        .ivar("_backdropView")
        .method(msg::initWithFrame,
                [](id self, SEL, cg::CGRect frame) {
                    return initWithBackdrop<kLightSurfaceStyle>(self, "SBControlCenterContentContainerView",
                                                                "_backdropView", frame);
                })
        .method(msg::layoutSubviews,
                [](id self, SEL) { ui::callSuper(self, "SBControlCenterContentContainerView", msg::layoutSubviews); });

    // Layout is passed straight to the superclass, so nothing here resizes the backdrop when the
    // view changes size.
    rt::ClassBuilder(rt, "SBLockScreenView", "UIView")
        .ivar("_wallpaperBlurView")
        .method(msg::initWithFrame,
                [](id self, SEL, cg::CGRect frame) {
                    return initWithBackdrop<kDarkSurfaceStyle>(self, "SBLockScreenView", "_wallpaperBlurView", frame);
                })
        .method(msg::layoutSubviews,
                [](id self, SEL) { ui::callSuper(self, "SBLockScreenView", msg::layoutSubviews); });

    // Progress is kept within 0 to 1: 1.5 becomes 1 and -0.2 becomes 0. NaN and both infinities
    // become 0; they are tested first because clamping would let NaN through.
    rt::ClassBuilder::withStorage<SBHUDViewStorage>(rt, "SBHUDView", "UIView")
        .ivar("_backdropView")
        .method(msg::initWithFrame, hudInitWithFrame)
        .method(msg::didMoveToSuperview,
                [](id self, SEL) { ui::callSuper(self, "SBHUDView", msg::didMoveToSuperview); })
        .method(msg::setProgress,
                [](id self, SEL, float p) { hud(self).progress = std::isfinite(p) ? std::clamp(p, 0.0f, 1.0f) : 0.0f; })
        .method(msg::progress, [](id self, SEL) { return static_cast<float>(hud(self).progress); })
        .method(msg::setTitle, [](id self, SEL, ns::Str t) { hud(self).title = std::move(t); })
        .method(msg::title, [](id self, SEL) { return hud(self).title; });

    // loadView builds the view and backdrop and then sends _loadContainerView for the content. The
    // appearance and layout methods only hand the call to the superclass.
    rt::ClassBuilder::withStorage<SBNotificationCenterViewControllerStorage>(rt, "SBNotificationCenterViewController",
                                                                             "UIViewController")
        .method(msg::loadView, notificationCenterLoadView)
        .method(msg::_loadContainerView, notificationCenterLoadContainerView)
        .method(msg::backdropView, [](id self, SEL) { return notificationCenter(self).backdropView; })
        .method(msg::containerView, [](id self, SEL) { return notificationCenter(self).containerView; })
        .method(msg::viewDidLoad,
                [](id self, SEL) { ui::callSuper(self, "SBNotificationCenterViewController", msg::viewDidLoad); })
        .method(msg::viewWillAppear,
                [](id self, SEL, bool animated) {
                    ui::callSuper(self, "SBNotificationCenterViewController", msg::viewWillAppear, animated);
                })
        .method(msg::viewWillLayoutSubviews, [](id self, SEL) {
            ui::callSuper(self, "SBNotificationCenterViewController", msg::viewWillLayoutSubviews);
        });
}

}  // namespace springboard
