// The lines of an INI text and the edits made to them. Lines this class does not change are
// kept exactly as they were read: comments, unknown keys, junk and blank lines.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ini {

class IniDocument {
public:
    // Lines may end in LF, CR LF or CR.
    static IniDocument Parse(std::string_view text);

    // Every line followed by CR LF.
    std::string ToText() const;

    bool HasSection(std::string_view section) const;

    // The value, trimmed of blanks, of the first such key in the first such section.
    std::optional<std::string> Value(std::string_view section, std::string_view key) const;

    // Replaces the value where the key stands (the key keeps its spelling), or appends the key
    // after the last key of the section, or appends the section at the end.
    void SetValue(std::string_view section, std::string_view key, std::string_view value);

    // Removes every header of the section and every key under it.
    void EraseSection(std::string_view section);

    // The keys of the section in file order, as spelled in the file.
    std::vector<std::string> Keys(std::string_view section) const;

private:
    enum class LineKind { Other, Section, Key };
    struct Line {
        LineKind kind = LineKind::Other;
        std::string name; // section name or key, trimmed
        std::string text; // the line as read or as last written, without its line end
    };
    static Line Classify(std::string text);
    // Index of the first header of section, or lines_.size().
    std::size_t FindSection(std::string_view section) const;
    // One past the last line that belongs to the section starting at header.
    std::size_t SectionEnd(std::size_t header) const;
    std::size_t FindKey(std::size_t header, std::string_view key) const;

    std::vector<Line> lines_;
};

} // namespace ini
