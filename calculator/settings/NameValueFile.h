// The files of the abbreviation and custom atomic-weight editors: one "name=value" line per row.
#pragma once

#include "FileAccess.h"

#include <string>
#include <string_view>
#include <vector>

namespace ini {

struct TNameValueRow {
    std::string Name;
    std::string Value;
};
using TNameValueRows = std::vector<TNameValueRow>;

bool operator==(const TNameValueRow& a, const TNameValueRow& b);

// One row per line; lines end in CR LF, LF or CR, and a line end after the last line adds no row.
// Each line is split at its first '='; a line without one gives an empty name and the whole line
// as value, an empty line an empty name and value.
TNameValueRows ParseNameValueLines(std::string_view text);

// "name=value" and CR LF for every row, the last one too.
std::string FormatNameValueLines(const TNameValueRows& rows);

// Reads a file written by any editor: byte-order marks (UTF-8, UTF-16 LE/BE), else UTF-8, else
// GB18030. rows is left untouched unless the file was read.
FileReadStatus ReadNameValueFile(const std::string& path, TNameValueRows& rows);

// Writes UTF-8 without a byte-order mark, replacing the file in one step; false when the system
// refuses (the old file then stays as it was).
bool WriteNameValueFile(const std::string& path, const TNameValueRows& rows);

} // namespace ini
