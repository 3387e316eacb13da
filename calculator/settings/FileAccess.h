// Whole-file reading and crash-safe replacing of a file; the only place that touches the disk.
#pragma once

#include <string>
#include <string_view>

namespace ini {

enum class FileReadStatus {
    Read,    // bytes hold the file
    Missing, // no such file (or its folder is missing): not an error for a settings file
    Failed,  // the file exists but cannot be read
};

FileReadStatus ReadFileBytes(const std::string& path, std::string& bytes);

// Writes data to a new file beside path, flushes it to the disk and renames it over path, so the
// file is either the old one or the complete new one. False when any step fails; the old file is
// then untouched and no temporary file is left behind. A symbolic link is followed, not replaced.
bool WriteFileAtomically(const std::string& path, std::string_view data);

} // namespace ini
