/*
 * Turns JSON text into a Scene: parseScene checks the top level and the screen, then passes the
 * steps to readStep and the report entries to readReportEntry. They share one StepReader, which
 * gathers the names steps define, so the steps are read in order and before the root and the
 * report, which refer to those names. The Scene keeps the text because errors carry just a JSON
 * pointer, which Scene::where turns into a line and column by going over the text again. Loading
 * by path, by built-in name or by app ends in parseScene.
 */
#include "tools/engine/scene.h"

#include <algorithm>
#include <set>
#include <utility>
#include <variant>

#include "platform/foundation/files.h"
#include "tools/device/settings_file.h"
#include "tools/engine/step_reader.h"

namespace scene {

using nlohmann::json;

namespace {

constexpr long long kMaxScreenPixels = 1LL << 24;  // 16 MP: a 320 x 568 screen at scale 4 is 2.9 MP

// --- positions -------------------------------------------------------------------
// nlohmann/json keeps no positions, so they are found again, only when a message
// needs one, by a SAX pass over the text through an input iterator that records
// how far the parser has read. At each SAX event the parser has just finished
// the value's first token, which puts the position on the value's own line.

class TrackingIterator {
public:
    using iterator_category = std::input_iterator_tag;
    using value_type = char;
    using difference_type = std::ptrdiff_t;
    using pointer = const char*;
    using reference = const char&;

    // Both pointers are borrowed. The parser works on its own copies of the iterator, so progress
    // is written through read, which the copies share and the caller can see.
    TrackingIterator(const char* p, const char** read) : p_(p), read_(read) {}
    reference operator*() const { return *p_; }
    TrackingIterator& operator++() {
        ++p_;
        *read_ = p_;
        return *this;
    }
    TrackingIterator operator++(int) {
        TrackingIterator before = *this;
        ++*this;
        return before;
    }
    // Only the place in the text counts, so the end iterator compares equal once the text is used
    // up.
    bool operator==(const TrackingIterator& o) const { return p_ == o.p_; }
    bool operator!=(const TrackingIterator& o) const { return p_ != o.p_; }

private:
    const char* p_;
    const char** read_;
};

// The reference tokens of a JSON pointer string, unescaped ("~1" is "/", "~0" is "~").
std::vector<std::string> pointerTokens(const std::string& pointer) {
    // "/steps/0/a~1b" gives "steps", "0" and "a/b". An empty pointer gives no tokens and means the
    // whole document.
    std::vector<std::string> tokens;
    for (std::size_t at = 0; at < pointer.size();) {
        const std::size_t next = pointer.find('/', at + 1);
        const std::string raw = pointer.substr(at + 1, next == std::string::npos ? std::string::npos : next - at - 1);
        std::string token;
        for (std::size_t k = 0; k < raw.size(); ++k) {
            // Unescaping in a single pass matters: "~01" becomes "~1", where replacing "~0" first
            // and "~1" afterwards would give "/".
            if (raw[k] == '~' && k + 1 < raw.size() && (raw[k + 1] == '0' || raw[k + 1] == '1')) {
                token += raw[k + 1] == '0' ? '~' : '/';
                ++k;
            } else {
                token += raw[k];
            }
        }
        tokens.push_back(std::move(token));
        // Moves to the next slash, not past it, because each round begins by skipping one.
        at = next == std::string::npos ? pointer.size() : next;
    }
    return tokens;
}

// Finds the value at a JSON pointer. Each open container remembers whether the
// path down to it still follows the pointer, so each value costs constant work
// and the whole pass is linear in the text, however deep it nests.
class PositionFinder : public nlohmann::json_sax<json> {
public:
    PositionFinder(std::string_view text, const char** read, const std::string& target)
        : text_(text), read_(read), target_(pointerTokens(target)) {}

    // Offset in bytes, up to which the parser had read when it reported the value; empty when the
    // pointer leads nowhere.
    std::optional<std::size_t> found;
    // Where the parser stopped on an error (such as a number out of range).
    std::optional<std::size_t> errorAt;

