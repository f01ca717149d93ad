// The object runtime: classes and metaclasses, dispatch, nil receivers, loud
// misuse, method replacement order, added methods, instance variables, lifetime.
#include <gtest/gtest.h>

#include "platform/runtime/class_builder.h"
#include "platform/runtime/nsobject.h"
#include "tests/support/fixtures.h"

using namespace rt;

namespace {

namespace m {
inline const Message<int()> speak{"speak"};
inline const Message<double(double, int)> scale{"scale:by:"};
// No class in the fixture implements this one, so a send of it to a Cat is the unimplemented case,
// while a nil receiver still answers nil for it. A test that needs it implemented adds it itself.
inline const Message<Id()> friendObject{"friendObject"};
inline const Message<int()> legs{"legs"};
inline const Message<int()> created{"created"};
}  // namespace m

// Objects alive whose storage is Counted. It is never reset, so a test has to compare it with a
// value read beforehand and not with zero.
int g_live = 0;
// Dog, Puppy and Cat name no storage of their own and get this one from Animal, so making any of
// them moves g_live too. The destructor is an override, so a release through an Object pointer
// still counts down.
struct Counted : Object {
    Counted() { ++g_live; }
    ~Counted() override { --g_live; }
};

// Animal <- Dog <- Puppy, and Cat beside Dog.
class RuntimeTest : public testing_support::DeviceTest {
protected:
    void SetUp() override {
        startBare();
        Runtime& rt = currentRuntime();
        // Each speak returns a different number so that a result tells which implementation ran: 1
        // is Animal's and 2 is Dog's. Changing these numbers changes the sums expected in the
        // replacement tests.
        ClassBuilder::withStorage<Counted>(rt, "Animal", "NSObject")
            .ivar("_friend")
            .ivar("_frame", IvarType::Rect)
            .method(m::speak, [](id, SEL) { return 1; })
            .method(m::scale, [](id, SEL, double x, int k) { return x * k; })
            .method(m::legs, [](id, SEL) { return 4; })
            .classMethod(m::created, [](id, SEL) { return 7; });
        // Dog overrides speak alone and so still reaches Animal's scale, legs and created. Puppy
        // adds only a variable and Cat adds nothing, which gives one class that inherits from an
        // override and one sibling that must stay unaffected by it.
        ClassBuilder(rt, "Dog", "Animal").method(m::speak, [](id, SEL) { return 2; });
        ClassBuilder(rt, "Puppy", "Dog").ivar("_toy");
        ClassBuilder(rt, "Cat", "Animal");
    }
};

// The replacements are plain functions and cannot capture anything, so the slots they call through
// live at namespace scope. MSHookMessageEx fills a slot with the implementation that it displaced.
Saved<int()> savedDog;
Saved<int()> savedPuppy;
// Adding 100 here and 1000 below makes the call chain readable from the sum: 1102 is Puppy's
// replacement, then Dog's, then Dog's original 2, while 1002 has skipped Dog's replacement.
int dogReplacement(id self, SEL cmd) { return 100 + savedDog(self, cmd); }
int puppyReplacement(id self, SEL cmd) { return 1000 + savedPuppy(self, cmd); }

TEST_F(RuntimeTest, ClassesMetaclassesAndIntrospection) {
    Class dog = objc_getClass("Dog");
    ASSERT_NE(dog, nullptr);
    EXPECT_EQ(objc_getClass("Wolf"), nullptr);
    EXPECT_EQ(NSStringFromClass(dog), "Dog");
    EXPECT_EQ(NSStringFromClass(nullptr), "");

    Id puppy = make("Puppy");
    EXPECT_EQ(object_getClass(puppy), objc_getClass("Puppy"));
    // A class is itself an object, and object_getClass on it goes up to the metaclass. The class_
    // message sent to the same class answers the class itself, so the two are not interchangeable.
    EXPECT_TRUE(object_getClass(dog)->isMetaclass());
    EXPECT_EQ(object_getClass(dog), dog->metaclass());
    EXPECT_EQ(msg::class_(puppy), objc_getClass("Puppy"));
    EXPECT_EQ(msg::class_(dog), dog);
    EXPECT_EQ(msg::superclass(puppy), dog);
    EXPECT_TRUE(msg::isKindOfClass(puppy, objc_getClass("Animal")));
    EXPECT_FALSE(msg::isKindOfClass(puppy, objc_getClass("Cat")));
    EXPECT_FALSE(msg::isKindOfClass(puppy, nullptr));
    EXPECT_TRUE(msg::respondsToSelector(puppy, m::legs.sel()));
    EXPECT_FALSE(msg::respondsToSelector(puppy, m::created.sel()));
    // Class methods live on the metaclass and are inherited by subclasses' classes.
    EXPECT_EQ(m::created(objc_getClass("Puppy")), 7);
    EXPECT_TRUE(msg::respondsToSelector(dog, m::created.sel()));
}

TEST_F(RuntimeTest, SelectorsAreInternedAndDispatchFollowsTheChain) {
    EXPECT_EQ(sel_registerName("speak"), m::speak.sel());
    EXPECT_EQ(m::speak(make("Animal")), 1);
    EXPECT_EQ(m::speak(make("Puppy")), 2);
    EXPECT_EQ(m::speak(make("Cat")), 1);
    // Cat has no scale of its own, so this also sends two arguments of different types through an
    // inherited method: 1.5 * 3 = 4.5.
    EXPECT_DOUBLE_EQ(m::scale(make("Cat"), 1.5, 3), 4.5);
}

TEST_F(RuntimeTest, NilReceiverAnswersZeroOfTheResultType) {
    // The implementations would give nonzero answers, such as 2.0 * 2 = 4 for scale, so zeros show
    // that no method ran.
    EXPECT_EQ(m::speak(nullptr), 0);
    EXPECT_EQ(m::scale(nullptr, 2.0, 2), 0.0);
    EXPECT_EQ(m::friendObject(nullptr), nullptr);
    EXPECT_FALSE(msg::isKindOfClass(nullptr, objc_getClass("Dog")));
}

TEST_F(RuntimeTest, MisuseFailsLoudlyNamingClassAndSelector) {
    Id cat = make("Cat");
    // The text of the error is checked as well as its type, hence try and catch instead of
    // EXPECT_THROW. FAIL() returns from the test when the send comes back without raising.
    try {
        m::friendObject(cat);
        FAIL() << "an unimplemented message must raise";
    } catch (const ProgrammingError& e) {
        EXPECT_NE(std::string(e.what()).find("-[Cat friendObject]"), std::string::npos) << e.what();
    }
    // Selectors are interned by name, so this finds the same method as m::speak and differs only
    // in expecting a double where the method returns an int. The error names Cat, the receiver's
    // class, although the method is Animal's.
    const Message<double()> wrongSpeak{"speak"};
    try {
        wrongSpeak(cat);
        FAIL() << "a send with the wrong signature must raise";
    } catch (const ProgrammingError& e) {
        EXPECT_NE(std::string(e.what()).find("-[Cat speak]"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("signature"), std::string::npos) << e.what();
    }
    // Message, replacement and slot all agree on double, so the compiler accepts the call. Only
    // the comparison with the int method already in Dog can refuse it, and that happens at run
    // time.
    Saved<double()> wrongSlot;
    EXPECT_THROW(MSHookMessageEx(objc_getClass("Dog"), wrongSpeak, [](id, SEL) { return 0.0; }, wrongSlot),
                 ProgrammingError);
    // Cat has no speak of its own, yet adding one is still refused, because its result type
    // disagrees with the speak that Cat inherits.
    EXPECT_THROW(class_addMethod(objc_getClass("Cat"), wrongSpeak, [](id, SEL) { return 0.0; }, "d@:"),
                 ProgrammingError);
}

TEST_F(RuntimeTest, SubclassHookedAfterSuperclassSavesTheSuperclassReplacement) {
    Class dog = objc_getClass("Dog"), puppy = objc_getClass("Puppy");
    // Dog has to be hooked first here. The lookup for Puppy then ends at dogReplacement, which
    // goes into savedPuppy, and a Puppy answers 1000 + (100 + 2) = 1102.
    MSHookMessageEx(dog, m::speak, dogReplacement, savedDog);
    MSHookMessageEx(puppy, m::speak, puppyReplacement, savedPuppy);
    EXPECT_EQ(m::speak(make("Dog")), 102);
    // Puppy only inherited speak, so its slot holds Dog's replacement.
    EXPECT_EQ(m::speak(make("Puppy")), 1102);
    EXPECT_EQ(m::speak(make("Cat")), 1) << "a sibling keeps its behaviour";
}

TEST_F(RuntimeTest, SubclassHookedBeforeSuperclassSavesTheOriginal) {
    Class dog = objc_getClass("Dog"), puppy = objc_getClass("Puppy");
    // With Puppy first, the lookup still finds Dog's original, so savedPuppy holds that and Puppy
    // gains a method of its own. The later hook on Dog changes neither, so a Puppy answers 1000 +
    // 2 = 1002.
    MSHookMessageEx(puppy, m::speak, puppyReplacement, savedPuppy);
    MSHookMessageEx(dog, m::speak, dogReplacement, savedDog);
    EXPECT_EQ(m::speak(make("Dog")), 102);
    EXPECT_EQ(m::speak(make("Puppy")), 1002) << "Puppy's own method now bypasses Dog's replacement";
}

TEST_F(RuntimeTest, HookOfNullClassLeavesSlotEmptyAndSlotsBelongToTheProcess) {
    Saved<int()> slot;
    // Hooking a class that does not exist raises nothing, so a caller that wants to know whether
    // the hook took place must ask the slot.
    MSHookMessageEx(nullptr, m::speak, dogReplacement, slot);
    EXPECT_FALSE(slot.filledIn(currentRuntime()));
    MSHookMessageEx(objc_getClass("Dog"), m::speak, dogReplacement, savedDog);
    EXPECT_TRUE(savedDog.filledIn(currentRuntime()));

    // A fresh process starts with none of this one's classes, hooks or slots.
    platform::Process& other = device().launch(std::string("com.example.other"), false);
    // While the scope lives, currentRuntime() and objc_getClass answer for the other process.
    // savedDog is the same C++ variable as before, but whether it is filled depends on the runtime
    // it is asked about.
    platform::Process::Scope scope(other);
    EXPECT_FALSE(savedDog.filledIn(currentRuntime()));
    EXPECT_EQ(objc_getClass("Dog"), nullptr);
}

TEST_F(RuntimeTest, CallingAnEmptySlotRaises) {
    Saved<int()> never;
    // A null class leaves its slot empty without complaint, so the failure shows up here, at the
    // first call through the slot, as an error that can be caught.
    EXPECT_THROW(never(make("Dog"), m::speak.sel()), ProgrammingError);
}

TEST_F(RuntimeTest, ClassAddMethodAddsOnlyWhereAbsent) {
    Class cat = objc_getClass("Cat"), dog = objc_getClass("Dog");
    // An inherited method does not count as present: Cat only inherits speak, so the new one is
    // added and overrides Animal's 1 with 3. Dog has its own, so the second attempt answers false
    // and leaves its 2 in place.
    EXPECT_TRUE(class_addMethod(cat, m::speak, [](id, SEL) { return 3; }, "i@:"));
    EXPECT_EQ(m::speak(make("Cat")), 3);
    EXPECT_FALSE(class_addMethod(dog, m::speak, [](id, SEL) { return 9; }, "i@:"));
    EXPECT_EQ(m::speak(make("Dog")), 2);
    EXPECT_FALSE(class_addMethod(nullptr, m::speak, [](id, SEL) { return 9; }, "i@:"));
    // ownMethod looks at Cat's own methods, so this finds the one just added, with the type string
    // it was given.
    EXPECT_EQ(cat->ownMethod(m::speak.sel())->types, "i@:");
}

TEST_F(RuntimeTest, InstanceVariablesAreFoundByNameUpTheChain) {
    Id puppy = make("Puppy");
    Id cat = make("Cat");
    const Ivar* v = class_getInstanceVariable(object_getClass(puppy), "_friend");
    ASSERT_NE(v, nullptr);
    // _friend is the first variable Animal declares and keeps its offset when looked up through
    // Puppy. Puppy's _toy must come out at another offset, or the two variables would share a
    // place.
    EXPECT_EQ(ivar_getOffset(v), 0);
    EXPECT_NE(ivar_getOffset(class_getInstanceVariable(object_getClass(puppy), "_toy")), ivar_getOffset(v));
    EXPECT_EQ(class_getInstanceVariable(object_getClass(cat), "_toy"), nullptr);

    EXPECT_TRUE(setIvarObject(puppy, "_friend", cat));
    EXPECT_EQ(ivarObject(puppy, "_friend"), cat.get());
    EXPECT_FALSE(setIvarObject(cat, "_toy", puppy)) << "a class without the variable gives nothing";
    EXPECT_EQ(ivarObject(cat, "_toy"), nullptr);
    EXPECT_EQ(ivarObject(nullptr, "_friend"), nullptr);

    // Reading a rectangle gives an optional, so a variable of another type comes back empty
    // instead of being misread. Index 3 is the last of the four numbers stored.
    EXPECT_TRUE(setIvarValue(cat, "_frame", Rect4{{1, 2, 3, 4}}));
    EXPECT_EQ(ivarValue(cat, "_frame")->v[3], 4);
    EXPECT_FALSE(ivarValue(cat, "_friend").has_value()) << "an object variable is not a rectangle";
}

// A class may name members of its C++ storage as instance variables: their
// offset is from the object's address, holds for subclasses with storage of
// their own, and reads what the member holds; by name they are read, not
// written. A subclass made with storage that lacks them is refused at its
// first instance.
struct Shell : Object {
    long size = 0;
    id owner = nullptr;  // not owned
    // An owning reference next to a raw pointer: both kinds of member are read by name as object
    // variables, but only this one keeps its object alive.
    Id pearl;
};
// The extra array makes this storage larger than Shell, so the test can show that offsets taken
// from Shell's members still hold in a derived type.
struct BigShell : Shell {
    double extra[3] = {1, 2, 3};
};

TEST_F(RuntimeTest, VariablesInTheObjectAreReadAtTheirByteOffset) {
    Runtime& rt = currentRuntime();
    ClassBuilder::withStorage<Shell>(rt, "Shell", "NSObject")
        .ivar("_size", &Shell::size)
        .ivar("_owner", &Shell::owner)
        .ivar("_pearl", &Shell::pearl);
    ClassBuilder::withStorage<BigShell>(rt, "BigShell", "Shell");
    // Counted derives from Object and has no Shell inside, so the offsets inherited from the class
    // Shell would point at members that are not there. The definition itself goes through, and the
    // error comes from make at the end of the test.
    ClassBuilder::withStorage<Counted>(rt, "FakeShell", "Shell");
    ClassBuilder(rt, "PlainShell", "Shell");

    Id cat = make("Cat");
    Id pearl = make("Cat");
    for (const char* name : {"Shell", "BigShell", "PlainShell"}) {
        SCOPED_TRACE(name);
        Id shell = make(name);
        // The cast is valid for all three names: Shell and PlainShell have Shell as storage, and
        // BigShell's storage derives from it. FakeShell must stay out of this loop.
        auto& s = *static_cast<Shell*>(shell.get());
        s.size = 42;
        // The raw pointer holds no reference. The local cat outlives every shell made in the loop,
        // so it stays valid for the reads below.
        s.owner = cat;
        s.pearl = pearl;
        const Ivar* size = class_getInstanceVariable(object_getClass(shell), "_size");
        ASSERT_NE(size, nullptr);
        EXPECT_TRUE(size->inObject);
        EXPECT_EQ(size->type, IvarType::Integer);
        // This reads the variable the way code with only an address and an offset would: the
        // offset is added in bytes to the object's address and the result is read as a long,
        // giving the 42 set through the member.
        EXPECT_EQ(*reinterpret_cast<const long*>(reinterpret_cast<const char*>(shell.get()) + ivar_getOffset(size)), 42);
        const Ivar* owner = class_getInstanceVariable(object_getClass(shell), "_owner");
        EXPECT_EQ(*reinterpret_cast<id const*>(reinterpret_cast<const char*>(shell.get()) + ivar_getOffset(owner)),
                  cat.get());
        EXPECT_EQ(ivarInteger(shell, "_size"), 42);
        EXPECT_EQ(ivarObject(shell, "_owner"), cat.get());
        EXPECT_EQ(ivarObject(shell, "_pearl"), pearl.get());
        EXPECT_FALSE(setIvarObject(shell, "_pearl", cat)) << "the class keeps its storage itself";
        EXPECT_EQ(s.pearl.get(), pearl.get());
        EXPECT_FALSE(ivarInteger(shell, "_owner").has_value()) << "an object is not an integer";
    }
    EXPECT_FALSE(ivarInteger(cat, "_size").has_value());
    EXPECT_FALSE(ivarInteger(nullptr, "_size").has_value());
    EXPECT_THROW(make("FakeShell"), ProgrammingError);
    EXPECT_THROW(ClassBuilder(rt, "Pearl", "NSObject").ivar("_size", IvarType::Integer), ProgrammingError)
        << "an integer lives only in the object";
}

TEST_F(RuntimeTest, MethodImplementationsAreWhatASendReaches) {
    Class dog = objc_getClass("Dog"), puppy = objc_getClass("Puppy"), animal = objc_getClass("Animal");
    const VoidFn dogSpeak = class_getMethodImplementation(dog, m::speak.sel());
    ASSERT_NE(dogSpeak, nullptr);
    EXPECT_EQ(class_getMethodImplementation(puppy, m::speak.sel()), dogSpeak) << "inherited";
    EXPECT_NE(class_getMethodImplementation(animal, m::speak.sel()), dogSpeak);
    MSHookMessageEx(dog, m::speak, dogReplacement, savedDog);
    // Puppy has no speak of its own, so it must see Dog's replacement at once. An answer
    // remembered from the lookup before the hook would still be dogSpeak and fail here.
    EXPECT_EQ(class_getMethodImplementation(puppy, m::speak.sel()), reinterpret_cast<VoidFn>(&dogReplacement));
    EXPECT_EQ(class_getMethodImplementation(dog, m::created.sel()), nullptr) << "a class method is the metaclass's";
    EXPECT_NE(class_getMethodImplementation(object_getClass(dog), m::created.sel()), nullptr);
    EXPECT_EQ(class_getMethodImplementation(nullptr, m::speak.sel()), nullptr);
    EXPECT_EQ(class_getSuperclass(puppy), dog);
    EXPECT_EQ(class_getSuperclass(nullptr), nullptr);
    EXPECT_TRUE(class_isMetaClass(object_getClass(dog)));
    EXPECT_FALSE(class_isMetaClass(dog));
}

TEST_F(RuntimeTest, InvokeSendsWithArgumentsKnownOnlyAtRunTime) {
    Id puppy = make("Puppy");
    // Each std::any has to hold exactly the type that the method takes, here a double and an int,
    // and the result comes back as the method's own type: 1.5 * 4 = 6.0.
    std::any scaled = invoke(puppy, m::scale.sel(), {std::any(1.5), std::any(4)});
    EXPECT_EQ(std::any_cast<double>(scaled), 6.0);
    // Dispatch is the ordinary one: replacements take part.
    MSHookMessageEx(objc_getClass("Dog"), m::speak, dogReplacement, savedDog);
    EXPECT_EQ(std::any_cast<int>(invoke(puppy, m::speak.sel(), {})), 102);
    EXPECT_EQ(std::any_cast<int>(invoke(objc_getClass("Dog"), m::created.sel(), {})), 7);
    // A typed send to nil can give a zero of its result type, but this call has no result type to
    // go by, so the answer is an empty any.
    EXPECT_FALSE(invoke(nullptr, m::speak.sel(), {}).has_value());

    // The signature lists only the arguments after the receiver and the selector, so scale has
    // two, and index 1 is the int.
    const Signature& sig = *objc_getClass("Dog")->findMethod(m::scale.sel())->sig;
    EXPECT_EQ(sig.result, typeid(double));
    ASSERT_EQ(sig.arguments.size(), 2u);
    EXPECT_EQ(*sig.arguments[1], typeid(int));
}

TEST_F(RuntimeTest, SendsAreCountedPerMethodOnlyWhileCountingIsOn) {
    Id puppy = make("Puppy");
    // The pointer is kept across the hook further down and still reads the right count, because
    // the replacement goes into the same Method record and sets its count back to 0.
    const Method* dogSpeak = objc_getClass("Dog")->ownMethod(m::speak.sel());
    m::speak(puppy);
    EXPECT_EQ(dogSpeak->sends, 0u) << "off by default";
    setCountingSends(true);
    m::speak(puppy);
    invoke(puppy, m::speak.sel(), {});
    m::legs(puppy);
    // The first send came before counting was on, so two remain: the typed one and the one through
    // invoke. Both land on Dog's method although the receiver is a Puppy.
    EXPECT_EQ(dogSpeak->sends, 2u);
    EXPECT_EQ(objc_getClass("Animal")->ownMethod(m::legs.sel())->sends, 1u) << "counted where dispatch found it";
    EXPECT_EQ(objc_getClass("Animal")->ownMethod(m::speak.sel())->sends, 0u);
    MSHookMessageEx(objc_getClass("Dog"), m::speak, dogReplacement, savedDog);
    EXPECT_EQ(dogSpeak->sends, 0u) << "a replacement starts its own count";
    m::speak(puppy);
    EXPECT_EQ(dogSpeak->sends, 1u) << "the saved call is not a send";
    setCountingSends(false);
}

// The log keeps what the watched objects were sent, in one order, from when
// each is watched; a replacement's call of the saved implementation is not a
// send, and counting goes on unchanged underneath.
TEST_F(RuntimeTest, ASendLogKeepsTheMessagesOfWatchedObjectsInOrder) {
    Id puppy = make("Puppy"), other = make("Puppy");
    MSHookMessageEx(objc_getClass("Dog"), m::speak, dogReplacement, savedDog);
    // Sent before the log opens, so it must not appear among the received messages.
    m::legs(puppy);
    {
        SendLog log;
        EXPECT_THROW(SendLog second, ProgrammingError) << "one log at a time in a thread";
        EXPECT_FALSE(countingSends()) << "a log alone does not count";
        log.watch(puppy);
        m::speak(puppy);  // the replacement calls the saved implementation
        // other is not watched yet, so this send leaves no entry. The log should hold speak and
        // legs for puppy, then the one legs sent to other after it was watched.
        m::legs(other);
        invoke(puppy, m::legs.sel(), {});
        log.watch(other);
        m::legs(other);
        std::vector<std::pair<id, std::string>> got;
        for (const SendLog::Received& r : log.received()) got.emplace_back(r.receiver, sel_getName(r.sel));
        const std::vector<std::pair<id, std::string>> expected = {
            {puppy.get(), "speak"}, {puppy.get(), "legs"}, {other.get(), "legs"}};
        EXPECT_EQ(got, expected);
    }
    SendLog again;  // closed: a new one may open
    m::legs(puppy);
    EXPECT_TRUE(again.received().empty()) << "nothing is watched in the new log";
}

TEST_F(RuntimeTest, InvokeRefusesWrongArgumentsNamingThem) {
    Id puppy = make("Puppy");
    // Gives the error text of a scale send with these arguments, or "no error" when the send goes
    // through, so an argument list that is wrongly accepted shows up as a text mismatch.
    auto message = [&](std::vector<std::any> args) {
        try {
            invoke(puppy, m::scale.sel(), std::move(args));
        } catch (const ProgrammingError& e) {
            return std::string(e.what());
        }
        return std::string("no error");
    };
    EXPECT_EQ(message({std::any(1.5)}), "-[Puppy scale:by:] takes 2 argument(s), given 1");
    // The long 4 would fit in an int, but values are not converted: the held type must match
    // exactly. Arguments are numbered from 1 in the text.
    EXPECT_EQ(message({std::any(1.5), std::any(4L)}), "-[Puppy scale:by:]: argument 2 must be int, given long");
    EXPECT_THROW(invoke(puppy, sel_registerName("bark"), {}), ProgrammingError);
}

// A class named in code but not defined yet is found at the first use after
// it is defined, whatever was defined in between; method changes are counted.
TEST_F(RuntimeTest, CachedClassFindsAClassDefinedLaterAndMethodChangesAreCounted) {
    static const CachedClass wolf{"Wolf"};
    Runtime& rt = currentRuntime();
    // Asking while Wolf is absent, twice and again after Fox is defined, gives the cache several
    // chances to hold on to "not found". The same object must still answer the class once Wolf
    // exists.
    EXPECT_EQ(wolf.get(), nullptr);
    EXPECT_EQ(wolf.get(), nullptr) << "asked again while absent";
    ClassBuilder(rt, "Fox", "Animal");
    EXPECT_EQ(wolf.get(), nullptr) << "another class defined";
    Class defined = ClassBuilder(rt, "Wolf", "Dog").cls();
    EXPECT_EQ(wolf.get(), defined);
    EXPECT_EQ(m::speak(make("Wolf")), 2);

    const std::uint64_t before = rt.methodChanges();
    // The counter is only required to grow, not to grow by one, so callers may compare it for
    // change but not count hooks with it.
    MSHookMessageEx(objc_getClass("Dog"), m::speak, dogReplacement, savedDog);
    EXPECT_GT(rt.methodChanges(), before) << "a replacement";
    const std::uint64_t hooked = rt.methodChanges();
    class_addMethod(objc_getClass("Cat"), m::friendObject, [](id, SEL) { return Id(); }, "@@:");
    EXPECT_GT(rt.methodChanges(), hooked) << "an added method";
    EXPECT_EQ(m::speak(make("Wolf")), 102);
}

// Storage types for the casts: Base at offset zero in Left and Right, at an
// offset past another polymorphic base in Shifted; Other is not a Base.
struct Base : Object {
    int value = 0;
};
struct Left : Base {};
struct Right : Base {};
struct Other : Object {};
struct Padding {
    virtual ~Padding() = default;
    double pad[3] = {0, 0, 0};
};
struct Shifted : Padding, Base {};
Object* makeLeft() { return new Left; }
Object* makeRight() { return new Right; }
Object* makeOther() { return new Other; }
// Converting to Object* moves the pointer past Padding, so the runtime holds the address of the
// Object inside and not that of the whole Shifted.
Object* makeShifted() { return new Shifted; }

TEST_F(RuntimeTest, StorageCastsStayRightWhenManyTypesInterleave) {
    Runtime& rt = currentRuntime();
    rt.defineClass("BaseThing", objc_getClass("NSObject"), [] { return static_cast<Object*>(new Base); });
    rt.defineClass("LeftThing", objc_getClass("BaseThing"), makeLeft);
    rt.defineClass("RightThing", objc_getClass("BaseThing"), makeRight);
    rt.defineClass("OtherThing", objc_getClass("NSObject"), makeOther);
    rt.defineClass("ShiftedThing", objc_getClass("BaseThing"), makeShifted);
    // Animal's storage is Counted, so like OtherThing it is an Object without a Base. The order
    // matters to the last line of the test, where index 3 must be an OtherThing.
    const char* names[] = {"BaseThing", "LeftThing", "RightThing", "OtherThing", "ShiftedThing", "Animal"};
    std::vector<Id> objects;
    for (int round = 0; round < 3; ++round)
        for (const char* n : names) objects.push_back(make(n));
    // More kinds than the casts kept at once, met in turn and then in reverse.
    for (int pass = 0; pass < 2; ++pass) {
        for (std::size_t k = 0; k < objects.size(); ++k) {
            // The 18 objects are met as 0 to 17 in the first pass and 17 to 0 in the second, so
            // neighbouring casts keep changing type, and a cast result remembered for the wrong
            // type would give a wrong pointer.
            id obj = objects[pass ? objects.size() - 1 - k : k].get();
            const std::string kind = obj->isa()->name();
            Base* b = asOrNull<Base>(obj);
            const bool isBase = kind != "OtherThing" && kind != "Animal";
            ASSERT_EQ(b != nullptr, isBase) << kind;
            if (!isBase) continue;
            EXPECT_EQ(b, dynamic_cast<Base*>(obj)) << kind << ": the Base inside, at its offset";
            // The value is written through one cast and read back through the other, so both must
            // reach the same Base. k differs for each object within a pass, so a stale value would
            // not match.
            b->value = static_cast<int>(k);
            EXPECT_EQ(as<Base>(obj).value, static_cast<int>(k)) << kind;
        }
    }
    EXPECT_THROW(as<Base>(objects[3].get()), ProgrammingError);
}

TEST_F(RuntimeTest, ObjectsAreFreedWhenTheLastReferenceGoes) {
    int before = g_live;
    {
        // b is destroyed first, but a's _friend still refers to the Dog. It goes only when a does,
        // and the count then falls by both.
        Id a = make("Animal");
        Id b = make("Dog");
        setIvarObject(a, "_friend", b);
        EXPECT_EQ(g_live, before + 2);
    }
    EXPECT_EQ(g_live, before);
    // The returned reference is dropped at the end of each statement, so each Cat must be gone
    // before the next is made.
    for (int i = 0; i < 100000; ++i) make("Cat");
    EXPECT_EQ(g_live, before) << "temporaries made in a loop do not accumulate";
}

}  // namespace
