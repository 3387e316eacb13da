/*
 * Wraps an IniDocument with a file path. Load reads and decodes the bytes into the document, the
 * Read and Write methods query and edit it in memory only, and Save writes its text back in one
 * atomic step. Typed reads fall back to the caller's default when a key is missing or its text
 * does not parse.
 */
#include "IniFile.h"

#include "FileAccess.h"
#include "IniText.h"
#include "TextEncoding.h"
#include "formats.h"

#include <utility>

IniFile::IniFile(std::string path) : path_(std::move(path)) {}

bool IniFile::Load() {
    std::string bytes;
    const ini::FileReadStatus status = ini::ReadFileBytes(path_, bytes);
    // document_ is replaced on every call, whatever the status, so edits not yet saved are gone
    // after Load.
    document_ = ini::IniDocument::Parse(ini::DecodeIniBytes(bytes));
    return status != ini::FileReadStatus::Failed;
}

bool IniFile::Save() const {
    return ini::WriteFileAtomically(path_, document_.ToText());
}

std::string IniFile::ReadString(const std::string& section, const std::string& key,
                                const std::string& defaultValue) const {
    std::optional<std::string> value = document_.Value(section, key);
    return value ? *value : defaultValue;
}

int IniFile::ReadInteger(const std::string& section, const std::string& key,
                         int defaultValue) const {
    std::optional<std::string> text = document_.Value(section, key);
    if (!text) return defaultValue;
    // "0x1F" gives 31, while "12abc" gives the default.
    return ini::ParseIniInteger(*text).value_or(defaultValue);
}

bool IniFile::ReadBool(const std::string& section, const std::string& key,
                       bool defaultValue) const {
    // The default passes through as 1 or 0; "2" reads as true, and "abc" gives the default.
    return ReadInteger(section, key, defaultValue ? 1 : 0) != 0;
}

double IniFile::ReadFloat(const std::string& section, const std::string& key,
                          double defaultValue) const {
    std::optional<std::string> text = document_.Value(section, key);
    if (!text) return defaultValue;
    return ini::ParseIniFloat(*text).value_or(defaultValue);
}

void IniFile::WriteString(const std::string& section, const std::string& key,
                          const std::string& value) {
    document_.SetValue(section, key, value);
}

void IniFile::WriteInteger(const std::string& section, const std::string& key, int value) {
    WriteString(section, key, std::to_string(value));
}

void IniFile::WriteBool(const std::string& section, const std::string& key, bool value) {
    // "1" and "0" are what ReadBool reads back as true and false.
    WriteString(section, key, value ? "1" : "0");
}

void IniFile::WriteFloat(const std::string& section, const std::string& key, double value) {
    WriteString(section, key, chem::FormatGeneral(value));
}

void IniFile::EraseSection(const std::string& section) {
    document_.EraseSection(section);
}

bool IniFile::SectionExists(const std::string& section) const {
    return document_.HasSection(section);
}

std::vector<std::string> IniFile::ReadSectionKeys(const std::string& section) const {
    return document_.Keys(section);
}