    bool null() override { return value(); }
    bool boolean(bool) override { return value(); }
    bool number_integer(number_integer_t) override { return value(); }
    bool number_unsigned(number_unsigned_t) override { return value(); }
    bool number_float(number_float_t, const string_t&) override { return value(); }
    bool string(string_t&) override { return value(); }
    bool binary(binary_t&) override { return value(); }
    bool start_object(std::size_t) override {
        // The container is first treated as a value of its parent. That settles whether the path
        // matches so far, which open() then copies into the new level.
        bool more = value();
        open(false);
        return more;
    }
    bool key(string_t& k) override {
        Level& top = stack_.back();
        // Depth picks the token: a key of the outermost object is compared with token 0, one a
        // level down with token 1. The size test comes before the indexing, since the text may
        // nest deeper than the pointer is long.
        top.matches = top.parentMatches && stack_.size() <= target_.size() && target_[stack_.size() - 1] == k;
        return true;
    }
    bool end_object() override {
        stack_.pop_back();
        return true;
    }
    bool start_array(std::size_t) override {
        bool more = value();
        open(true);
        return more;
    }
    bool end_array() override {
        stack_.pop_back();
        return true;
    }
    bool parse_error(std::size_t position, const std::string& token, const nlohmann::detail::exception&) override {
        // The position given is taken as the end of the bad token, so its length is subtracted:
        // position 12 with a token of 5 characters gives 7. A token longer than the position falls
        // back to 0.
        errorAt = position >= token.size() ? position - token.size() : 0;  // where the bad token begins
        // Answering false ends the parse here instead of trying to go on.
        return false;
    }

private:
    struct Level {
        bool array;
        std::size_t count;   // elements of an array begun so far
        bool parentMatches;  // the path down to this container follows the pointer
        bool matches;        // ... and so does the key or index now being read
    };
    void open(bool array) {
        // The outermost container has no parent, so the path down to it follows the pointer by
        // definition.
        const bool parent = stack_.empty() ? true : stack_.back().matches;
        stack_.push_back({array, 0, parent, false});
    }
    // Records the position when the value just read is the one looked for.
    bool value() {
        // Arrays have no key events, so the index is matched here. The count is raised first: on
        // the third element it is 3 and the index compared is "2".
        if (!stack_.empty() && stack_.back().array) {
            Level& top = stack_.back();
            ++top.count;
            top.matches = top.parentMatches && stack_.size() <= target_.size() &&
                          target_[stack_.size() - 1] == std::to_string(top.count - 1);
        }
        // The depth must be equal as well: for "/a/b" the value of "a" matches its token, but at
        // depth 1 of 2 it is only on the way. An empty pointer is met by the document's first
        // value.
        const bool here = stack_.empty() ? target_.empty() : stack_.back().matches && stack_.size() == target_.size();
        if (here) {
            found = static_cast<std::size_t>(*read_ - text_.data());
            return false;  // stop: nothing more is needed
        }
        return true;
    }
    // A view, like read_ a borrowed one: the text must outlive the finder.
    std::string_view text_;
    const char** read_;
    std::vector<std::string> target_;
    std::vector<Level> stack_;
};

std::pair<std::size_t, std::size_t> lineAndColumn(std::string_view text, std::size_t offset) {
    // An offset past the end is taken as the end, which keeps the loop inside the text.
    offset = std::min(offset, text.size());
    std::size_t line = 1, column = 1;
    for (std::size_t i = 0; i < offset; ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return {line, column};
}

}  // namespace

// --- reading steps ---------------------------------------------------------------

void StepReader::fail(const Pos& at, const std::string& what) const { throw SceneError(s_.where(at) + ": " + what); }

// Answers a reference into obj, so it is valid only while obj is. A missing key is reported at the
// object that lacks it, as the key has no position of its own.
const json& StepReader::need(const json& obj, const Pos& at, const char* key) const {
    if (!obj.contains(key)) fail(at, std::string("missing \"") + key + "\"");
    return obj.at(key);
}

std::string StepReader::string(const json& obj, const Pos& at, const char* key) const {
    const json& v = need(obj, at, key);
    if (!v.is_string() || v.get_ref<const std::string&>().empty())
        fail(at / key, std::string("\"") + key + "\" must be a non-empty string");
    return v.get<std::string>();
}

// Reports the unknown key at its own place, so a misspelt optional key is refused instead of being
// silently ignored.
void StepReader::onlyKeys(const json& obj, const Pos& at, std::initializer_list<const char*> keys) const {
    for (const auto& [k, v] : obj.items()) {
        bool known = false;
        for (const char* key : keys) known = known || k == key;
        if (!known) fail(at / k, "unknown key \"" + k + "\"");
    }
}

ArgList StepReader::args(json& obj, const Pos& at) const {
    if (!obj.contains("args")) return {};
    if (!obj.at("args").is_array()) fail(at / "args", "\"args\" must be an array");
    ArgList out;
    // The values are moved out, which leaves nulls in obj: the arguments of a step or entry can be
    // taken only once, and checks on them must come before.
    for (json& a : obj.at("args")) out.push_back(std::move(a));
    return out;
}

// names_ holds just what has been read so far, so a step cannot refer to an object that a later
// step makes.
std::string StepReader::definedName(const json& obj, const Pos& at, const char* key) const {
    std::string n = string(obj, at, key);
    if (!names_.count(n)) fail(at / key, "no object named \"" + n + "\" has been made before this step");
    return n;
}

// Names are unique across the scene, so a reference means the same object wherever it stands. The
// name is recorded while the step is being parsed and counts for what is read after that.
std::string StepReader::define(const json& obj, const Pos& at, const char* key) {
    std::string n = string(obj, at, key);
    if (names_.count(n)) fail(at / key, "the name \"" + n + "\" is already taken by an earlier step");
    names_.insert(n);
    return n;
}

namespace {

// True for step types that declare kAction; these need their action compared as well as their key.
template <class T>
constexpr bool kIsAction = requires { T::kAction; };

// The step keys in the variant's order, each once, and for messages the same
// as "\"new\", \"send\", ... or \"ivar\"" and the platform actions as
// "insertCell, ..., tapAlert".
struct Kinds {
    std::vector<std::string> keys;
    std::string keyList, actionList;
};
template <std::size_t... I>
Kinds kindLists(std::index_sequence<I...>) {
    Kinds k;
    auto add = [&]<class T>() {
        // Several step types may share one key, as platform actions do. Listing it twice would
        // make readStep count one key as two.
        if (std::find(k.keys.begin(), k.keys.end(), T::kKey) == k.keys.end()) k.keys.push_back(T::kKey);
        if constexpr (kIsAction<T>) k.actionList += (k.actionList.empty() ? "" : ", ") + std::string(T::kAction);
    };
    (add.template operator()<std::variant_alternative_t<I, Step>>(), ...);
    // The separator goes before each key: none before the first, "or" before the last, a comma
    // otherwise. Three keys read as "a", "b" or "c".
    for (std::size_t i = 0; i < k.keys.size(); ++i)
        k.keyList += (i == 0 ? "" : i + 1 == k.keys.size() ? " or " : ", ") + ("\"" + k.keys[i] + "\"");
    return k;
}
const Kinds& kinds() {
    // Built on first use and kept, since readStep asks for it several times per step.
    static const Kinds k = kindLists(std::make_index_sequence<std::variant_size_v<Step>>());
    return k;
}

// The alternative whose key (and action) the step has, read by its parse.
template <std::size_t I = 0>
std::optional<Step> parseKind(StepReader& r, json& st, const Pos& at, const std::string& action) {
    // Past the last alternative the recursion ends with no step, which readStep reports.
    if constexpr (I == std::variant_size_v<Step>) {
        return std::nullopt;
    } else {
        using T = std::variant_alternative_t<I, Step>;
        bool mine = st.contains(T::kKey);
        if constexpr (kIsAction<T>) mine = mine && action == T::kAction;
        // The first alternative that fits does the parsing. Its parse gets st as mutable, so it
        // can move values out.
        if (mine) return Step(T::parse(r, st, at));
        return parseKind<I + 1>(r, st, at, action);
    }
}

}  // namespace

Step readStep(StepReader& r, json& st, const Pos& at) {
    if (!st.is_object()) r.fail(at, "a step must be an object");
    int count = 0;
    // contains() adds 0 or 1, so a step with both "new" and "send" counts 2 and is refused, as is
    // one with none, which counts 0.
    for (const std::string& key : kinds().keys) count += st.contains(key);
    if (count != 1) r.fail(at, "a step needs exactly one of " + kinds().keyList);
    const std::string action = st.contains("platform") ? r.string(st, at, "platform") : std::string();
    std::optional<Step> step = parseKind(r, st, at, action);
    // One known key is certain by now, so what can still fail to match is the action, and the
    // error points there.
    if (!step) r.fail(at / "platform", "unknown platform action \"" + action + "\" (known: " + kinds().actionList + ")");
    return std::move(*step);
}

// An entry takes one of three shapes, tried in this order: "platform", "sendsTo", or an object
// with "ivar" or "get". Each shape checks its own set of keys, so mixing them is refused as an
// unknown key.
ReportEntry readReportEntry(StepReader& r, json& e, const Pos& at) {
    if (!e.is_object()) r.fail(at, "a report entry must be an object");
    ReportEntry entry;
    // Without a name, the run files the value under the entry's own label.
    entry.name = r.optionalString(e, at, "name");
    if (e.contains("platform")) {
        std::string what = r.string(e, at, "platform");
        if (what == "alerts") {
            r.onlyKeys(e, at, {"name", "platform"});
            entry.what = AlertsEntry{at};
        } else if (what == "starts") {
            r.onlyKeys(e, at, {"name", "platform", "app"});
            entry.what = StartsEntry{at, r.string(e, at, "app")};
        } else {
            r.fail(at / "platform", "unknown platform report \"" + what + "\" (known: alerts, starts)");
        }
        return entry;
    }
    if (e.contains("sendsTo")) {
        r.onlyKeys(e, at, {"name", "sendsTo"});
        SendsToEntry sends;
        sends.at = at;
        json& names = e.at("sendsTo");
        if (names.is_array()) {
            // Set by the form and not by the number of names: a list of one still makes the report
            // put the object's name before each selector.
            sends.list = true;
            if (names.empty()) r.fail(at / "sendsTo", "\"sendsTo\" must name an object or a list of objects");
            for (std::size_t i = 0; i < names.size(); ++i) {
                if (!names[i].is_string() || names[i].get_ref<const std::string&>().empty())
                    r.fail(at / "sendsTo" / i, "\"sendsTo\" must name an object or a list of objects");
                const std::string& n = names[i].get_ref<const std::string&>();
                // Same check as definedName, written out because the name is an array element and
                // not the value of a key.
                if (!r.defined(n))
                    r.fail(at / "sendsTo" / i, "no object named \"" + n + "\" has been made before this step");
                sends.objects.push_back(n);
            }
        } else {
            sends.objects.push_back(r.definedName(e, at, "sendsTo"));
        }
        entry.what = std::move(sends);
        return entry;
    }
    r.onlyKeys(e, at, {"name", "object", "ivar", "get", "args", "allAttributes"});
    std::string object = r.definedName(e, at, "object");
    std::optional<std::string> ivar, get;
    // With "ivar" a "get" is optional and is sent to the object the variable holds; without "ivar"
    // it is required and is sent to the named object itself.
    if (e.contains("ivar")) {
        ivar = r.string(e, at, "ivar");
        get = r.optionalString(e, at, "get");
    } else {
        get = r.string(e, at, "get");
    }
    // Arguments beside a lone "ivar" would go unused, so they are refused.
    if (e.contains("args") && !e.contains("get")) r.fail(at / "args", "\"args\" go with \"get\"");
    ArgList args = r.args(e, at);
    bool allAttributes = false;
    if (e.contains("allAttributes")) {
        if (!e.at("allAttributes").is_boolean()) r.fail(at / "allAttributes", "\"allAttributes\" must be true or false");
        allAttributes = e.at("allAttributes").get<bool>();
    }
    if (ivar)
        entry.what = IvarEntry{at, object, *ivar, get, std::move(args), allAttributes};
    else
        entry.what = GetEntry{at, object, *get, std::move(args), allAttributes};
    return entry;
}

// The text is parsed again on each call, which is acceptable because only errors need a position.
std::string Scene::where(const json::json_pointer& at) const {
    const char* read = source.data();
    PositionFinder finder(source, &read, at.to_string());
    TrackingIterator first(source.data(), &read), last(source.data() + source.size(), &read);
    // The result is ignored on purpose: the finder stops the parse when it succeeds, so false does
    // not mean failure. What counts is whether found is set.
    json::sax_parse(first, last, &finder);
    // A pointer to something the text does not hold still gives a usable message, with the file
    // name alone.
    if (!finder.found) return file;
    auto [line, column] = lineAndColumn(source, *finder.found);
    return file + ":" + std::to_string(line) + ":" + std::to_string(column);
}

Scene parseScene(std::string_view text, std::string file, std::filesystem::path dir) {
    Scene s;
    s.file = std::move(file);
    s.dir = std::move(dir);
    // Must be filled before anything can fail below, because where() reads it to find the line.
    s.source = std::string(text);
    json j;
    try {
        j = json::parse(s.source);
    } catch (const json::parse_error& e) {
        // The parser counts bytes from 1 and uses 0 for no position, so byte 5 becomes offset 4
        // and 0 stays 0.
        auto [line, column] = lineAndColumn(s.source, e.byte == 0 ? 0 : e.byte - 1);
        std::string what = e.what();
        // nlohmann's message starts with "[json.exception.parse_error.101] parse error at ...: "
        if (auto colon = what.find(": "); colon != std::string::npos) what = what.substr(colon + 2);
        throw SceneError(s.file + ":" + std::to_string(line) + ":" + std::to_string(column) +
                         ": malformed JSON: " + what);
    } catch (const json::exception& e) {
        // A number beyond the range of a double (1e400) is refused by the
        // parser with no position; a second pass finds where it stopped.
        const char* read = s.source.data();
        // The target is a key not expected in a scene, so the pass runs on to the error instead of
        // stopping at a match.
        PositionFinder finder(s.source, &read, "/\x01");
        TrackingIterator first(s.source.data(), &read), last(s.source.data() + s.source.size(), &read);
        json::sax_parse(first, last, &finder);
        std::string what = e.what();
        if (auto bracket = what.find("] "); bracket != std::string::npos) what = what.substr(bracket + 2);
        auto [line, column] = lineAndColumn(s.source, finder.errorAt.value_or(0));
        throw SceneError(s.file + ":" + std::to_string(line) + ":" + std::to_string(column) +
                         ": malformed JSON: " + what);
    }

    using P = json::json_pointer;
    // One reader serves the whole scene, because the names and the settings flag it gathers must
    // carry over from step to step and into the report.
    StepReader check(s);
    if (!j.is_object()) check.fail(P(), "a scene must be a JSON object");
    check.onlyKeys(j, P(), {"title", "about", "app", "screen", "root", "steps", "report"});
    // Without a title the file's stem is used: "scenes/tweet.json" is named "tweet".
    s.name = j.contains("title") ? check.string(j, P(), "title") : std::filesystem::path(s.file).stem().string();
    if (j.contains("about") && !j.at("about").is_string()) check.fail(P("/about"), "\"about\" must be a string");

    // The key is required even for a scene without an app, which has to say null.
    const json& app = check.need(j, P(), "app");
    if (app.is_null()) {
        s.app = std::nullopt;
    } else if (app.is_string() && !app.get_ref<const std::string&>().empty()) {
        // A NUL would cut the identifier short where C strings carry it.
        const std::string& id = app.get_ref<const std::string&>();
        if (std::any_of(id.begin(), id.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20; }))
            check.fail(P("/app"), "\"app\" must be a bundle identifier, without control characters");
        s.app = id;
    } else {
        check.fail(P("/app"), "\"app\" must be a bundle identifier or null");
    }
    // Keeps what the file asked for, since builtinSceneForApp may put another app in its place.
    s.fileApp = s.app;

