// A Windows-style INI file: names matched without regard to letter case, every line it does not
// change kept as it was, CR LF line ends, saved as UTF-8 in one atomic step.
#pragma once

#include "IniDocument.h"

#include <string>
#include <vector>

class IniFile {
public:
    explicit IniFile(std::string path);

    const std::string& Path() const { return path_; }

    // Reads the file. A missing file reads as empty and is no error; false when the file exists
    // but cannot be read (the content is then empty, and saving over it would lose it).
    bool Load();

    // Replaces the file with the content in memory; false when the system refuses, in which
    // case the file on disk is the old one.
    bool Save() const;

    // The text Save writes.
    std::string Text() const { return document_.ToText(); }

    std::string ReadString(const std::string& section, const std::string& key,
                           const std::string& defaultValue) const;
    // Decimal, or hexadecimal after "0x"; text that is no integer gives the default.
    int ReadInteger(const std::string& section, const std::string& key, int defaultValue) const;
    // Read as an integer: any value other than 0 is true.
    bool ReadBool(const std::string& section, const std::string& key, bool defaultValue) const;
    // "." as decimal separator under every locale; text that is no number gives the default.
    double ReadFloat(const std::string& section, const std::string& key, double defaultValue) const;

    void WriteString(const std::string& section, const std::string& key, const std::string& value);
    void WriteInteger(const std::string& section, const std::string& key, int value);
    void WriteBool(const std::string& section, const std::string& key, bool value);
    // The general number format: up to 15 significant digits, "." as separator.
    void WriteFloat(const std::string& section, const std::string& key, double value);

    void EraseSection(const std::string& section);
    bool SectionExists(const std::string& section) const;
    // The keys of the section in file order.
    std::vector<std::string> ReadSectionKeys(const std::string& section) const;

private:
    std::string path_;
    ini::IniDocument document_;
};
