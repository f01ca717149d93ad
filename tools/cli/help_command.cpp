// tintara help [COMMAND...]: the same help as `tintara COMMAND --help`.
// The manual page tintara(1) and the shell completions are written from the
// same command definitions (`help --man`, `help --completion bash|zsh`, both
// hidden: the build runs them), so the text lives once, beside each command.
#include <algorithm>
#include <iostream>
#include <memory>
#include <sstream>

#include "tools/cli/commands.h"
#include "tools/cli/help_text.h"
#include "tools/device/setting_keys.h"
#include "tools/engine/scene.h"

#ifndef TINTARA_VERSION
// Used when the build defines no version; it ends up in the header line of the manual page.
#define TINTARA_VERSION "unknown"
#endif

namespace tools {
namespace {

// ---- the commands as the help shows them --------------------------------

// What a value of an option or positional is, for completion.
enum class ValueKind { None, App, Scene, Folder, File, SettingKey, Command, Choices };

// A flat copy of one CLI11 option, filled by describe. The manual and the completion writers work
// from it and do not ask CLI11 about options again.
struct OptionInfo {
    std::vector<std::string> names;  // "-o", "--output"; a positional: its name
    std::string shown;               // "-o,--output TEXT" as the help prints it
    std::string description;
    bool positional = false;
    // Decides whether the completion scripts treat the next word as this option's value or as a
    // word of its own.
    bool takesValue = false;
    bool many = false;  // a positional taking several words
    bool required = false;
    ValueKind kind = ValueKind::None;
    std::vector<std::string> choices;
};

// The pointers lead into the CLI11 tree, so a CommandInfo must not outlive the app it was made
// from.
struct CommandInfo {
    const CLI::App* app = nullptr;
    std::vector<std::string> path;  // {"presets", "save"}; empty for the tool itself
    std::vector<OptionInfo> options;
    std::vector<const CLI::App*> subcommands;
};

// An empty group is how CLI11 marks a hidden command. The manual, the completions and findCommand
// all go through this filter, so `tintara help` does not find a hidden command either.
std::vector<const CLI::App*> visibleSubcommands(const CLI::App* app) {
    std::vector<const CLI::App*> out;
    for (const CLI::App* sub : app->get_subcommands([](const CLI::App* s) { return !s->get_group().empty(); }))
        out.push_back(sub);
    return out;
}

// "TEXT:{root,presets}" -> root, presets
std::vector<std::string> choicesOf(const std::string& typeName) {
    std::vector<std::string> out;
    const auto open = typeName.find('{');
    const auto close = typeName.rfind('}');
    // The last test keeps the length below from wrapping round when a closing brace stands before
    // the opening one. Text without a braced list gives no choices.
    if (open == std::string::npos || close == std::string::npos || close < open) return out;
    std::stringstream list(typeName.substr(open + 1, close - open - 1));
    for (std::string item; std::getline(list, item, ',');)
        if (!item.empty()) out.push_back(item);
    return out;
}

// Works from the exact spelling of the names, so a renamed option silently falls back to None and
// loses its completion. A fixed set of choices wins over the name: an --app limited to two values
// would offer those two.
ValueKind kindOf(const OptionInfo& o, const std::vector<std::string>& path) {
    if (!o.choices.empty()) return ValueKind::Choices;
    const auto named = [&](const char* n) { return std::find(o.names.begin(), o.names.end(), n) != o.names.end(); };
    if (named("--app")) return ValueKind::App;
    if (named("--scene")) return ValueKind::Scene;
    if (named("--root")) return ValueKind::Folder;
    if (named("--output") || named("--from-image") || named("FILE")) return ValueKind::File;
    if (named("KEY")) return ValueKind::SettingKey;
    // A positional called COMMAND means a command of the tool only under `tintara help`; elsewhere
    // the word has no special completion.
    if (named("COMMAND") && path == std::vector<std::string>{"help"}) return ValueKind::Command;
    return ValueKind::None;
}

CommandInfo describe(const CLI::App* app, std::vector<std::string> path) {
    CommandInfo c;
    c.app = app;
    c.path = std::move(path);
    for (const CLI::Option* opt : app->get_options()) {
        if (opt->get_group().empty()) continue;  // hidden
        OptionInfo o;
        // CLI11 calls an option nonpositional as soon as it has a dashed name, so one that can be
        // given both ways is listed as an option.
        o.positional = !opt->nonpositional();
        if (o.positional) {
            o.names = {opt->get_name()};
        } else {
            // CLI11 stores the names without dashes. Short names go in first, so where there is a
            // long name the last entry is a long one; writeOptions and the duplicate test in
            // writeCompletionData count on this order.
            for (const std::string& s : opt->get_snames()) o.names.push_back("-" + s);
            for (const std::string& l : opt->get_lnames()) o.names.push_back("--" + l);
        }
        o.takesValue = opt->get_expected_max() > 0;  // a flag expects none
        o.many = o.positional && opt->get_expected_max() > 1;
        o.required = opt->get_required();
        const std::string type = o.takesValue ? opt->get_type_name() : std::string();
        // Asks for all the names joined by commas, then adds the type after one space.
        // writeOptions splits at the first space, so "--root TEXT" becomes a name and a value.
        o.shown = opt->get_name(false, true) + (type.empty() ? "" : " " + type);
        o.description = opt->get_description();
        o.choices = choicesOf(type);
        // Has to follow the names and the choices, which kindOf reads. A flag has no value to
        // complete and stays None.
        o.kind = o.takesValue ? kindOf(o, c.path) : ValueKind::None;
        c.options.push_back(std::move(o));
    }
    c.subcommands = visibleSubcommands(app);
    return c;
}

// Every command, the tool first, each before its own subcommands.
void collect(const CLI::App* app, std::vector<std::string> path, std::vector<CommandInfo>& out) {
    // Adding the command before its children puts the tool itself at index 0. writeManual relies
    // on that when it takes the front entry for the global options and starts the command list at
    // 1.
    out.push_back(describe(app, path));
    for (const CLI::App* sub : visibleSubcommands(app)) {
        // Each child gets its own copy of the path, so the name of one does not leak into the path
        // of the next.
        std::vector<std::string> p = path;
        p.push_back(sub->get_name());
        collect(sub, p, out);
    }
}

std::string joined(const std::vector<std::string>& words, const std::string& sep = " ") {
    std::string out;
    for (const std::string& w : words) out += (out.empty() ? "" : sep) + w;
    return out;
}

// "tintara presets save [OPTIONS] NAME"
std::string usage(const CommandInfo& c) {
    // Square brackets mark a positional that may be left out and dots one that repeats, so the
    // help command reads "tintara help [OPTIONS] [COMMAND...]".
    std::string u = "tintara" + (c.path.empty() ? "" : " " + joined(c.path)) + " [OPTIONS]";
    for (const OptionInfo& o : c.options)
        if (o.positional) {
            const std::string word = o.names.front() + (o.many ? "..." : "");
            u += " " + (o.required ? word : "[" + word + "]");
        }
    if (!c.subcommands.empty()) u += " COMMAND";
    return u;
}

// ---- the manual page ----------------------------------------------------

// Text for a roff line: backslashes and hyphens kept as typed, no line taken
// for a request.
std::string roff(const std::string& text) {
    std::string out;
    for (char ch : text) {
        if (ch == '\\')
            out += "\\e";
        else if (ch == '-')
            out += "\\-";
        else
            out += ch;
    }
    // A dot or an apostrophe at the start of a line makes roff read a request. The zero-width \&
    // in front prevents that: ".nh" becomes "\&.nh" and prints as typed.
    if (!out.empty() && (out[0] == '.' || out[0] == '\'')) out = "\\&" + out;
    return out;
}

std::string upper(std::string s) {
    // toupper is undefined for negative values, which a plain char holding a non-ASCII byte can
    // have, hence the cast to unsigned char first.
    for (char& ch : s) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    return s;
}

void writeOptions(std::ostream& out, const CommandInfo& c, bool withHelp) {
    for (const OptionInfo& o : c.options) {
        // The help option is described once, under the tool's own options, and dropped from the
        // commands. The test expects exactly one short name and then --help; with another alias
        // the entry would show up again under each command.
        if (!withHelp && !o.positional && o.names.size() == 2 && o.names[1] == "--help") continue;
        out << ".TP\n";
        // An option such as "-o,--output TEXT" gets its names in bold and its value in italics. A
        // flag has no space and is bold throughout; a positional is italic throughout, type
        // included.
        const auto space = o.shown.find(' ');
        if (o.positional)
            out << "\\fI" << roff(o.shown) << "\\fR\n";
        else if (space == std::string::npos)
            out << "\\fB" << roff(o.shown) << "\\fR\n";
        else
            out << "\\fB" << roff(o.shown.substr(0, space)) << "\\fR \\fI" << roff(o.shown.substr(space + 1)) << "\\fR\n";
        // .TP takes the line after the tag as its body, so an option without a description still
        // needs one that prints nothing.
        out << (o.description.empty() ? std::string("\\&") : roff(o.description)) << "\n";
    }
}

void writeManual(std::ostream& out, const CLI::App& app) {
    std::vector<CommandInfo> commands;
    collect(&app, {}, commands);
    std::string summary = app.get_description();
    // Keeps what follows the first colon and space: "tool: does things" becomes "does things". A
    // description without them is used whole.
    if (auto colon = summary.find(": "); colon != std::string::npos) summary = summary.substr(colon + 2);
    out << ".\\\" The manual page of tintara, written by `tintara help --man` from the tool's own help.\n"
        << ".TH TINTARA 1 \"\" \"tintara " << TINTARA_VERSION << "\" \"User Commands\"\n"
        << ".nh\n.ad l\n"
        << ".SH NAME\ntintara \\- " << roff(summary) << "\n"
        << ".SH SYNOPSIS\n"
        << "\\fBtintara\\fR \\fICOMMAND\\fR [\\fIOPTIONS\\fR] [\\fIARGUMENTS\\fR]\n.br\n"
        << "\\fBtintara help\\fR [\\fICOMMAND\\fR...]\n.br\n"
        << "\\fBtintara \\-\\-version\\fR\n"
        << ".SH DESCRIPTION\n" << roff(toolDescription()) << "\n"
        << ".SH OPTIONS\n";
    writeOptions(out, commands.front(), true);
    out << ".SH COMMANDS\n";
    for (std::size_t i = 1; i < commands.size(); ++i) {
        const CommandInfo& c = commands[i];
        out << ".SS \"" << roff(usage(c)) << "\"\n" << roff(c.app->get_description()) << "\n";
        writeOptions(out, c, false);
        if (!c.subcommands.empty()) {
            out << ".PP\nCommands:";
            for (const CLI::App* sub : c.subcommands) out << " \\fB" << roff(sub->get_name()) << "\\fR";
            out << " (below).\n";
        }
    }
    for (const HelpSection& s : helpSections()) {
        out << ".SH " << upper(s.title) << "\n";
        if (!s.intro.empty()) out << roff(s.intro) << "\n";
        for (const HelpItem& item : s.items) out << ".TP\n\\fB" << roff(item.term) << "\\fR\n" << roff(item.text) << "\n";
    }
}

// ---- shell completion ---------------------------------------------------

// A word in single quotes for the shells.
std::string quoted(const std::string& s) {
    // Nothing is special inside single quotes except the quote itself, so that one is written by
    // closing the string, adding an escaped quote and opening it again: it's becomes 'it'\''s'.
    std::string q = "'";
    for (char ch : s) q += ch == '\'' ? std::string("'\\''") : std::string(1, ch);
    return q + "'";
}

// "name:description" for zsh's _describe, colons in the name escaped.
std::string described(const std::string& name, const std::string& text) {
    // The first plain colon ends the name, so colons in the description can stay as they are.
    std::string n;
    for (char ch : name) n += ch == ':' ? std::string("\\:") : std::string(1, ch);
    return quoted(n + ":" + text);
}

// These words are the contract with the shell code: the case branches in writeBash and writeZsh
// and the tests in kWalk match them literally. A new ValueKind needs a word here and a branch in
// both scripts.
std::string kindWord(const OptionInfo& o) {
    switch (o.kind) {
        case ValueKind::App: return "app";
        case ValueKind::Scene: return "scene";
        case ValueKind::Folder: return "dir";
        case ValueKind::File: return "file";
        case ValueKind::SettingKey: return "key";
        case ValueKind::Command: return "command";
        // Both scripts split this list at spaces, so a choice that contains a space would be
        // offered as two.
        case ValueKind::Choices: return "choices:" + joined(o.choices);
        case ValueKind::None: break;
    }
    return "none";
}

// Shell functions both shells read alike: for a command ("/presets/save"), its
// subcommands, options and the options that take a value (its own and, since
// they are taken after its words too, those of the commands above it), with
// their descriptions; what each option's value and each positional is.
void writeCompletionData(std::ostream& out, const CLI::App& app) {
    // The list must not change after this call, because accepted hands out pointers to the options
    // inside it.
    std::vector<CommandInfo> commands;
    collect(&app, {}, commands);
    // The tool itself is the empty string, and each further word adds a slash and its name. kWalk
    // builds its node the same way, so the two have to change together.
    auto nodeOf = [](const CommandInfo& c) { return c.path.empty() ? std::string() : "/" + joined(c.path, "/"); };
    // The options a command's line accepts: its own, then those above it but the tool's own.
    auto accepted = [&](const CommandInfo& c) {
        std::vector<const OptionInfo*> opts;
        std::vector<std::string> seen;
        // Goes from the command's full path up through its parents. For presets save the depths
        // are 2 and 1, and the loop breaks at 0; only for the tool itself, whose path is empty, is
        // depth 0 used. Comparing before the decrement keeps the unsigned counter from wrapping
        // inside the loop.
        for (std::size_t depth = c.path.size() + 1; depth-- > 0;) {
            if (depth == 0 && !c.path.empty()) break;
            std::vector<std::string> prefix(c.path.begin(), c.path.begin() + static_cast<long>(depth));
            for (const CommandInfo& a : commands) {
                if (a.path != prefix) continue;
                for (const OptionInfo& o : a.options) {
                    // Nearer commands come first, so an option repeated further up, such as
                    // --help, is listed once, with the description of the nearest command.
                    // Positionals are left out because they belong to their own command alone.
                    if (o.positional || std::find(seen.begin(), seen.end(), o.names.back()) != seen.end()) continue;
                    seen.push_back(o.names.back());
                    opts.push_back(&o);
                }
            }
        }
        return opts;
    };

    out << "_tintara_scenes=" << quoted([] {
        std::vector<std::string> names;
        for (const auto& [name, text] : scene::builtinScenes()) names.push_back(name);
        return joined(names);
    }()) << "\n";
    out << "_tintara_keys=" << quoted([] {
        std::vector<std::string> names;
        // Keys without a default value are not offered.
        for (const SettingKey& k : settingKeys())
            if (k.defaultValue) names.push_back(k.name);
        return joined(names);
    }()) << "\n\n";

    out << "# _tintara_node NODE: sets subs, opts and valued for the command NODE.\n"
        << "_tintara_node() {\n    case $1 in\n";
    // Writes one case branch per command, with the node in quotes so that the shell compares it
    // literally.
    for (const CommandInfo& c : commands) {
        std::vector<std::string> subs, opts, valued;
        for (const CLI::App* s : c.subcommands) subs.push_back(s->get_name());
        for (const OptionInfo* o : accepted(c)) {
            opts.insert(opts.end(), o->names.begin(), o->names.end());
            if (o->takesValue) valued.insert(valued.end(), o->names.begin(), o->names.end());
        }
        out << "        (" << quoted(nodeOf(c)) << ") subs=" << quoted(joined(subs)) << " opts=" << quoted(joined(opts))
            << " valued=" << quoted(joined(valued)) << " ;;\n";
    }
    // The shell takes the first matching branch, so this catch-all has to stay last. It clears the
    // three variables, which would otherwise keep the values of the node looked up before.
    out << "        (*) subs='' opts='' valued='' ;;\n    esac\n}\n\n";

    out << "# _tintara_kind NODE WORD: what the value of option WORD, or of positional #N\n"
        << "# (#* for any further one), is: app, scene, dir, file, key, command,\n"
        << "# choices:WORDS or none.\n"
        << "_tintara_kind() {\n    case \"$1|$2\" in\n";
    for (const CommandInfo& c : commands) {
        // Numbers the positionals from 0, to match kWalk, which asks for the number of positionals
        // already typed. One that takes several words gets the key #* and uses up no number.
        int index = 0;
        for (const OptionInfo* o : accepted(c))
            if (o->takesValue)
                for (const std::string& n : o->names)
                    out << "        (" << quoted(nodeOf(c) + "|" + n) << ") echo " << quoted(kindWord(*o)) << " ;;\n";
        // Uses the command's own options and not the accepted ones, since a parent's positionals
        // do not apply here. For `tintara help presets` and a further word, kWalk asks for #1,
        // gets none, and finds the kind command under #*.
        for (const OptionInfo& o : c.options) {
            if (!o.positional) continue;
            out << "        (" << quoted(nodeOf(c) + "|#" + (o.many ? std::string("*") : std::to_string(index++)))
                << ") echo " << quoted(kindWord(o)) << " ;;\n";
        }
    }
    out << "        (*) echo none ;;\n    esac\n}\n\n";

    out << "# _tintara_describe NODE commands|options: sets descs to name:description pairs.\n"
        << "_tintara_describe() {\n    case \"$1|$2\" in\n";
    for (const CommandInfo& c : commands) {
        // A command without subcommands gets no such branch and falls through to the empty list at
        // the end.
        if (!c.subcommands.empty()) {
            out << "        (" << quoted(nodeOf(c) + "|commands") << ") descs=(";
            for (const CLI::App* s : c.subcommands) out << " " << described(s->get_name(), s->get_description());
            out << " ) ;;\n";
        }
        out << "        (" << quoted(nodeOf(c) + "|options") << ") descs=(";
        for (const OptionInfo* o : accepted(c))
            for (const std::string& n : o->names) out << " " << described(n, o->description);
        out << " ) ;;\n";
    }
    out << "        (*) descs=() ;;\n    esac\n}\n\n";
}

// The walk over the words before the cursor, the same in both shells: the
// command named (node), its positionals so far (pos), the device named by
// --root, and whether the word before the cursor awaits an option's value.
constexpr const char* kWalk = R"SH(    local node='' w skip=0 subs opts valued kind root='' optname=''
    local -a pos descs
    pos=()
    for w in "${line[@]}"; do
        if [[ $w == '=' ]]; then skip=1; continue; fi
        if ((skip)); then
            skip=0
            [[ $optname == --root ]] && root=$w
            continue
        fi
        _tintara_node "$node"
        case $w in
            --root=*) root=${w#--root=} ;;
            --*=*) ;;
            -*) if [[ " $valued " == *" $w "* ]]; then skip=1; optname=$w; fi ;;
            *) if [[ " $subs " == *" $w "* ]]; then node+="/$w"; pos=(); else pos+=("$w"); fi ;;
        esac
    done
    _tintara_node "$node"
    if ((skip)); then
        kind=$(_tintara_kind "$node" "$optname")
    elif [[ $cur == -* ]]; then
        kind=options
    elif [[ -n $subs ]]; then
        kind=commands
    else
        kind=$(_tintara_kind "$node" "#${#pos[@]}")
        [[ $kind == none ]] && kind=$(_tintara_kind "$node" '#*')
    fi
    if [[ $kind == command ]]; then
        node=''
        for w in "${pos[@]}"; do node+="/$w"; done
        _tintara_node "$node"
        kind=commands
    fi
)SH";