    if (j.contains("screen")) {
        const json& sc = j.at("screen");
        if (!sc.is_object()) check.fail(P("/screen"), "\"screen\" must be an object");
        check.onlyKeys(sc, P("/screen"), {"width", "height", "scale", "statusBar"});
        // Both bounds are allowed values, and an absent key leaves the default untouched. The
        // casts to int are for the message alone, where std::to_string would print a double as
        // 1.000000.
        auto number = [&](const char* key, double& out, double low, double high) {
            if (!sc.contains(key)) return;
            const json& v = sc.at(key);
            if (!v.is_number() || v.get<double>() < low || v.get<double>() > high)
                check.fail(P("/screen") / key, std::string("\"") + key + "\" must be a number from " +
                                                   std::to_string(static_cast<int>(low)) + " to " +
                                                   std::to_string(static_cast<int>(high)));
            out = v.get<double>();
        };
        number("width", s.screen.width, 1, 4096);
        number("height", s.screen.height, 1, 4096);
        // Within these bounds 4096 x 4096 at scale 4 would be 268 million pixels. At scale 1 it is
        // exactly the limit and passes; at scale 2 it is refused.
        number("scale", s.screen.scale, 1, 4);
        // Width, height and scale are each bounded; their product is too, so that
        // a scene cannot ask for a picture of gigabytes.
        if (s.screen.width * s.screen.height * s.screen.scale * s.screen.scale > static_cast<double>(kMaxScreenPixels))
            check.fail(P("/screen"), "the screen is too large: at most " + std::to_string(kMaxScreenPixels) +
                                         " pixels (width x height x scale x scale)");
        if (sc.contains("statusBar")) {
            if (!sc.at("statusBar").is_boolean())
                check.fail(P("/screen/statusBar"), "\"statusBar\" must be true or false");
            s.screen.statusBar = sc.at("statusBar").get<bool>();
        }
    }

