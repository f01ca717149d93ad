// The tool's help beyond each command's own: the sections that close
// `tintara --help` and the manual page tintara(1), written once here.
#pragma once

#include <string>
#include <vector>

namespace tools {

struct HelpItem {
    std::string term;  // "0", "XDG_DATA_HOME", a file's place
    std::string text;
};

struct HelpSection {
    std::string title;  // "Exit status" (upper case in the manual page)
    std::string intro;  // a paragraph before the items, or empty
    std::vector<HelpItem> items;
};

// What the tool is, a paragraph for the manual page's DESCRIPTION.
const std::string& toolDescription();

// The sections after the commands: exit status, environment, files.
const std::vector<HelpSection>& helpSections();

// The sections as plain text, for the end of `tintara --help`.
std::string helpFooter();

}  // namespace tools
