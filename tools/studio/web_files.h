// The studio's page, scripts and styles (tools/studio/web), embedded at build time.
#pragma once

#include <map>
#include <string>
#include <string_view>

namespace studio {

// File name ("index.html", "studio.js", ...) to its content.
const std::map<std::string, std::string_view>& webFiles();

}  // namespace studio