    // Called for its error alone. It answers a const reference, while reading the steps moves
    // their arguments out and needs the mutable one below.
    check.need(j, P(), "steps");
    json& steps = j.at("steps");
    if (!steps.is_array()) check.fail(P("/steps"), "\"steps\" must be an array");
    for (std::size_t i = 0; i < steps.size(); ++i) s.steps.push_back(readStep(check, steps[i], P("/steps") / i));

    // Checked after the steps, when the names they make are known.
    s.root = check.string(j, P(), "root");
    if (!check.defined(s.root)) check.fail(P("/root"), "no step makes the root object \"" + s.root + "\"");

    if (j.contains("report")) {
        json& report = j.at("report");
        if (!report.is_array()) check.fail(P("/report"), "\"report\" must be an array");
        for (std::size_t i = 0; i < report.size(); ++i)
            s.report.push_back(readReportEntry(check, report[i], P("/report") / i));
    }
    // The reader gathers this while the scene is being read, so it is copied at the end.
    s.changesSettings = check.changesSettings;
    return s;
}

Scene loadScene(const std::filesystem::path& path) {
    // Bounded, and a regular file only: a FIFO or an endless device named as
    // the scene is refused at once.
    ns::ReadError why = ns::ReadError::None;
    std::optional<std::string> text = ns::readFileHost(path, kMaxSceneFileBytes, &why);
    if (!text)
        throw SceneError(path.string() + ": cannot read the scene file: it " +
                         ns::describeReadError(why, kMaxSceneFileBytes));
    // The scene's own folder goes along as dir, apart from the file name used in messages.
    return parseScene(*text, path.string(), path.parent_path());
}

Scene builtinScene(const std::string& name) {
    auto it = builtinScenes().find(name);
    if (it == builtinScenes().end()) throw SceneError("no built-in scene named \"" + name + "\"");
    // There is no folder to go with a built-in scene, so dir is empty, and the angle brackets mark
    // its name in messages as not being a file.
    return parseScene(it->second, "<" + name + ">", {});
}

Scene sceneNamed(const std::string& nameOrPath) {
    // With an error code, exists() answers false on a failure instead of throwing.
    std::error_code ec;
    const std::filesystem::path path(nameOrPath);
    // An existing file wins over a built-in scene of the same name. A slash or a .json ending also
    // means a path, so a mistyped "tweet.json" is reported as an unreadable file and not as an
    // unknown name.
    if (std::filesystem::exists(path, ec) || nameOrPath.find('/') != std::string::npos ||
        path.extension() == ".json")
        return loadScene(path);
    if (!builtinScenes().count(nameOrPath)) {
        std::string known;
        for (const auto& [name, text] : builtinScenes()) known += (known.empty() ? "" : ", ") + name;
        throw SceneError("no scene file or built-in scene named \"" + nameOrPath + "\" (built-in: " + known + ")");
    }
    return builtinScene(nameOrPath);
}

std::map<std::string, std::string> builtinSceneNamesByApp() {
    std::map<std::string, std::string> sceneOf;
    for (const auto& [name, text] : builtinScenes()) {
        // Parses each built-in scene in full, so a malformed one throws from here.
        Scene sc = builtinScene(name);
        // The first scene listed for an app is kept; later ones for the same app do not replace
        // it.
        if (sc.app && !sceneOf.count(*sc.app)) sceneOf[*sc.app] = name;
    }
    return sceneOf;
}

Scene builtinSceneForApp(const std::optional<std::string>& bundleIdentifier) {
    for (const auto& [name, text] : builtinScenes()) {
        if (name == "generic" || name.starts_with("generic-")) continue;
        // Read without exceptions: malformed text gives a value that is not an object and is
        // passed over. Only the scene that matches is then parsed in full.
        json j = json::parse(text, nullptr, false);
        if (j.is_object() && j.contains("app") && j.at("app").is_string() && bundleIdentifier &&
            j.at("app").get<std::string>() == *bundleIdentifier)
            return builtinScene(name);
    }
    // With no scene of its own, or no identifier at all, the app gets the generic scene under its
    // identifier. fileApp still holds what that scene's text said.
    Scene s = builtinScene("generic");
    s.app = bundleIdentifier;
    return s;
}

}  // namespace scene
