// A new simulated device's file system: the installed apps (an Info.plist, an
// icon and a launch image of our own drawing each) and the injected libraries.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace platform {

struct InstalledApp {
    std::string name;  // folder name without ".app"
    std::string bundleIdentifier;
    std::string displayName;
    unsigned iconRGB;  // main colour of its drawn icon, 0xRRGGBB
};

// The apps a new device comes with: the system apps and the served apps.
const std::vector<InstalledApp>& defaultApps();

// Writes the default apps under root (skipping those already present).
void provisionApps(const std::filesystem::path& root);
// Writes one app bundle: Info.plist, Icon.png (59 by 59) and Default.png.
void installApp(const std::filesystem::path& root, const InstalledApp& app);

// The apps installed under root, read from their Info.plists, sorted by
// bundle identifier (iconRGB is 0: it is not stored).
std::vector<InstalledApp> installedApps(const std::filesystem::path& root);

// The bundle folder (device path) of the installed app with that identifier,
// found by reading the apps' Info.plists; nothing when none matches.
std::optional<std::string> bundlePathForIdentifier(const std::filesystem::path& root, const std::string& bundleId);

}  // namespace platform

namespace platform {
// A usable device under root: the default apps, and the tweak library (when
// a built one is given) installed for every UIKit process.
void provisionDevice(const std::filesystem::path& root, const std::optional<std::filesystem::path>& tintaraLibrary);
}  // namespace platform
