// The view rules' fast path. The rules ask a view its tag, class, superview
// and background colour, and whether it is a kind of a class, far more often
// than anything else: the background getter on every read of a background,
// the label rules up to six ancestors deep in SpringBoard. Where a view's class
// answers such a message with the platform's own implementation (compared by
// implementation, as class_getMethodImplementation gives it), and that
// implementation only reads one of UIView's instance variables, the variable
// is read in place of the send, at the offset the runtime gives for its name.
// What each class answers with is learnt on first use and kept while no method
// of the process is added or replaced; while sends are counted nothing is
// known and every question is asked by a send, in the rules' order.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/host/process.h"
#include "platform/runtime/nsobject.h"
#include "platform/runtime/runtime.h"
#include "platform/uikit/views/messages.h"
#include "tweak/core/hooks.h"
#include "tweak/core/state.h"

namespace tintara {

// The background getter of the view rules (view_rules.h), whose saved
// implementation the fast path may read in place of calling.
extern Replacement<rt::Id()> UIView_backgroundColor;

// Notes the platform's implementations of UIView's tag, superview and
// backgroundColor and NSObject's class and isKindOfClass:, before the tweak
// replaces anything.
void notePlatformGetters(State& st);

// A class the view rules test views against, looked up by name in each
// process: whether a view's class is exactly it, or a kind of it. The class
// facts keep both answers for every test (one bit each, at most eight tests).
class ClassTest {
public:
    explicit ClassTest(const char* name);
    rt::Class get(State& st) const { return ref_.get(st); }
    std::uint8_t bit() const { return bit_; }

private:
    ClassRef ref_;
    std::uint8_t bit_;
};

// Declares a replacement of backgroundColor that in SpringBoard answers
// exactly what its saved implementation answers and sends nothing: a class
// whose getter leads through such replacements to UIView's own has its views'
// colours read in place by the ancestry filter. Called beside such a replacement.
bool passesBackgroundThroughInSpringBoard(const Replacement<rt::Id()>& r);

using ViewClassFacts = State::ViewClassFacts;

// What sends to an instance of cls would reach, learnt from the class's
// implementations; nothing is known of a metaclass, of a class of another
// process, or while sends are counted.
const ViewClassFacts& learnViewClass(State& st, rt::Class cls);

// A view as the view rules ask it: each question answers what its message
// sent to the view would answer, read in place where the class's facts allow.
// After a send the facts are looked up again (the send may have run code that
// changed methods), and the view is kept alive while a send runs.
class AskedView {
public:
    AskedView(State& st, rt::id view) : st_(st), v_(view) {
        snapshot();
        f_ = facts();
    }
    AskedView(const AskedView&) = delete;
    AskedView& operator=(const AskedView&) = delete;

    rt::id get() const { return v_; }

    [[gnu::always_inline]] long tag() {
        if (f_->tagAt != ViewClassFacts::kSent) return read<long>(f_->tagAt);
        hold();
        const long t = msg::tag(v_);
        sent();
        return t;
    }

    // Whether [view class] is the test's class; a class the process lacks is
    // no view's, and then nothing is sent.
    [[gnu::always_inline]] bool classIs(const ClassTest& t) {
        if (f_->ownClass) return f_->exactly & t.bit();
        rt::Class want = t.get(st_);
        if (!want) return false;
        hold();
        const bool is = msg::class_(v_) == want;
        sent();
        return is;
    }

    [[gnu::always_inline]] bool isKindOfClass(const ClassTest& t) {
        if (f_->ownKindOf) return f_->kindOf & t.bit();
        rt::Class cls = t.get(st_);
        hold();
        const bool is = msg::isKindOfClass(v_, cls);
        sent();
        return is;
    }

    // Whether [view backgroundColor] is that very object.
    [[gnu::always_inline]] bool backgroundColorIs(rt::id colour) {
        if (f_->heldBackgroundAt != ViewClassFacts::kSent && st_.isSpringBoard)
            return read<rt::id>(f_->heldBackgroundAt) == colour;
        hold();
        const bool is = msg::backgroundColor(v_).get() == colour;
        sent();
        return is;
    }

