#include "platform/preferences/settings_app.h"

#include <dlfcn.h>

#include <map>
#include <mutex>

#include "platform/foundation/files.h"
#include "platform/preferences/preferences.h"
#include "platform/runtime/nsobject.h"
#include "platform/uikit/views/view.h"

namespace prefs_fw {

namespace {

// Bundles stay loaded for the life of the program, as libraries do on the
// device; each process runs their initialisers anew for itself.
void* openExecutable(const std::filesystem::path& file, std::string& error) {
    static std::mutex lock;
    static std::map<std::string, void*> handles;
    std::lock_guard guard(lock);
    std::error_code ec;
    // Resolving links here means that bundles installed from the same built library share one key,
    // and so one handle, whatever device they sit on.
    const std::string key = std::filesystem::canonical(file, ec).string();
    if (ec) {
        error = "no executable at " + file.string();
        return nullptr;
    }
    if (auto it = handles.find(key); it != handles.end()) return it->second;
    void* h = ::dlopen(key.c_str(), RTLD_NOW | RTLD_GLOBAL);
    if (!h) {
        error = std::string("cannot load ") + key + ": " + ::dlerror();
        return nullptr;
    }
    handles.emplace(key, h);
    return h;
}

// A missing key and a value that is not a string both give an empty string, which openBundle
// refuses.
std::string stringOf(const ns::Dict& d, const char* key) {
    const ns::Value* v = ns::objectForKey(d, key);
    return v && v->string() ? *v->string() : std::string();
}

}  // namespace

void installPreferenceBundle(const std::filesystem::path& deviceRoot, const std::string& name,
                             const std::filesystem::path& builtLibrary, const std::filesystem::path& resourceFolder,
                             const std::string& principalClass) {
    // The leading slash has to go: appending an absolute path would discard deviceRoot.
    const std::filesystem::path folder =
        deviceRoot / std::filesystem::path(kPreferenceBundlesFolder).relative_path() / (name + ".bundle");
    std::filesystem::create_directories(folder);
    std::error_code ec;
    // Only top-level files are copied. A resource folder that cannot be opened ends the loop at
    // once and leaves a bundle without resources, while a failed copy throws.
    for (std::filesystem::directory_iterator it(resourceFolder, ec), end; !ec && it != end; it.increment(ec))
        if (it->is_regular_file())
            std::filesystem::copy_file(it->path(), folder / it->path().filename(),
                                       std::filesystem::copy_options::overwrite_existing);
    const std::filesystem::path executable = folder / name;
    // An earlier installation's link is removed first, as create_symlink fails on an existing
    // name. The target is made absolute because a relative one would be resolved from the bundle's
    // folder.
    std::filesystem::remove(executable, ec);
    std::filesystem::create_symlink(std::filesystem::absolute(builtLibrary), executable);
    ns::writePlistHost(ns::Dict{{"CFBundleExecutable", name},
                                {"CFBundleIdentifier", "com.quillmere." + name},
                                {"NSPrincipalClass", principalClass}},
                       folder / "Info.plist");
}

// The scope is entered before the body runs, since making a class by name searches the current
// runtime.
SettingsApp::SettingsApp(platform::Device& device, bool inject)
    : process_(&device.launch(std::string(kSettingsAppIdentifier), inject)),
      scope_(std::make_unique<platform::Process::Scope>(*process_)) {
    root_ = rt::make("PSRootController");
    msg::view(root_);
}

SettingsApp::~SettingsApp() {
    // Released while the scope is still open, so that teardown code runs inside it.
    root_ = nullptr;
    scope_.reset();
}

rt::Id SettingsApp::topController() const { return msg::topViewController(root_); }

rt::Id SettingsApp::openBundle(const std::string& name, std::string* error) {
    std::string why;
    auto fail = [&](std::string text) {
        if (error) *error = std::move(text);
        return rt::Id();
    };
    const std::string bundle = std::string(kPreferenceBundlesFolder) + "/" + name + ".bundle";
    auto info = ns::dictionaryWithContentsOfFile(bundle + "/Info.plist");
    if (!info) return fail("no preference bundle at " + bundle);
    const std::string executable = stringOf(*info, "CFBundleExecutable");
    const std::string principal = stringOf(*info, "NSPrincipalClass");
    if (executable.empty() || executable.find('/') != std::string::npos || principal.empty())
        return fail(bundle + "/Info.plist names no executable or principal class");
    // A second opening of the same bundle skips this block and only makes another controller;
    // running the initialisers again would define their classes twice, which defineClass refuses.
    if (std::find(loaded_.begin(), loaded_.end(), name) == loaded_.end()) {
        void* h = openExecutable(ns::hostPath(bundle + "/" + executable), why);
        if (!h) return fail(why);
        auto list = reinterpret_cast<platform::InitialiserListFn>(::dlsym(h, PREFERENCE_BUNDLE_INITIALISERS_SYMBOL));
        if (!list) return fail(bundle + " exports no initialisers");
        platform::runInitialisers(*process_, list());
        loaded_.push_back(name);
    }
    rt::Class cls = process_->runtime().lookUpClass(principal);
    if (!cls) return fail("the bundle defines no class " + principal);
    rt::Id controller = rt::make(cls);
    // Set before the push, so that code run by the push can already read it; a controller with
    // other storage goes without.
    if (auto* l = rt::asOrNull<PSListControllerStorage>(controller.get())) l->bundlePath = bundle;
    msg::pushViewController_animated(root_, controller, true);
    return controller;
}

bool SettingsApp::goBack() { return msg::popViewControllerAnimated(root_, true) != nullptr; }

void SettingsApp::settle() { process_->device().runUntilIdle(); }

}  // namespace prefs_fw
