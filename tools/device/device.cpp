/*
 * Finds, makes and opens the device folder a command works on, and works out which app on it the
 * user means. A command normally passes its --root text through deviceRoot and hands the result to
 * openDevice, which provisions a missing folder and mends a dangling tweak link before it builds
 * the Device. App matching reads the list of installed apps from the same folder and goes from the
 * exact identifier to looser readings. Failures are thrown as exceptions, while notices go to
 * standard error.
 */
#include "tools/device/device.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <iostream>
#include <stdexcept>

#include "platform/host/device_setup.h"
#include "platform/host/injection.h"
#include "tools/device/install_layout.h"

namespace tools {

std::filesystem::path tweakLibrary() { return requireInstalled(installLayout().tweakLibrary, "the tweak library"); }

// exists follows the link and is_symlink does not, so together they pick out a link whose target
// is missing. A regular file, or a link that still leads somewhere, is left alone even if that is
// not target.
void relinkIfGone(const std::filesystem::path& link, const std::filesystem::path& target) {
    std::error_code ec;
    if (!std::filesystem::is_symlink(link, ec) || std::filesystem::exists(link, ec)) return;
    // Read before the link is removed, since the notice names the old target.
    const std::filesystem::path gone = std::filesystem::read_symlink(link, ec);
    std::filesystem::remove(link, ec);
    // create_symlink does not replace an existing entry, so the removal comes first. Only this
    // last error is checked: if the removal failed, the old link is still there and this call
    // fails as well.
    std::filesystem::create_symlink(target, link, ec);
    if (ec) throw std::runtime_error("cannot link " + link.string() + " to " + target.string() + ": " + ec.message());
    std::cerr << "tintara: notice: " << link.string() << " led to " << gone.string() << ", which is gone; it now leads to "
              << target.string() << "\n";
}

// tweakLibrary() is evaluated on every opening, so a missing library stops an existing device from
// opening too. relative_path() takes the leading slash off the libraries folder, because joining
// an absolute path would discard root.
std::unique_ptr<platform::Device> openDevice(const std::filesystem::path& root) {
    try {
        std::error_code ec;
        if (!std::filesystem::exists(root, ec)) platform::provisionDevice(root, tweakLibrary());
        if (!std::filesystem::is_directory(root, ec))
            throw std::runtime_error("the device root " + root.string() + " is not a folder");
        // A device links the tweak library of the tool that made it; when that
        // tool has moved or gone, the link follows this tool's library, or the
        // tweak would silently stay out of every process.
        relinkIfGone(root / std::filesystem::path(platform::kDynamicLibrariesFolder).relative_path() / "Tintara.dylib",
                     tweakLibrary());
        return std::make_unique<platform::Device>(root);
    } catch (const std::filesystem::filesystem_error& e) {
        // Only filesystem errors are reworded here. The "not a folder" error above is a plain
        // runtime_error and passes through unchanged.
        throw std::runtime_error("cannot make or open the device at " + root.string() + ": " + e.code().message());
    }
}

CLI::Option* addRootOption(CLI::App* cmd, std::string& root) {
    return cmd->add_option("--root", root,
                           "Device root folder, created with the default apps when missing (default: the user's "
                           "device in $XDG_DATA_HOME/tintara/device)");
}

std::filesystem::path userDeviceRoot() {
    std::filesystem::path base;
    // A relative XDG_DATA_HOME is passed over like an unset one: with "data" the folder under HOME
    // is used.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/') {
        base = xdg;
    } else if (const char* home = std::getenv("HOME"); home && *home) {
        base = std::filesystem::path(home) / ".local" / "share";
    } else {
        throw std::runtime_error("no --root given and neither XDG_DATA_HOME nor HOME is set");
    }
    return base / "tintara" / "device";
}

std::filesystem::path deviceRoot(const std::string& given) {
    if (!given.empty()) return given;
    std::filesystem::path root = userDeviceRoot();
    std::error_code ec;
    if (!std::filesystem::exists(root, ec)) {
        // Makes the parent folders but not the root itself. openDevice provisions only a root that
        // does not exist, so creating it here would leave an empty folder without apps or tweak.
        std::filesystem::create_directories(root.parent_path(), ec);
        std::cerr << "tintara: made a new simulated device at " << root.string() << " (use --root to choose another)\n";
    }
    return root;
}

namespace {

std::string lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Edits (insertions, deletions, substitutions) that turn a into b.
std::size_t editDistance(const std::string& a, const std::string& b) {
    // One row of the distance table is enough: after round i, row[j] is the number of edits
    // between the first i characters of a and the first j of b. "mial" and "mail" are 2 apart, as
    // a swap counts as two substitutions.
    std::vector<std::size_t> row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        std::size_t diagonal = row[0];
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            // Saved before it is overwritten, because it is the diagonal neighbour of the next
            // column.
            const std::size_t above = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
            diagonal = above;
        }
    }
    return row[b.size()];
}

}  // namespace

std::optional<std::string> matchApp(const std::filesystem::path& root, const std::string& app) {
    if (app == "none") return std::nullopt;
    std::vector<platform::InstalledApp> apps = platform::installedApps(root);
    // Added by hand so that SpringBoard can be matched and suggested like an app.
    apps.insert(apps.begin(), platform::InstalledApp{"SpringBoard", "com.apple.springboard", "SpringBoard", 0});
    for (const platform::InstalledApp& a : apps)
        if (a.bundleIdentifier == app) return a.bundleIdentifier;
    const std::string wanted = lower(app);
    // Holds pointers into apps, so apps must not be changed from here on.
    std::vector<const platform::InstalledApp*> found;
    for (const platform::InstalledApp& a : apps)
        if (lower(a.bundleIdentifier) == wanted) found.push_back(&a);
    // Names are tried only when no identifier matches, so a name shared by several apps cannot
    // make a matching identifier ambiguous.
    if (found.empty())
        for (const platform::InstalledApp& a : apps)
            if (lower(a.displayName) == wanted || lower(a.name) == wanted) found.push_back(&a);
    if (found.size() == 1) {
        std::cerr << "tintara: notice: --app " << app << " read as " << found[0]->bundleIdentifier << " ("
                  << found[0]->displayName << ")\n";
        return found[0]->bundleIdentifier;
    }
    std::string list;
    if (found.size() > 1) {
        for (const platform::InstalledApp* a : found) list += (list.empty() ? "" : ", ") + a->bundleIdentifier;
        throw AppNotFound("--app " + app + " names more than one app: " + list);
    }
    // The closest identifiers, by the edits that separate them from what was
    // typed (or from the app's name, whichever is fewer).
    std::vector<std::pair<std::size_t, std::string>> ranked;
    for (const platform::InstalledApp& a : apps)
        ranked.emplace_back(std::min(editDistance(wanted, lower(a.bundleIdentifier)),
                                     editDistance(wanted, lower(a.displayName))),
                            a.bundleIdentifier);
    // Pairs sort by distance and then by identifier, so ties come out in alphabetical order. At
    // most three are listed.
    std::sort(ranked.begin(), ranked.end());
    for (std::size_t i = 0; i < ranked.size() && i < 3; ++i) list += (i ? ", " : "") + ranked[i].second;
    throw AppNotFound("no installed app matches --app " + app + "; closest: " + list +
                     " (tintara list apps lists them all)");
}

// Unlike matchApp, this takes the text as it is and does not check that such an app is installed.
std::optional<std::string> bundleArgument(const std::string& app) {
    if (app == "none") return std::nullopt;
    return app;
}

}  // namespace tools