// The identifiers of the installed apps on the device the line names, or the
// user's own device, from `tintara list apps --json`. A device that does not
// exist is not made: the default apps come from a throwaway one.
constexpr const char* kApps = R"SH(# _tintara_apps TOOL ROOT: the bundle identifiers installed on the device.
_tintara_apps() {
    local tool=$1 root=$2 scratch=''
    [[ $root == '~/'* ]] && root=$HOME/${root#'~/'}
    if [[ -z $root ]]; then
        if [[ $XDG_DATA_HOME == /* ]]; then root=$XDG_DATA_HOME/tintara/device; else root=$HOME/.local/share/tintara/device; fi
    fi
    if [[ ! -d $root ]]; then
        scratch=$(mktemp -d 2>/dev/null) || return 0
        root=$scratch/device
    fi
    command "$tool" list apps --root "$root" --json 2>/dev/null |
        sed -n 's/^ *"bundleIdentifier": *"\([^"]*\)".*/\1/p'
    [[ -n $scratch ]] && rm -rf -- "$scratch"
    return 0
}

)SH";

// Prints the data functions and _tintara_apps before the completion function that calls them.
// kWalk is shared with zsh and expects cur and line to be set before it; afterwards kind, subs,
// opts and root are ready for the case.
void writeBash(std::ostream& out, const CLI::App& app) {
    out << "# bash completion for tintara: commands, options, built-in scene names, the\n"
        << "# installed apps' identifiers. Written by `tintara help --completion bash`.\n\n";
    writeCompletionData(out, app);
    out << kApps;
    // The slice drops the tool's name and stops before the cursor: for "tintara presets sa" line
    // holds presets and cur is sa. Bash usually breaks words at an equals sign, so --root=/x
    // arrives as three words; the first test in kWalk's loop handles that.
    out << "_tintara() {\n"
        << "    local cur=${COMP_WORDS[COMP_CWORD]}\n"
        << "    local -a line=(\"${COMP_WORDS[@]:1:COMP_CWORD-1}\")\n"
        << kWalk
        << R"SH(    COMPREPLY=()
    case $kind in
        options) COMPREPLY=($(compgen -W "$opts" -- "$cur")) ;;
        commands) COMPREPLY=($(compgen -W "$subs" -- "$cur")) ;;
        app) COMPREPLY=($(compgen -W "$(_tintara_apps "${COMP_WORDS[0]}" "$root")" -- "$cur")) ;;
        # File names are split at new lines only, so spaces in them survive.
        scene)
            compopt -o filenames 2>/dev/null
            local IFS=$'\n'
            COMPREPLY=($(compgen -W "${_tintara_scenes// /$'\n'}" -- "$cur") $(compgen -f -X '!*.json' -- "$cur")
                       $(compgen -d -- "$cur")) ;;
        dir) compopt -o filenames 2>/dev/null; local IFS=$'\n'; COMPREPLY=($(compgen -d -- "$cur")) ;;
        file) compopt -o filenames 2>/dev/null; local IFS=$'\n'; COMPREPLY=($(compgen -f -- "$cur")) ;;
        key) COMPREPLY=($(compgen -W "$_tintara_keys" -- "$cur")) ;;
        choices:*) COMPREPLY=($(compgen -W "${kind#choices:}" -- "$cur")) ;;
    esac
    return 0
}
complete -F _tintara tintara
)SH";
}

