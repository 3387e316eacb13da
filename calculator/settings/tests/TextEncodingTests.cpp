// Settings files written by Windows editors in other encodings read as the same text.
#include "TextEncoding.h"

#include <gtest/gtest.h>

#include <string>

using ini::DecodeIniBytes;
using ini::IsValidUtf8;

namespace {

// "[User Define Shortened Form]" is plain ASCII in every encoding below; the name is 甲基 (methyl)
// and one value holds U+1F600, which needs a surrogate pair in UTF-16 and four bytes in GB18030.
const std::string Utf8Text = "[S]\r\n\xE7\x94\xB2\xE5\x9F\xBA=CH3\r\nE=\xF0\x9F\x98\x80\r\n";

std::string Utf16(const std::string& asciiOrPairs, bool bigEndian) {
    // Builds UTF-16 from a list of 16-bit units given as pairs of hex digits, 4 per unit.
    std::string bytes;
    for (std::size_t i = 0; i + 4 <= asciiOrPairs.size(); i += 4) {
        const unsigned unit =
            static_cast<unsigned>(std::stoul(asciiOrPairs.substr(i, 4), nullptr, 16));
        const char hi = static_cast<char>(unit >> 8), lo = static_cast<char>(unit & 0xFF);
        bytes += bigEndian ? hi : lo;
        bytes += bigEndian ? lo : hi;
    }
    return bytes;
}

// Utf8Text as UTF-16 code units.
const std::string Utf16Units = "005B0053005D000D000A"      // [S] CR LF
                               "753257FA003D004300480033"  // 甲基=CH3
                               "000D000A"                  // CR LF
                               "0045003DD83DDE00000D000A"; // E=U+1F600 CR LF

} // namespace

TEST(DecodeIniBytes, EncodingsReadAsTheSameText) {
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"UTF-8", Utf8Text},
        {"UTF-8 with BOM", "\xEF\xBB\xBF" + Utf8Text},
        {"UTF-16 LE with BOM", "\xFF\xFE" + Utf16(Utf16Units, false)},
        {"UTF-16 BE with BOM", "\xFE\xFF" + Utf16(Utf16Units, true)},
        // GB18030 as Chinese Windows writes it: 甲 = BC D7, 基 = BB F9, U+1F600 = 94 39 FC 36.
        {"GB18030", "[S]\r\n\xBC\xD7\xBB\xF9=CH3\r\nE=\x94\x39\xFC\x36\r\n"},
    };
    for (const auto& c : cases) EXPECT_EQ(DecodeIniBytes(c.bytes), Utf8Text) << c.name;
}

TEST(DecodeIniBytes, BrokenUtf16IsRepairedNotDropped) {
    // A lone high surrogate becomes U+FFFD; an odd last byte is dropped.
    EXPECT_EQ(DecodeIniBytes("\xFF\xFE" + Utf16("0041D83D0042", false) + "X"), "A\xEF\xBF\xBD"
                                                                               "B");
    EXPECT_EQ(DecodeIniBytes("\xFE\xFF" + Utf16("DE000041", true)), "\xEF\xBF\xBD"
                                                                    "A");
    EXPECT_EQ(DecodeIniBytes("\xFF\xFE"), "");
}

TEST(DecodeIniBytes, BytesThatAreNeitherUtf8NorGb18030AreKept) {
    // 0x80 and 0xFF stand alone in no GB18030 sequence.
    const std::string bytes = "[S]\r\nkey=\x80\xFF\r\n";
    EXPECT_EQ(DecodeIniBytes(bytes), bytes);
}

TEST(IsValidUtf8, RejectsWhatIsNotStrictUtf8) {
    const struct {
        const char* bytes;
        bool valid;
    } cases[] = {
        {"", true},
        {"plain ASCII", true},
        {"\xE7\x94\xB2", true},      // 甲
        {"\xF0\x9F\x98\x80", true},  // U+1F600
        {"\xF4\x8F\xBF\xBF", true},  // U+10FFFF
        {"\xC0\x80", false},         // overlong NUL
        {"\xE0\x80\x80", false},     // overlong
        {"\xF0\x80\x80\x80", false}, // overlong
        {"\xED\xA0\x80", false},     // surrogate
        {"\xF4\x90\x80\x80", false}, // above U+10FFFF
        {"\xE7\x94", false},         // cut short
        {"\x80", false},             // stray continuation byte
        {"\xBC\xD7\xBB\xF9", false}, // GB18030 甲基
        {"\xE7\x94\x41", false},     // bad continuation byte
    };
    for (const auto& c : cases) EXPECT_EQ(IsValidUtf8(c.bytes), c.valid) << c.bytes;
}
