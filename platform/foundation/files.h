// Foundation's file services over the current device's root: property-list
// dictionaries read (XML or binary) and written atomically, and the file manager.
// Paths are device paths ("/var/mobile/..."); only these functions know the root.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/foundation/value.h"

namespace ns {

// Where a device path lives on the host, for the current process's device.
std::filesystem::path hostPath(std::string_view devicePath);

// A dictionary read from a property-list file, XML or binary; nothing when the
// file is missing, unreadable, malformed, or its root is not a dictionary.
// Lists nested more than 512 containers deep, binary lists whose shared objects
// expand past a million, and files over 64 MiB are refused as malformed.
std::optional<Dict> dictionaryWithContentsOfFile(std::string_view devicePath);
// Writes an XML property list atomically (temporary file beside it, flush,
// rename); answers NO on failure, leaving any previous file intact.
bool writeToFile(const Dict& dict, std::string_view devicePath);

// The same on host paths, for tools and the platform itself.
std::optional<Dict> readPlistHost(const std::filesystem::path& hostFile);
bool writePlistHost(const Dict& dict, const std::filesystem::path& hostFile);
// Writes bytes to a host file atomically: beside the target under a fresh name,
// synced, then renamed over it, so readers see the old file or the whole new
// one. Answers NO on failure, leaving any previous file intact.
bool writeFileHost(const std::filesystem::path& hostFile, std::string_view bytes);
// Parses property-list bytes (XML or binary); nothing when malformed or not a dictionary.
std::optional<Dict> parsePlist(std::string_view bytes);

// NSFileManager defaultManager.
bool fileExistsAtPath(std::string_view devicePath);
bool isDirectoryAtPath(std::string_view devicePath);
// Creates one directory; with intermediates NO the parent must exist. Answers success.
bool createDirectoryAtPath(std::string_view devicePath, bool withIntermediateDirectories);
// Removes a file or a whole directory; answers success.
bool removeItemAtPath(std::string_view devicePath);
// Names of the entries of a directory, sorted; empty when it cannot be read.
std::vector<std::string> contentsOfDirectoryAtPath(std::string_view devicePath);

}  // namespace ns