void writeZsh(std::ostream& out, const CLI::App& app) {
    // compinit looks for the #compdef tag on the first line of the file, so nothing may be printed
    // before it.
    out << "#compdef tintara\n"
        << "# zsh completion for tintara: commands, options, built-in scene names, the\n"
        << "# installed apps' identifiers. Written by `tintara help --completion zsh`.\n\n";
    writeCompletionData(out, app);
    out << kApps;
    // Counts from 1 where bash counts from 0, so the words before the cursor start at 2. The last
    // lines of the script serve two ways of loading: an autoloaded file is itself the first
    // completion call and has to run _tintara at once, while a sourced one only registers it.
    out << "_tintara() {\n"
        << "    emulate -L zsh\n    setopt extended_glob\n"
        << "    local cur=${words[CURRENT]}\n"
        << "    local -a line\n    line=(\"${(@)words[2,CURRENT-1]}\")\n"
        << kWalk
        << R"SH(    case $kind in
        options) _tintara_describe "$node" options; _describe -t options option descs ;;
        commands) _tintara_describe "$node" commands; _describe -t commands command descs ;;
        app) local -a apps; apps=(${(f)"$(_tintara_apps "${words[1]}" "$root")"}); compadd -a apps ;;
        scene) local -a scenes; scenes=(${=_tintara_scenes}); compadd -a scenes; _files -g '*.json' ;;
        dir) _directories ;;
        file) _files ;;
        key) local -a keys; keys=(${=_tintara_keys}); compadd -a keys ;;
        choices:*) local -a choices; choices=(${=kind#choices:}); compadd -a choices ;;
    esac
}

if [[ ${zsh_eval_context[-1]} == loadautofunc ]]; then
    _tintara "$@"
else
    compdef _tintara tintara
fi
)SH";
}

