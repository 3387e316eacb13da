/*
 * Keeps an INI text as a vector of lines, each classified once as header, key or other, with its
 * trimmed name cached beside the untouched text. Parse splits the text and Classify labels each
 * line. Lookups go through FindSection, SectionEnd and FindKey, which return lines_.size() when
 * nothing matches. Edits replace, insert or drop whole lines and run Classify on each line they
 * create, so names stay in step with text. ToText joins the lines back with CR LF.
 */
#include "IniDocument.h"

#include "IniText.h"

namespace ini {

// body and the views cut from it point into text, so text is moved into the line only at the end,
// after every name has been copied out.
IniDocument::Line IniDocument::Classify(std::string text) {
    Line line;
    std::string_view body = TrimBlanks(text);
    if (!body.empty() && body.front() == '[') {
        // "[name]", optionally followed by a comment; "[Cu]=..." is a key, not a header.
        std::string_view::size_type close = body.find(']');
        if (close != std::string_view::npos) {
            std::string_view rest = TrimBlanks(body.substr(close + 1));
            if (rest.empty() || rest.front() == ';') {
                line.kind = LineKind::Section;
                line.name = std::string(TrimBlanks(body.substr(1, close - 1)));
            }
        }
    }
    // A line that is not a header, blank or comment is a key only when something other than blanks
    // stands before its first '='; " =5" and "x" stay Other.
    if (line.kind == LineKind::Other && !body.empty() && body.front() != ';') {
        std::string_view::size_type equals = body.find('=');
        if (equals != std::string_view::npos) {
            std::string_view key = TrimBlanks(body.substr(0, equals));
            if (!key.empty()) {
                line.kind = LineKind::Key;
                line.name = std::string(key);
            }
        }
    }
    line.text = std::move(text);
    return line;
}

IniDocument IniDocument::Parse(std::string_view text) {
    IniDocument document;
    std::size_t start = 0;
    // A line end at the very end of text starts no further line: "a\r\n" gives one line, "a\n\n"
    // gives "a" and an empty line, and empty text gives no lines.
    while (start < text.size()) {
        std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos) end = text.size();
        document.lines_.push_back(Classify(std::string(text.substr(start, end - start))));
        if (end < text.size() && text[end] == '\r' && end + 1 < text.size() &&
            text[end + 1] == '\n')
            ++end;
        start = end + 1;
    }
    return document;
}

std::string IniDocument::ToText() const {
    std::string text;
    for (const Line& line : lines_) {
        text += line.text;
        text += "\r\n";
    }
    return text;
}

std::size_t IniDocument::FindSection(std::string_view section) const {
    section = TrimBlanks(section);
    for (std::size_t i = 0; i < lines_.size(); ++i)
        if (lines_[i].kind == LineKind::Section && EqualsIgnoreAsciiCase(lines_[i].name, section))
            return i;
    return lines_.size();
}

// Stops at the next header of any name, a repeated header of the same section included, so keys
// under a second "[A]" are never reached from the first.
std::size_t IniDocument::SectionEnd(std::size_t header) const {
    std::size_t i = header + 1;
    while (i < lines_.size() && lines_[i].kind != LineKind::Section) ++i;
    return i;
}

std::size_t IniDocument::FindKey(std::size_t header, std::string_view key) const {
    key = TrimBlanks(key);
    const std::size_t end = SectionEnd(header);
    for (std::size_t i = header + 1; i < end; ++i)
        if (lines_[i].kind == LineKind::Key && EqualsIgnoreAsciiCase(lines_[i].name, key)) return i;
    return lines_.size();
}

bool IniDocument::HasSection(std::string_view section) const {
    return FindSection(section) < lines_.size();
}

std::optional<std::string> IniDocument::Value(std::string_view section,
                                              std::string_view key) const {
    const std::size_t header = FindSection(section);
    if (header == lines_.size()) return std::nullopt;
    const std::size_t at = FindKey(header, key);
    if (at == lines_.size()) return std::nullopt;
    std::string_view text = lines_[at].text;
    // Key lines always contain '=', so find never gives npos here; the value is everything after
    // the first '=', and "a = b=c" gives "b=c".
    return std::string(TrimBlanks(text.substr(text.find('=') + 1)));
}

void IniDocument::SetValue(std::string_view section, std::string_view key, std::string_view value) {
    section = TrimBlanks(section);
    key = TrimBlanks(key);
    std::size_t header = FindSection(section);
    if (header == lines_.size()) {
        lines_.push_back(Classify("[" + std::string(section) + "]"));
        lines_.push_back(Classify(std::string(key) + "=" + std::string(value)));
        return;
    }
    const std::size_t at = FindKey(header, key);
    if (at < lines_.size()) {
        // The line is rebuilt from the stored name, so the blanks around the key in the old text
        // are dropped while its spelling stays.
        lines_[at] = Classify(lines_[at].name + "=" + std::string(value));
        return;
    }
    // With no key in the section the new key goes right after the header, otherwise after the last
    // key: for "[A]", "x=1", "", "[B]" it lands at index 2, before the blank line.
    std::size_t insertAt = header + 1;
    const std::size_t end = SectionEnd(header);
    for (std::size_t i = header + 1; i < end; ++i)
        if (lines_[i].kind == LineKind::Key) insertAt = i + 1;
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(insertAt),
                  Classify(std::string(key) + "=" + std::string(value)));
}

void IniDocument::EraseSection(std::string_view section) {
    section = TrimBlanks(section);
    std::vector<Line> kept;
    kept.reserve(lines_.size());
    bool inErased = false;
    for (Line& line : lines_) {
        if (line.kind == LineKind::Section) inErased = EqualsIgnoreAsciiCase(line.name, section);
        // Blank and comment lines of an erased section are kept, so they end up under whatever
        // section now precedes them.
        const bool erase = inErased && line.kind != LineKind::Other;
        if (!erase) kept.push_back(std::move(line));
    }
    lines_ = std::move(kept);
}

std::vector<std::string> IniDocument::Keys(std::string_view section) const {
    std::vector<std::string> keys;
    const std::size_t header = FindSection(section);
    if (header == lines_.size()) return keys;
    const std::size_t end = SectionEnd(header);
    for (std::size_t i = header + 1; i < end; ++i)
        if (lines_[i].kind == LineKind::Key) keys.push_back(lines_[i].name);
    return keys;
}

} // namespace ini
