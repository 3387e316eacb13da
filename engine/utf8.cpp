/*
 * Strict UTF-8 handling for pasted text. Utf8SequenceLength checks a sequence, and DecodeUtf8 then
 * reads it without checking again, so a caller measures first and decodes only when the length is
 * nonzero. AppendUtf8 encodes a code point back. CountCharacters counts each well-formed sequence
 * or stray byte as one character.
 */
#include "utf8.h"

#include <cstdint>

namespace chem {

int Utf8SequenceLength(std::string_view text, std::size_t i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c < 0x80) return 1;
    int length;
    std::uint32_t code;
    // Leads 0xC0 and 0xC1 are left out because they could only start overlong two-byte forms, so
    // the two-byte case needs no later overlong test.
    if (c >= 0xC2 && c <= 0xDF) {
        length = 2;
        code = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
        length = 3;
        code = c & 0x0F;
    } else if (c >= 0xF0 && c <= 0xF4) {
        length = 4;
        code = c & 0x07;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the text is rejected before any continuation byte is read;
    // for example, lead 0xE2 at the last but one byte leaves 2 bytes where 3 are needed.
    if (text.size() - i < static_cast<std::size_t>(length)) return 0;
    for (int k = 1; k < length; ++k) {
        const auto next = static_cast<unsigned char>(text[i + k]);
        if ((next & 0xC0) != 0x80) return 0;
        code = (code << 6) | (next & 0x3F);
    }
    const bool overlong = (length == 3 && code < 0x800) || (length == 4 && code < 0x10000);
    if (overlong || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
    return length;
}

char32_t DecodeUtf8(std::string_view text, std::size_t i, int length) {
    // Indexed by length, with entry 0 unused; the length must be 1 to 4, as Utf8SequenceLength
    // returns it.
    static const unsigned char LeadMask[5] = {0, 0x7F, 0x1F, 0x0F, 0x07};
    char32_t code = static_cast<unsigned char>(text[i]) & LeadMask[length];
    for (int k = 1; k < length; ++k)
        code = (code << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
    return code;
}

void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

int CountCharacters(std::string_view text) {
    int count = 0;
    for (std::size_t i = 0; i < text.size(); ++count) {
        const int n = Utf8SequenceLength(text, i);
        // A stray byte counts as one character and the walk moves on by one byte, so the bytes E2
        // 82 41 count as three characters.
        i += n == 0 ? 1 : static_cast<std::size_t>(n);
    }
    return count;
}

} // namespace chem