// ---- the command ----------------------------------------------------------

const CLI::App* findCommand(const CLI::App* app, const std::vector<std::string>& words) {
    // Goes down one level per word and looks only among the children of the command found so far.
    // With no words the loop does not run and the tool itself is returned, which makes a plain
    // `tintara help` print the general help.
    for (const std::string& w : words) {
        const CLI::App* next = nullptr;
        for (const CLI::App* sub : visibleSubcommands(app))
            if (sub->get_name() == w) next = sub;
        if (!next) {
            // Lists the choices at the level where the search stopped: a wrong word after presets
            // names the commands of presets. A command without subcommands gets the short message.
            std::string names;
            for (const CLI::App* sub : visibleSubcommands(app)) names += (names.empty() ? "" : ", ") + sub->get_name();
            throw UsageError("no command " + w + (names.empty() ? "" : "; one of: " + names));
        }
        app = next;
    }
    return app;
}

}  // namespace

// The command tree is read inside the callback, after the parse, so commands added later than this
// one are still in the manual and the completions.
void addHelpCommand(CLI::App& app, int& status) {
    auto* cmd = app.add_subcommand("help", "Print the help of the tool or of a command, as COMMAND --help does");
    auto words = std::make_shared<std::vector<std::string>>();
    auto man = std::make_shared<bool>(false);
    auto shell = std::make_shared<std::string>();
    cmd->add_option("COMMAND", *words, "A command, and a command of it (tintara help presets save)");
    // For the build: the manual page in roff and the completion scripts.
    cmd->add_flag("--man", *man, "Print the manual page tintara(1) in roff")->group("");
    cmd->add_option("--completion", *shell, "Print the completion script for bash or zsh")
        ->check(CLI::IsMember({"bash", "zsh"}))
        ->group("");
    // The tool's own help closes with the sections the manual page has too.
    app.footer([] { return helpFooter(); });
    // The build options win over the words: with --man the shell and the words are ignored. Other
    // shell names are rejected during the parse, so the last branch means that no shell was given.
    cmd->callback([cmd, words, man, shell, &status] {
        const CLI::App* top = cmd->get_parent();
        if (*man) {
            writeManual(std::cout, *top);
        } else if (*shell == "bash") {
            writeBash(std::cout, *top);
        } else if (*shell == "zsh") {
            writeZsh(std::cout, *top);
        } else {
            const CLI::App* target = findCommand(top, *words);
            std::string prev = top->get_name();
            // The formatter prints this name as given, so it has to hold the whole path, as in
            // "tintara presets save".
            for (const std::string& w : *words) prev += " " + w;
            // Calls the formatter directly because help() on the tool passes the request on to the
            // subcommand just parsed, which here is help itself.
            std::cout << top->get_formatter()->make_help(target, prev, CLI::AppFormatMode::Normal);
        }
        // Not reached when findCommand throws, so status keeps its earlier value and the caller
        // has to deal with the UsageError.
        status = kExitOk;
    });
}

}  // namespace tools