    // What the background rule's saved implementation answers for the view.
    [[gnu::always_inline]] rt::Id savedBackgroundColor(rt::SEL cmd) {
        if (f_->savedBackgroundAt != ViewClassFacts::kSent) return rt::Id(read<rt::id>(f_->savedBackgroundAt));
        rt::Id c = UIView_backgroundColor.saved(v_, cmd);
        sent();
        return c;
    }

    // The view becomes its superview (nil's is nil). A superview read in
    // place is not retained: nothing runs before the next question, and a
    // view's superview pointer is cleared when its superview goes away.
    [[gnu::always_inline]] void moveToSuperview() {
        if (f_->superviewAt != ViewClassFacts::kSent) {
            v_ = read<rt::id>(f_->superviewAt);
        } else if (v_) {
            hold();
            rt::Id up = msg::superview(v_);
            held_ = std::move(up);
            v_ = held_.get();
            snapshot();
        }
        f_ = facts();
    }

private:
    template <class T>
    [[gnu::always_inline]] T read(std::int16_t offset) const {
        return *reinterpret_cast<const T*>(reinterpret_cast<const char*>(v_) + offset);
    }
    // Keeps the view alive while a send to it runs code.
    [[gnu::always_inline]] void hold() {
        if (held_.get() != v_) held_ = v_;
    }
    [[gnu::always_inline]] void snapshot() {
        changes_ = st_.process->runtime().methodChanges();
        counting_ = rt::countingSends();
        last_ = nullptr;
    }
    [[gnu::always_inline]] void sent() {
        snapshot();
        f_ = facts();
    }
    [[gnu::always_inline]] const ViewClassFacts* facts() {
        static const ViewClassFacts kNothingKnown{};
        if (!v_) return &kNothingKnown;
        rt::Class cls = rt::object_getClass(v_);
        if (cls == last_) return lastFacts_;
        const std::size_t i = cls->index();
        if (i < st_.viewClassFacts.size()) [[likely]] {
            const ViewClassFacts& e = st_.viewClassFacts[i];
            if (e.cls == cls && e.methodChanges == changes_ && !counting_) [[likely]] {
                last_ = cls;
                lastFacts_ = &e;
                return &e;
            }
        }
        const ViewClassFacts* learnt = &learnViewClass(st_, cls);
        snapshot();  // learning looks classes up, which may set one up
        return learnt;
    }

    State& st_;
    rt::id v_;
    rt::Id held_;
    const ViewClassFacts* f_ = nullptr;
    std::uint64_t changes_ = 0;
    bool counting_ = false;
    rt::Class last_ = nullptr;  // the class last looked up, with its facts (a walk meets it level after level)
    const ViewClassFacts* lastFacts_ = nullptr;
};

// The keep test's answer for c, remembered for the colours a process asks
// about over and over; test is the whole test, taken where nothing is
// remembered (see view_facts.cpp).
bool keepAndRemember(State& st, rt::id c, bool (*test)(const State&, rt::id));
inline std::size_t keepAnswerSlot(const State& st, rt::id c) {
    return (reinterpret_cast<std::uintptr_t>(c) >> 4) % st.keepAnswers.size();
}
[[gnu::always_inline]] inline bool rememberedKeep(State& st, rt::id c, bool (*test)(const State&, rt::id)) {
    if (c && rt::object_getClass(c) == st.colourClass && !rt::countingSends() &&
        platform::Process::currentOrNull() == st.process) {
        const State::KeepAnswer& e = st.keepAnswers[keepAnswerSlot(st, c)];
        if (e.colour.get() == c && e.primary.get() == st.palette.primary.get() &&
            e.secondary.get() == st.palette.secondary.get() && e.methodChanges == st.process->runtime().methodChanges())
            return e.keep;
    }
    return keepAndRemember(st, c, test);
}


// The exempt-tag rule (view_rules.h) for a view of the process whose state st
// is: the tag read where UIView's own getter would answer, asked otherwise.
[[gnu::always_inline]] inline bool hasExemptTag(State& st, rt::id view) {
    return AskedView(st, view).tag() == kExemptTag;
}

}  // namespace tintara
