/*
 * Runs simulated processes on a device: launching them, passing notifications between them and
 * ending them. A thread-local pointer names the process whose code is running; Scope sets it
 * around start, run loop work and teardown, then puts the old value back. A launch registers
 * classes first and injects libraries last, because the library filters look at those classes.
 * Posted notifications wait on the observers' run loops until runPending or runUntilIdle drains
 * them.
 */
#include "platform/host/process.h"

#include <algorithm>
#include <atomic>
#include <stdexcept>

#include "platform/host/injection.h"
#include "platform/runtime/nsobject.h"

namespace platform {

constinit thread_local Process* detail::g_current = nullptr;

namespace {
constexpr std::string_view kSpringBoard = "com.apple.springboard";
}  // namespace

// Keys run from 0 to 15. The counter also advances on a failed call, so once the table is full
// every later call throws too.
std::size_t allocateExtensionKey() {
    static std::atomic<std::size_t> next{0};
    const std::size_t key = next++;
    if (key >= kMaxExtensions) throw std::length_error("more process extension keys than the table holds");
    return key;
}

// --- run loop -----------------------------------------------------------------

std::size_t RunLoop::runPending() {
    std::size_t ran = 0;
    Process::Scope scope(*owner_);
    while (!queue_.empty()) {
        // The item leaves the queue before it runs, since it may post more work to this same
        // queue. Work that reposts itself on every run would keep the loop from ending.
        auto work = std::move(queue_.front());
        queue_.pop_front();
        work();
        ++ran;
    }
    return ran;
}

// --- process ------------------------------------------------------------------

Process::Process(Device& device, ProcessConfig config, std::uint64_t pid)
    : device_(device), config_(std::move(config)), pid_(pid) {
    // Process::of reaches the process through its runtime's owner, and runPending dereferences
    // owner_, so both links are made before start can run any code.
    runtime_.setOwner(this);
    runLoop_.owner_ = this;
}

Process::~Process() {
    // Members are destroyed after this body, when the scope has already ended. Clearing them here
    // lets their destructors still find this process as the current one.
    Scope scope(*this);
    // Objects go before the classes they belong to.
    runLoop_.queue_.clear();
    singletons_.clear();
    for (auto& e : extensions_) e.reset();
}

void Process::start(bool inject) {
    Scope scope(*this);
    rt::registerNSObject(runtime_);
    frameworks_ = {"com.apple.Foundation"};
    if (config_.uikit) frameworks_.push_back("com.apple.UIKit");
    auto load = [this](const ClassPack& pack) {
        if (pack.appliesTo && !pack.appliesTo(config_)) return;
        pack.install(runtime_);
        if (!pack.framework.empty()) frameworks_.push_back(pack.framework);
    };
    for (const ClassPack& pack : platformClassPacks()) load(pack);
    for (const ClassPack& pack : appClassPacks()) load(pack);
    for (const ClassPack& pack : config_.ownClasses) load(pack);
    // Taken after the process's own packs and before injection. With 200 classes defined here,
    // index 199 passes isPlatformClass and index 200 does not.
    platformClassesEnd_ = runtime_.classesDefined();
    if (inject) injectInto(*this);
}

bool Process::hasFramework(std::string_view bundleId) const {
    return std::find(frameworks_.begin(), frameworks_.end(), bundleId) != frameworks_.end();
}

rt::Class Process::platformClass(std::string_view name) const {
    rt::Class cls = runtime_.lookUpClass(name);
    return isPlatformClass(cls) ? cls : nullptr;
}

Process& Process::current() {
    if (!detail::g_current) throw rt::ProgrammingError("no simulated process is running on this thread");
    return *detail::g_current;
}

// Scopes nest: launching B from A's code makes B current, then restores A.
Process::Scope::Scope(Process& p) : previous_(detail::g_current) { detail::g_current = &p; }
Process::Scope::~Scope() { detail::g_current = previous_; }

void Process::setExtension(std::size_t key, std::unique_ptr<Extension> ext) {
    if (key >= kMaxExtensions) throw std::out_of_range("no such process extension key");
    extensions_[key] = std::move(ext);
}

// --- device -------------------------------------------------------------------

Device::Device(std::filesystem::path root) : root_(std::filesystem::absolute(std::move(root))) {
    std::error_code ec;
    std::filesystem::create_directories(root_, ec);
}

Device::~Device() {
    // Later processes first, so that nothing refers to an ended one.
    while (!processes_.empty()) processes_.pop_back();
}

std::filesystem::path Device::hostPath(std::string_view devicePath) const {
    std::filesystem::path rel(devicePath);
    // Joining with an absolute path would discard root_, so the leading slash is dropped: under
    // /tmp/dev, /var/a.plist becomes /tmp/dev/var/a.plist.
    return rel.is_absolute() ? root_ / rel.relative_path() : root_ / rel;
}

Process& Device::launch(ProcessConfig config, bool inject) {
    // The process is counted and listed before it starts, so code run by start can already find
    // it. The unique_ptr keeps its address fixed while the vector grows.
    if (config.bundleIdentifier) ++launches_[*config.bundleIdentifier];
    processes_.push_back(std::unique_ptr<Process>(new Process(*this, std::move(config), nextPid_++)));
    Process& p = *processes_.back();
    p.start(inject);
    return p;
}

Process& Device::launch(std::optional<std::string> bundleIdentifier, bool inject) {
    return launch(ProcessConfig{std::move(bundleIdentifier), true}, inject);
}

std::uint64_t Device::launches(std::string_view bundleIdentifier) const {
    auto it = launches_.find(bundleIdentifier);
    return it == launches_.end() ? 0 : it->second;
}

void Device::terminate(Process& p) {
    std::uint64_t pid = p.pid();
    // Observers are matched by pid. The process is destroyed by the next statement, after which p
    // dangles.
    std::erase_if(observers_, [pid](const Observer& o) { return o.pid == pid; });
    std::erase_if(processes_, [&](const std::unique_ptr<Process>& q) { return q.get() == &p; });
}

std::vector<Process*> Device::processes() const {
    std::vector<Process*> out;
    for (auto& p : processes_) out.push_back(p.get());
    return out;
}

Process* Device::findProcess(std::string_view bundleIdentifier) const {
    for (auto& p : processes_)
        if (p->bundleIdentifier() && *p->bundleIdentifier() == bundleIdentifier) return p.get();
    return nullptr;
}

void Device::addObserver(Process& p, const std::string& name, NotifyCallback cb) {
    observers_.push_back(Observer{p.pid(), name, std::move(cb)});
}

void Device::post(const std::string& name) {
    posted_.push_back(name);
    for (const Observer& o : observers_) {
        if (o.name != name) continue;
        auto it = std::find_if(processes_.begin(), processes_.end(),
                               [&](const std::unique_ptr<Process>& p) { return p->pid() == o.pid; });
        if (it == processes_.end()) continue;
        Process* target = it->get();
        // The work holds copies, because the observer record may be erased before it runs.
        std::uint64_t pid = o.pid;
        NotifyCallback cb = o.cb;
        // Delivered later, on the observer's own run loop; a process that has
        // ended by then receives nothing.
        target->runLoop().post([this, pid, cb, name] {
            for (auto& p : processes_)
                if (p->pid() == pid) return cb(*p, name);
        });
    }
}

void Device::runUntilIdle() {
    for (bool again = true; again;) {
        again = false;
        if (springBoardRestartPending_) {
            springBoardRestartPending_ = false;
            restartSpringBoard();
            again = true;
        }
        // An index survives the vector growing when work launches a process. Work may also post to
        // a process already passed, so a pass that ran anything is followed by another.
        for (std::size_t i = 0; i < processes_.size(); ++i)
            if (processes_[i]->runLoop().pending()) {
                processes_[i]->runLoop().runPending();
                again = true;
            }
    }
}

void Device::log(std::string line) {
    if (log_.size() == kMaxLogLines) log_.pop_front();
    log_.push_back(std::move(line));
}

int Device::system(const std::string& command) {
    commands_.push_back(command);
    if (command != "killall -9 SpringBoard") return 127;
    Process* sb = findProcess(kSpringBoard);
    // Without the test of sb, no SpringBoard and no current process would compare as two equal
    // null pointers and wrongly defer the restart.
    if (sb && Process::currentOrNull() == sb) {
        // A process cannot end itself from inside its own call; it ends as soon
        // as control returns to the device.
        springBoardRestartPending_ = true;
        return 0;
    }
    restartSpringBoard();
    return 0;
}

void Device::restartSpringBoard() {
    // SpringBoard is started even when none was running, with libraries injected and its launch
    // count raised.
    if (Process* sb = findProcess(kSpringBoard)) terminate(*sb);
    launch(std::string(kSpringBoard));
}

}  // namespace platform

namespace rt {
Runtime& currentRuntime() { return platform::Process::current().runtime(); }
}  // namespace rt
