// Simulated devices and the processes that run on them. A device has a root
// folder holding its file system, a Darwin notify center shared by its
// processes, and a command stand-in; a process has its own runtime, bundle
// identifier and main run loop.
#pragma once

#include <array>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/runtime.h"

namespace platform {

class Device;
class Process;

namespace detail {
// The process whose code runs on this thread. Read on hot paths: this library
// is loaded with the program (never only by dlopen), so the variable sits in
// the static TLS block and is read without a call to __tls_get_addr.
extern constinit thread_local Process* g_current __attribute__((tls_model("initial-exec")));
}  // namespace detail

// Pending work of one process, run when its run loop runs.
class RunLoop {
public:
    void post(std::function<void()> work) { queue_.push_back(std::move(work)); }
    std::size_t pending() const { return queue_.size(); }
    // Runs everything queued so far (and anything queued meanwhile); answers how many ran.
    std::size_t runPending();

private:
    friend class Process;
    Process* owner_ = nullptr;
    std::deque<std::function<void()>> queue_;
};

// State that a loaded library keeps per process; freed when the process ends.
class Extension {
public:
    virtual ~Extension() = default;
};
// Keys are few (one per library part that keeps state per process), so each
// process holds its extensions in a table of fixed size, which spares a load
// on every lookup; a key beyond it cannot be allocated.
inline constexpr std::size_t kMaxExtensions = 16;
std::size_t allocateExtensionKey();

struct ProcessConfig;

// A set of stand-in classes, registered into the runtime of every process it
// applies to. A pack that stands for a framework names its bundle identifier,
// which the process then reports as loaded (hasFramework).
struct ClassPack {
    std::string name;
    std::function<bool(const ProcessConfig&)> appliesTo;  // empty: every process
    std::function<void(rt::Runtime&)> install;
    std::string framework = {};
};

struct ProcessConfig {
    std::optional<std::string> bundleIdentifier;
    bool uikit = true;  // a UI process: has the toolkit's classes
    // Classes of the app's own beyond the packs (a test's stand-in app),
    // registered after every pack and before any library is injected.
    std::vector<ClassPack> ownClasses = {};
};

// The platform's own packs, superclasses before subclasses, in the one order
// they are registered (platform/class_packs.cpp).
const std::vector<ClassPack>& platformClassPacks();
// The classes of the apps and of the frameworks that apps bring, which build
// only on the platform's packs: registered after all of those, in the order
// of their table (platform/app_packs.cpp).
const std::vector<ClassPack>& appClassPacks();

class Process {
public:
    ~Process();
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;

    Device& device() const { return device_; }
    const std::optional<std::string>& bundleIdentifier() const { return config_.bundleIdentifier; }
    const ProcessConfig& config() const { return config_; }
    rt::Runtime& runtime() { return runtime_; }
    RunLoop& runLoop() { return runLoop_; }
    std::uint64_t pid() const { return pid_; }
    bool hasFramework(std::string_view bundleId) const;
    // The platform's class of that name in this process: one that a class pack
    // defined when the process started (a framework's or the app's stand-in),
    // never one of that name that an injected library or the process's own
    // code defined later. Null when there is none.
    rt::Class platformClass(std::string_view name) const;
    bool isPlatformClass(rt::Class cls) const {
        return cls && &cls->runtime() == &runtime_ && cls->index() < platformClassesEnd_;
    }

    // The process whose code is running; throws when none is.
    static Process& current();
    static Process* currentOrNull() { return detail::g_current; }
    static Process& of(rt::id obj) { return *static_cast<Process*>(rt::runtimeOf(obj).owner()); }

    // Makes a process current for a scope.
    class Scope {
    public:
        explicit Scope(Process& p);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        Process* previous_;
    };

    template <class T>
    T* extension(std::size_t key) const {
        return key < kMaxExtensions ? static_cast<T*>(extensions_[key].get()) : nullptr;
    }
    void setExtension(std::size_t key, std::unique_ptr<Extension> ext);

    // Objects kept alive for the life of the process (shared singletons).
    rt::Id& singleton(const std::string& key) { return singletons_[key]; }

private:
    friend class Device;
    Process(Device& device, ProcessConfig config, std::uint64_t pid);
    void start(bool inject);

    Device& device_;
    ProcessConfig config_;
    std::uint64_t pid_;
    std::vector<std::string> frameworks_;
    rt::Runtime runtime_;
    std::size_t platformClassesEnd_ = 0;  // classes of an index below it came from the packs
    RunLoop runLoop_;
    std::map<std::string, rt::Id> singletons_;
    std::array<std::unique_ptr<Extension>, kMaxExtensions> extensions_;
};

class Device {
public:
    // A device rooted at an existing or new folder of the host machine.
    explicit Device(std::filesystem::path root);
    ~Device();
    Device(const Device&) = delete;
    Device& operator=(const Device&) = delete;

    const std::filesystem::path& root() const { return root_; }
    // Where a device path such as "/var/mobile/Library/x.plist" lives on the host.
    std::filesystem::path hostPath(std::string_view devicePath) const;

    // Starts a process: its classes are registered, then the injection host
    // loads the matching dynamic libraries (unless inject is false), then the
    // process's own code would run. The device owns the process.
    Process& launch(ProcessConfig config, bool inject = true);
    Process& launch(std::optional<std::string> bundleIdentifier, bool inject = true);
    void terminate(Process& p);
    std::vector<Process*> processes() const;
    Process* findProcess(std::string_view bundleIdentifier) const;
    std::uint64_t springBoardLaunches() const { return launches("com.apple.springboard"); }
    // How many processes of that app were started on this device so far.
    std::uint64_t launches(std::string_view bundleIdentifier) const;
    // A restart of SpringBoard asked for from inside SpringBoard, done when the
    // device next runs its run loops (runUntilIdle).
    bool springBoardRestartPending() const { return springBoardRestartPending_; }

    // Darwin notify center: one per device. Observers are called on their own
    // process's main run loop, so a post is delivered when that loop runs.
    using NotifyCallback = std::function<void(Process&, const std::string& name)>;
    void addObserver(Process& p, const std::string& name, NotifyCallback cb);
    void post(const std::string& name);
    std::vector<std::string> postedNames() const { return posted_; }

    // Runs every process's run loop until nothing is pending; performs deferred restarts.
    void runUntilIdle();

    // The shell command stand-in: never runs anything on the host machine.
    // "killall -9 SpringBoard" ends SpringBoard and starts a fresh one. Answers
    // the exit status, 127 for a command the device does not know.
    int system(const std::string& command);
    std::vector<std::string> commandsRun() const { return commands_; }

    // The device's system log (NSLog): lines kept on the device, the latest
    // kMaxLogLines of them, never printed on the host's terminal.
    static constexpr std::size_t kMaxLogLines = 1000;
    void log(std::string line);
    const std::deque<std::string>& logged() const { return log_; }

private:
    void restartSpringBoard();
    std::filesystem::path root_;
    std::vector<std::unique_ptr<Process>> processes_;
    struct Observer {
        std::uint64_t pid;
        std::string name;
        NotifyCallback cb;
    };
    std::vector<Observer> observers_;
    std::vector<std::string> posted_;
    std::vector<std::string> commands_;
    std::deque<std::string> log_;
    std::uint64_t nextPid_ = 100;
    std::map<std::string, std::uint64_t, std::less<>> launches_;  // by bundle identifier
    bool springBoardRestartPending_ = false;
};

}  // namespace platform
