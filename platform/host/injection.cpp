#include "platform/host/injection.h"

#include <dlfcn.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <mutex>
#include <stdexcept>

#include "platform/foundation/files.h"
#include "platform/host/process.h"

namespace platform {

namespace {

// Libraries stay loaded for the life of the program, as on the device; each
// process runs their initialisers anew against its own state.
void* openLibrary(const std::filesystem::path& file) {
    static std::mutex lock;
    static std::map<std::string, void*> handles;
    std::lock_guard guard(lock);
    if (auto it = handles.find(file.string()); it != handles.end()) return it->second;
    std::error_code ec;
    std::string key = std::filesystem::canonical(file, ec).string();
    if (ec) return nullptr;
    if (auto it = handles.find(key); it != handles.end()) return it->second;
    void* h = ::dlopen(key.c_str(), RTLD_NOW | RTLD_GLOBAL);
    if (!h) throw std::runtime_error("cannot load " + key + ": " + ::dlerror());
    handles.emplace(key, h);
    handles.emplace(file.string(), h);
    return h;
}

std::vector<std::string> stringsOf(const ns::Dict* filter, const char* key) {
    std::vector<std::string> out;
    const ns::Value* v = filter ? ns::objectForKey(*filter, key) : nullptr;
    if (v && v->array())
        for (const ns::Value& item : *v->array())
            if (item.string()) out.push_back(*item.string());
    return out;
}

// A library is loaded when its filter names the process's bundle, a framework
// bundle the process has, or a class the process has. No filter, no loading.
bool filterMatches(Process& p, const std::optional<ns::Dict>& plist) {
    if (!plist) return false;
    const ns::Value* f = ns::objectForKey(*plist, "Filter");
    const ns::Dict* filter = f ? f->dict() : nullptr;
    if (!filter) return false;
    for (const std::string& b : stringsOf(filter, "Bundles"))
        if ((p.bundleIdentifier() && *p.bundleIdentifier() == b) || p.hasFramework(b)) return true;
    for (const std::string& c : stringsOf(filter, "Classes"))
        if (p.runtime().lookUpClass(c)) return true;
    return false;
}

}  // namespace

void runInitialisers(Process& p, const InitialiserList& list) {
    Process::Scope scope(p);
    for (std::size_t i = 0; i < list.count; ++i) list.functions[i]();
}

namespace {

// Identifies a file's contents without reading them: a change of any of these
// means the file may differ (an atomic rewrite gives a new inode, adding or
// removing an entry changes its folder's modification time).
struct FileStamp {
    bool exists = false;
    dev_t dev = 0;
    ino_t ino = 0;
    off_t size = 0;
    std::int64_t mtimeSec = 0, mtimeNsec = 0;
    bool operator==(const FileStamp&) const = default;
};

FileStamp stampOf(const std::filesystem::path& file) {
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0) return {};
    return {true, st.st_dev, st.st_ino, st.st_size, st.st_mtim.tv_sec, st.st_mtim.tv_nsec};
}

// What the loader found in a libraries folder: its libraries in alphabetical
// order, each with its filter file as read.
struct FolderScan {
    struct Library {
        std::filesystem::path dylib;
        FileStamp filterStamp;
        std::optional<ns::Dict> filter;
    };
    FileStamp folder;
    std::vector<Library> libraries;
};

// The scan of folder, made again when the folder or a filter file has changed
// since the last one; every process start otherwise re-read the same files.
FolderScan scanFolder(const std::filesystem::path& folder) {
    static std::mutex lock;
    static std::map<std::string, FolderScan> scans;
    std::lock_guard guard(lock);
    const FileStamp now = stampOf(folder);
    FolderScan& scan = scans[folder.string()];
    bool fresh = scan.folder.exists && scan.folder == now;
    if (fresh)
        for (FolderScan::Library& lib : scan.libraries) {
            const std::filesystem::path filterFile = std::filesystem::path(lib.dylib).replace_extension(".plist");
            const FileStamp stamp = stampOf(filterFile);
            if (stamp == lib.filterStamp) continue;
            lib.filterStamp = stamp;
            lib.filter = ns::readPlistHost(filterFile);
        }
    if (fresh) return scan;

    scan = FolderScan{now, {}};
    std::vector<std::filesystem::path> dylibs;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        if (it->path().extension() == ".dylib") dylibs.push_back(it->path());
    std::sort(dylibs.begin(), dylibs.end());  // the loader goes alphabetically
    for (const auto& dylib : dylibs) {
        const std::filesystem::path filterFile = std::filesystem::path(dylib).replace_extension(".plist");
        const FileStamp stamp = stampOf(filterFile);
        scan.libraries.push_back({dylib, stamp, ns::readPlistHost(filterFile)});
    }
    return scan;
}

}  // namespace

std::vector<std::string> injectInto(Process& p) {
    std::vector<std::string> loaded;
    const FolderScan scan = scanFolder(p.device().hostPath(kDynamicLibrariesFolder));
    for (const FolderScan::Library& lib : scan.libraries) {
        const std::filesystem::path& dylib = lib.dylib;
        const std::optional<ns::Dict>& filter = lib.filter;
        if (!filterMatches(p, filter)) continue;
        void* h = openLibrary(dylib);
        if (!h) continue;
        auto list = reinterpret_cast<InitialiserListFn>(::dlsym(h, SUBSTRATE_INITIALISERS_SYMBOL));
        if (!list) continue;
        runInitialisers(p, list());
        loaded.push_back(dylib.stem().string());
    }
    return loaded;
}

void installDynamicLibrary(const std::filesystem::path& deviceRoot, const std::string& name,
                           const std::filesystem::path& builtLibrary, const std::vector<std::string>& bundles,
                           const std::vector<std::string>& classes) {
    std::filesystem::path folder = deviceRoot / std::filesystem::path(kDynamicLibrariesFolder).relative_path();
    std::filesystem::create_directories(folder);
    std::filesystem::path link = folder / (name + ".dylib");
    std::error_code ec;
    std::filesystem::remove(link, ec);
    std::filesystem::create_symlink(std::filesystem::absolute(builtLibrary), link);
    ns::Array b(bundles.begin(), bundles.end()), c(classes.begin(), classes.end());
    ns::Dict filter;
    if (!b.empty()) filter["Bundles"] = b;
    if (!c.empty()) filter["Classes"] = c;
    ns::writePlistHost(ns::Dict{{"Filter", filter}}, folder / (name + ".plist"));
}

}  // namespace platform
