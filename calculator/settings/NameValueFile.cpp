/*
 * Reads and writes name=value rows. ParseNameValueLines splits decoded text into rows,
 * FormatNameValueLines joins them back, and the two file functions add disk access and decoding
 * around them.
 */
#include "NameValueFile.h"

#include "TextEncoding.h"

namespace ini {

bool operator==(const TNameValueRow& a, const TNameValueRow& b) {
    return a.Name == b.Name && a.Value == b.Value;
}

TNameValueRows ParseNameValueLines(std::string_view text) {
    TNameValueRows rows;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos) end = text.size();
        // Unlike IniDocument, nothing is trimmed: blanks stay in names and values.
        const std::string_view line = text.substr(start, end - start);
        // Only the first '=' splits, so "x=a=b" gives name "x" and value "a=b", which formatting
        // writes back unchanged.
        const std::size_t equals = line.find('=');
        if (equals == std::string_view::npos)
            rows.push_back({std::string(), std::string(line)});
        else
            rows.push_back(
                {std::string(line.substr(0, equals)), std::string(line.substr(equals + 1))});
        if (end + 1 < text.size() && text[end] == '\r' && text[end + 1] == '\n') ++end;
        start = end + 1;
    }
    return rows;
}

std::string FormatNameValueLines(const TNameValueRows& rows) {
    std::string text;
    for (const TNameValueRow& row : rows) text += row.Name + "=" + row.Value + "\r\n";
    return text;
}

FileReadStatus ReadNameValueFile(const std::string& path, TNameValueRows& rows) {
    std::string bytes;
    const FileReadStatus status = ReadFileBytes(path, bytes);
    // On Missing or Failed the status is passed back with rows unchanged.
    if (status == FileReadStatus::Read) rows = ParseNameValueLines(DecodeIniBytes(bytes));
    return status;
}

bool WriteNameValueFile(const std::string& path, const TNameValueRows& rows) {
    return WriteFileAtomically(path, FormatNameValueLines(rows));
}

} // namespace ini
