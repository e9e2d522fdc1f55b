#pragma once
#include <filesystem>
#include <optional>
#include <string>

namespace testsupport {

// A value as the settings database file holds it, read through a connection of its own
// (never through the program's stores), so that a change that was not flushed is not seen:
// the value's text as SQLite gives it ("3", "0.25", "Sven"), or nullopt when the file, the
// store or the key is missing.
std::optional<std::string> savedInFile(const std::filesystem::path& storageDir,
                                       const std::string& store, const std::string& key);

}  // namespace testsupport
