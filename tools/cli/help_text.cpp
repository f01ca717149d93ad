/*
 * Keeps the closing help as static data and lays it out as plain text. The sections, each a title,
 * an optional intro and pairs of term and text, are built on first use and handed out by
 * reference; the footer walks them in order and joins them into one string. The description
 * paragraph stands apart and is not in the footer.
 */
#include "tools/cli/help_text.h"

namespace tools {

const std::string& toolDescription() {
    // Built on the first call and kept until the program ends, so callers may hold the reference.
    // Adjacent literals join with nothing between them, so each piece carries its own trailing
    // space.
    static const std::string text =
        "tintara recolours the user interface of a simulated phone with three colours, primary, secondary and "
        "text: it runs the screens of apps in simulated processes with the tweak library injected, draws them, "
        "and manages the settings, presets and per-app overrides of a simulated device as its Settings pane "
        "does. Each command below has its own options; \"tintara help COMMAND\" and \"tintara COMMAND --help\" "
        "print them.";
    return text;
}

const std::vector<HelpSection>& helpSections() {
    static const std::vector<HelpSection> sections = {
        {"Exit status",
         "",
         {{"0", "done"},
          {"1", "the work failed: an unreadable or refused file, a write that failed, a broken scene, a device "
                "folder that cannot be made; or a contrast check found a text pair below 4.5:1"},
          {"2", "bad usage: unknown command or option, missing or extra argument, malformed value, unknown "
                "setting"}}},
        {"Environment",
         "",
         {{"XDG_DATA_HOME", "the user's own device is $XDG_DATA_HOME/tintara/device, used when no --root is given "
                            "(~/.local/share/tintara/device when XDG_DATA_HOME is unset)"},
          {"XDG_CACHE_HOME", "the default apps are drawn once into $XDG_CACHE_HOME/tintara (~/.cache/tintara) and "
                             "copied into each new device"},
          {"TMPDIR", "private copies of devices and scratch folders are made here, and removed with the run"},
          {"NO_COLOR", "when set, tintara colour prints no coloured swatches"}}},
        {"Files",
         "Installed, the tool finds the files it puts on devices beside itself, so a prefix moved as a whole "
         "keeps working:",
         {{"PREFIX/bin/tintara", "the tool"},
          {"PREFIX/lib/tintara/libTintara.so", "the tweak library, linked into each new device"},
          {"PREFIX/lib/tintara/TintaraPreferences.bundle/", "the settings bundle: its library and Resources/"},
          {"PREFIX/lib/tintara/libtintara_platform.so", "the platform stand-ins"},
          {"PREFIX/share/man/man1/tintara.1", "the manual page tintara(1)"},
          {"PREFIX/share/bash-completion/completions/tintara", "completion for bash"},
          {"PREFIX/share/zsh/vendor-completions/_tintara", "completion for zsh (site-functions outside /usr)"}}},
    };
    return sections;
}

std::string helpFooter() {
    std::string out;
    for (const HelpSection& s : helpSections()) {
        out += "\n" + s.title + ":\n";
        if (!s.intro.empty()) out += "  " + s.intro + "\n";
        for (const HelpItem& item : s.items) {
            out += "  " + item.term;
            // Texts start after 30 characters: two of indent and a term field of 28.
            // PREFIX/bin/tintara has 18 characters and gets 10 spaces; a term of 26 or more has
            // its text on the next line. The test also keeps the unsigned subtraction from
            // wrapping round.
            out += item.term.size() < 26 ? std::string(28 - item.term.size(), ' ') : "\n" + std::string(30, ' ');
            out += item.text + "\n";
        }
    }
    return out;
}

}  // namespace tools
