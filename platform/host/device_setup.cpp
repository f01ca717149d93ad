#include "platform/host/device_setup.h"

#include <algorithm>

#include <cairo.h>

#include <unistd.h>

#include <cmath>
#include <cstdlib>

#include "platform/foundation/files.h"

namespace platform {

namespace {

void setRGB(cairo_t* cr, unsigned rgb) {
    cairo_set_source_rgb(cr, ((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0);
}

// A rounded square in the app's colour with a white disc: enough to give each
// icon a distinct average colour, and a transparent ground as real icons have.
void drawIcon(const std::filesystem::path& file, unsigned rgb) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 59, 59);
    cairo_t* cr = cairo_create(s);
    const double r = 13, w = 59;
    cairo_new_sub_path(cr);
    cairo_arc(cr, w - r, r, r, -M_PI / 2, 0);
    cairo_arc(cr, w - r, w - r, r, 0, M_PI / 2);
    cairo_arc(cr, r, w - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, r, r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
    setRGB(cr, rgb);
    cairo_fill(cr);
    cairo_arc(cr, w / 2, w / 2, 12, 0, 2 * M_PI);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_fill(cr);
    cairo_destroy(cr);
    cairo_surface_write_to_png(s, file.c_str());
    cairo_surface_destroy(s);
}

// A plain launch image: a white screen with a bar in the app's colour.
void drawLaunchImage(const std::filesystem::path& file, unsigned rgb) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 320, 568);
    cairo_t* cr = cairo_create(s);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    setRGB(cr, rgb);
    cairo_rectangle(cr, 0, 0, 320, 64);
    cairo_fill(cr);
    cairo_destroy(cr);
    cairo_surface_write_to_png(s, file.c_str());
    cairo_surface_destroy(s);
}

}  // namespace

const std::vector<InstalledApp>& defaultApps() {
    static const std::vector<InstalledApp> apps = {
        {"Preferences", "com.apple.Preferences", "Settings", 0x8e8e93},
        {"MobileMail", "com.apple.mobilemail", "Mail", 0x1d77ef},
        {"MobileSMS", "com.apple.MobileSMS", "Messages", 0x5bd435},
        {"Music", "com.apple.Music", "Music", 0xfb2c4e},
        {"AppStore", "com.apple.AppStore", "App Store", 0x1a9cf7},
        {"MobilePhone", "com.apple.mobilephone", "Phone", 0x4cd964},
        {"MobileSafari", "com.apple.mobilesafari", "Safari", 0x2c8ff0},
        {"Contacts", "com.apple.MobileAddressBook", "Contacts", 0x9b9b9b},
        {"MobileCal", "com.apple.mobilecal", "Calendar", 0xff3b30},
        {"WhatsApp", "net.whatsapp.WhatsApp", "WhatsApp", 0x25d366},
        {"Telegram", "ph.telegra.Telegraph", "Telegram", 0x2aa3dd},
        {"TelegramHD", "org.telegram.TelegramHD", "Telegram HD", 0x3390c4},
        {"Instagram", "com.burbn.instagram", "Instagram", 0x8a5a44},
        {"Twitter", "com.atebits.Tweetie2", "Twitter", 0x55acee},
        {"Tweetbot", "com.tapbots.Tweetbot3", "Tweetbot", 0x3f86c6},
        {"Notes", "com.example.notes", "Notes", 0xf7c325},
    };
    return apps;
}

void installApp(const std::filesystem::path& root, const InstalledApp& app) {
    std::filesystem::path dir = root / "Applications" / (app.name + ".app");
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    ns::Dict info{{"CFBundleIdentifier", app.bundleIdentifier},
                  {"CFBundleDisplayName", app.displayName},
                  {"CFBundleExecutable", app.name},
                  {"CFBundleIconFile", "Icon.png"}};
    ns::writePlistHost(info, dir / "Info.plist");
    drawIcon(dir / "Icon.png", app.iconRGB);
    drawLaunchImage(dir / "Default.png", app.iconRGB);
}

namespace {
// The default apps are drawn once per program into a template folder and
// copied into each new device: encoding the images is the slow part.
const std::filesystem::path& appsTemplate() {
    // Never destroyed, so the exit handler that removes the folder can still read it.
    static const std::filesystem::path* dir = [] {
        auto* d = new std::filesystem::path(std::filesystem::temp_directory_path() /
                                            ("tintara-apps-" + std::to_string(::getpid()) + "-" +
                                             std::to_string(std::rand())));
        for (const InstalledApp& app : defaultApps()) installApp(*d, app);
        return d;
    }();
    static const bool cleanup = std::atexit([] {
        std::error_code ec;
        std::filesystem::remove_all(*dir, ec);
    }) == 0;
    (void)cleanup;
    return *dir;
}
}  // namespace

void provisionApps(const std::filesystem::path& root) {
    for (const InstalledApp& app : defaultApps()) {
        std::filesystem::path target = root / "Applications" / (app.name + ".app");
        if (std::filesystem::exists(target)) continue;
        std::filesystem::create_directories(target);
        std::filesystem::copy(appsTemplate() / "Applications" / (app.name + ".app"), target,
                              std::filesystem::copy_options::recursive);
    }
}

std::vector<InstalledApp> installedApps(const std::filesystem::path& root) {
    std::vector<InstalledApp> apps;
    std::error_code ec;
    std::filesystem::directory_iterator it(root / "Applications", ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        if (it->path().extension() != ".app") continue;
        auto info = ns::readPlistHost(it->path() / "Info.plist");
        if (!info) continue;
        const ns::Value* id = ns::objectForKey(*info, "CFBundleIdentifier");
        const ns::Value* name = ns::objectForKey(*info, "CFBundleDisplayName");
        if (!id || !id->string()) continue;
        apps.push_back({it->path().stem().string(), *id->string(),
                        name && name->string() ? *name->string() : it->path().stem().string(), 0});
    }
    std::sort(apps.begin(), apps.end(),
              [](const InstalledApp& a, const InstalledApp& b) { return a.bundleIdentifier < b.bundleIdentifier; });
    return apps;
}

std::optional<std::string> bundlePathForIdentifier(const std::filesystem::path& root, const std::string& bundleId) {
    std::error_code ec;
    std::filesystem::directory_iterator it(root / "Applications", ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        if (it->path().extension() != ".app") continue;
        auto info = ns::readPlistHost(it->path() / "Info.plist");
        if (!info) continue;
        const ns::Value* v = ns::objectForKey(*info, "CFBundleIdentifier");
        if (v && v->string() && *v->string() == bundleId) return "/Applications/" + it->path().filename().string();
    }
    return std::nullopt;
}

}  // namespace platform

#include "platform/host/injection.h"

namespace platform {
void provisionDevice(const std::filesystem::path& root, const std::optional<std::filesystem::path>& tintaraLibrary) {
    // The folders every device has; the tweak creates its own inside them.
    std::filesystem::create_directories(root / "var/mobile/Library/Preferences");
    provisionApps(root);
    if (tintaraLibrary) installDynamicLibrary(root, "Tintara", *tintaraLibrary, {"com.apple.UIKit"});
}
}  // namespace platform
