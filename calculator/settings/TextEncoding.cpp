/*
 * Converts the raw bytes of a settings file to UTF-8 text. DecodeIniBytes tries, in order, a UTF-8
 * byte-order mark, a UTF-16 little- or big-endian mark, valid UTF-8, then GB18030, and otherwise
 * keeps the bytes as they are. The UTF-16 path builds code points from 16-bit units and encodes
 * each one with AppendUtf8. IsValidUtf8 steps through the text by the lengths Utf8SequenceLength
 * reports.
 */
#include "TextEncoding.h"

#include "Gb18030.h"

#include <cstdint>

namespace ini {

namespace {

// The code point's size picks 1 to 4 bytes. For example, U+00E9 is below 0x800, so it gives
// 0xC0|(0xE9>>6)=0xC3 and then 0x80|(0xE9&0x3F)=0xA9.
void AppendUtf8(std::string& out, std::uint32_t code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// Unpaired surrogates become U+FFFD; an odd last byte is dropped.
std::string Utf16ToUtf8(std::string_view bytes, bool bigEndian) {
    auto unit = [&](std::size_t i) -> std::uint32_t {
        auto hi = static_cast<unsigned char>(bytes[bigEndian ? i : i + 1]);
        auto lo = static_cast<unsigned char>(bytes[bigEndian ? i + 1 : i]);
        return (std::uint32_t{hi} << 8) | lo;
    };
    std::string out;
    out.reserve(bytes.size());
    // Rounding the size down to an even number is what drops an odd last byte, so unit(i+1) never
    // reads past the view.
    const std::size_t end = bytes.size() & ~std::size_t{1};
    for (std::size_t i = 0; i < end; i += 2) {
        std::uint32_t code = unit(i);
        // A high surrogate is combined only when a full unit follows it. For example, D83D DE00
        // gives 0x10000 + (0x3D<<10) + 0x200 = 0x1F600.
        if (code >= 0xD800 && code <= 0xDBFF && i + 2 < end) {
            std::uint32_t low = unit(i + 2);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                AppendUtf8(out, 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00));
                i += 2;
                continue;
            }
        }
        // This is reached by a high surrogate without a following low surrogate, or by a lone low
        // surrogate.
        if (code >= 0xD800 && code <= 0xDFFF) code = 0xFFFD;
        AppendUtf8(out, code);
    }
    return out;
}

bool StartsWith(std::string_view bytes, std::string_view prefix) {
    return bytes.substr(0, prefix.size()) == prefix;
}

} // namespace

// The lead byte sets the length and its payload bits. Bytes 0x80–0xC1 and 0xF5 upward fall to the
// else branch: these are continuation bytes, two-byte overlong leads, or leads past U+10FFFF.
std::size_t Utf8SequenceLength(std::string_view bytes, std::size_t i) {
    const auto c = static_cast<unsigned char>(bytes[i]);
    if (c < 0x80) return 1;
    std::size_t length;
    std::uint32_t code;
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
    // The caller guarantees i < size, so this subtraction cannot wrap.
    if (bytes.size() - i < length) return 0;
    for (std::size_t k = 1; k < length; ++k) {
        const auto next = static_cast<unsigned char>(bytes[i + k]);
        if ((next & 0xC0) != 0x80) return 0;
        code = (code << 6) | (next & 0x3F);
    }
    // Two-byte overlongs are already excluded by the lead range, so only three- and four-byte
    // forms need this test. For example, E0 80 80 decodes to 0 and is rejected.
    const bool overlong = (length == 3 && code < 0x800) || (length == 4 && code < 0x10000);
    if (overlong || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
    return length;
}

bool IsValidUtf8(std::string_view bytes) {
    // length is assigned inside the condition before the increment uses it. A 0 returns before i
    // += 0 could repeat forever.
    for (std::size_t i = 0, length; i < bytes.size(); i += length)
        if ((length = Utf8SequenceLength(bytes, i)) == 0) return false;
    return true;
}

std::string DecodeIniBytes(std::string_view bytes) {
    if (StartsWith(bytes, "\xEF\xBB\xBF")) return std::string(bytes.substr(3));
    if (StartsWith(bytes, "\xFF\xFE")) return Utf16ToUtf8(bytes.substr(2), false);
    if (StartsWith(bytes, "\xFE\xFF")) return Utf16ToUtf8(bytes.substr(2), true);
    if (IsValidUtf8(bytes)) return std::string(bytes);
    if (auto converted = Gb18030ToUtf8(bytes)) return *converted;
    return std::string(bytes);
}

} // namespace ini
