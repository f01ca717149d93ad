#include "platform/host/device_setup.h"

#include <algorithm>

#include <cairo.h>

#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>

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

std::filesystem::path freshFolder(const std::filesystem::path& parent, const std::string& stem) {
    std::string pattern = (parent / (stem + "-XXXXXX")).string();
    if (!::mkdtemp(pattern.data())) return {};
    return pattern;
}

// The key of this build of the library: its file's identity (path, size and
// modification time), so a rebuilt library never uses a template drawn by
// another build. Empty when the file cannot be found.
std::string buildKey() {
    Dl_info info{};
    struct stat st {};
    if (!::dladdr(reinterpret_cast<void*>(&installApp), &info) || !info.dli_fname ||
        ::stat(info.dli_fname, &st) != 0)
        return {};
    const std::string id = std::string(info.dli_fname) + ":" + std::to_string(st.st_size) + ":" +
                           std::to_string(st.st_mtim.tv_sec) + "." + std::to_string(st.st_mtim.tv_nsec) + ":" +
                           std::to_string(st.st_ino);
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(std::hash<std::string>{}(id)));
    return hex;
}

// The user's cache folder for templates, or nothing without a usable HOME.
std::optional<std::filesystem::path> cacheFolder() {
    if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && *xdg == '/') return std::filesystem::path(xdg) / "tintara";
    if (const char* home = std::getenv("HOME"); home && *home == '/')
        return std::filesystem::path(home) / ".cache" / "tintara";
    return std::nullopt;
}

// A template kept in the user's cache for this build: drawn once (into a
// fresh folder renamed into place, so a template is whole or absent and
// concurrent first runs agree) and copied into each new device from then on.
std::optional<std::filesystem::path> persistentTemplate() {
    const std::string key = buildKey();
    std::optional<std::filesystem::path> cache = cacheFolder();
    if (key.empty() || !cache) return std::nullopt;
    const std::filesystem::path dir = *cache / ("apps-" + key);
    std::error_code ec;
    if (std::filesystem::is_directory(dir / "Applications", ec)) {
        // Marks it as in use for the clean-up below.
        std::filesystem::last_write_time(dir, std::filesystem::file_time_type::clock::now(), ec);
        return dir;
    }
    std::filesystem::create_directories(*cache, ec);
    const std::filesystem::path building = freshFolder(*cache, ".building");
    if (building.empty()) return std::nullopt;
    for (const InstalledApp& app : defaultApps()) installApp(building, app);
    if (::rename(building.c_str(), dir.c_str()) != 0) {
        std::filesystem::remove_all(building, ec);  // another run won
    } else {
        // Templates of other builds untouched for a day are removed, so the
        // cache does not grow with every rebuild; a younger one may still be in
        // use by a program of that build.
        const auto dayAgo = std::filesystem::file_time_type::clock::now() - std::chrono::hours(24);
        for (std::filesystem::directory_iterator it(*cache, ec), end; !ec && it != end; it.increment(ec)) {
            const std::string name = it->path().filename().string();
            const bool stale = (name.rfind("apps-", 0) == 0 || name.rfind(".building-", 0) == 0) &&
                               it->path() != dir && std::filesystem::last_write_time(it->path(), ec) < dayAgo && !ec;
            if (stale) {
                std::error_code ignored;
                std::filesystem::remove_all(it->path(), ignored);
            }
        }
    }
    if (std::filesystem::is_directory(dir / "Applications", ec)) return dir;
    return std::nullopt;
}

// The default apps are drawn once into a template folder and copied into each
// new device: encoding the images is the slow part. The template lives in the
// user's cache, per build; where there is none, in a temporary folder for this
// program only.
const std::filesystem::path& appsTemplate() {
    // Never destroyed, so the exit handler that removes the folder can still read it.
    static const std::filesystem::path* dir = [] {
        if (std::optional<std::filesystem::path> kept = persistentTemplate())
            return new std::filesystem::path(*kept);
        auto* d = new std::filesystem::path(std::filesystem::temp_directory_path() /
                                            ("tintara-apps-" + std::to_string(::getpid()) + "-" +
                                             std::to_string(std::rand())));
        for (const InstalledApp& app : defaultApps()) installApp(*d, app);
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(*dir, ec);
        });
        return d;
    }();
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
