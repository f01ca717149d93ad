// A replaced send whose replacement calls its saved implementation, in this
// runtime and in GNU libobjc in the same program: the same method (x + 1),
// replaced the same way (method_setImplementation keeping the old IMP), sent
// the way each runtime's compiler sends it (for GNU libobjc, objc_msg_lookup
// followed by the call).
#include <benchmark/benchmark.h>
#include <objc/message.h>
#include <objc/runtime.h>

#include <filesystem>

#include "platform/host/process.h"
#include "platform/runtime/class_builder.h"
#include "platform/runtime/nsobject.h"

namespace {

// --- This runtime ---------------------------------------------------------

namespace m {
inline const rt::Message<int(int)> replaced{"benchReplaced:"};
}  // namespace m

// Filled by MSHookMessageEx in World's constructor, so the replacement can only run properly after
// that. A send with 3 goes through the original (4) and comes back as 5.
rt::Saved<int(int)> savedReplaced;
int replacement(rt::id self, rt::SEL cmd, int x) { return savedReplaced(self, cmd, x) + 1; }

// The initialisers depend on the order of the members: the device needs the root path, the process
// needs the device, and the scope needs the process.
struct World {
    std::filesystem::path root = std::filesystem::temp_directory_path() / "tintara-bench-libobjc";
    platform::Device device{root};
    platform::Process& process = device.launch(std::string("com.example.bench"), false);
    platform::Process::Scope scope{process};
    rt::Id object;
    World() {
        rt::Runtime& r = process.runtime();
        rt::ClassBuilder(r, "BenchObject", "NSObject").method(m::replaced, [](rt::id, rt::SEL, int x) {
            return x + 1;
        });
        // The class and its method have to exist before the hook can swap the implementation and
        // save the old one.
        rt::MSHookMessageEx(r.lookUpClass("BenchObject"), m::replaced, replacement, savedReplaced);
        object = rt::make("BenchObject");
    }
    ~World() {
        // Members are destroyed only after this body has run, so the object is released while its
        // process is still alive and current.
        object = nullptr;
        // The overload with an error code reports a failed removal instead of throwing, since an
        // exception leaving a destructor would end the program.
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }
};
World& world() {
    static World w;
    return w;
}

// --- GNU libobjc ----------------------------------------------------------

using IntImp = int (*)(id, SEL, int);
// Kept with its real signature, because an IMP has to be cast to the method's own type before it
// is called with an int.
IntImp savedGnu;
int gnuOriginal(id, SEL, int x) { return x + 1; }
int gnuReplacement(id self, SEL cmd, int x) { return savedGnu(self, cmd, x) + 1; }

struct GnuWorld {
    id object = nil;
    // Default member initialisers run before the constructor body, so the selector is registered
    // by the time the method is added under it.
    SEL sel = sel_registerName("benchReplaced:");
    GnuWorld() {
        // A Nil superclass makes a root class, so this half needs no Foundation library for a base
        // class.
        Class root = objc_allocateClassPair(Nil, "TintaraBenchRoot", 0);
        // A root class must supply the class pointer that dispatch reads at the start of an
        // object. The alignment is given as a power of two, so 3 means 8 bytes, and "#" encodes a
        // Class. Instance variables can be added only before the pair is registered.
        class_addIvar(root, "isa", sizeof(Class), 3, "#");
        objc_registerClassPair(root);
        Class cls = objc_allocateClassPair(root, "TintaraBenchObject", 0);
        class_addMethod(cls, sel, reinterpret_cast<IMP>(gnuOriginal), "i@:i");
        objc_registerClassPair(cls);
        Method method = class_getInstanceMethod(cls, sel);
        // method_setImplementation returns the implementation it displaces, which the replacement
        // needs for its inner call.
        savedGnu = reinterpret_cast<IntImp>(method_setImplementation(method, reinterpret_cast<IMP>(gnuReplacement)));
        object = class_createInstance(cls, 0);
    }
};
GnuWorld& gnu() {
    static GnuWorld w;
    return w;
}

void BM_ReplacedSendThisRuntime(benchmark::State& s) {
    rt::id o = world().object;
    int x = 0;
    // Each result is the next argument, so the sends form a chain and cannot overlap freely or be
    // dropped.
    for (auto _ : s) benchmark::DoNotOptimize(x = m::replaced(o, x));
}
BENCHMARK(BM_ReplacedSendThisRuntime);

void BM_ReplacedSendGnuLibobjc(benchmark::State& s) {
    id o = gnu().object;
    SEL sel = gnu().sel;
    int x = 0;
    for (auto _ : s) {
        // Makes the compiler treat the receiver as possibly changed, so nothing it knows about the
        // object carries over from one iteration to the next.
        benchmark::DoNotOptimize(o);
        IntImp imp = reinterpret_cast<IntImp>(objc_msg_lookup(o, sel));
        benchmark::DoNotOptimize(x = imp(o, sel, x));
    }
}
BENCHMARK(BM_ReplacedSendGnuLibobjc);

}  // namespace

BENCHMARK_MAIN();
