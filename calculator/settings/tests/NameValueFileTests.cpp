// The editors' name=value files: how lines become rows, and files from other editors.
#include "NameValueFile.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

using ini::TNameValueRow;
using ini::TNameValueRows;

namespace ini {
// Lets GoogleTest print a row as {Name|Value} when a comparison fails. It sits in namespace ini so
// that argument-dependent lookup finds it.
void PrintTo(const TNameValueRow& row, std::ostream* out) {
    *out << "{" << row.Name << "|" << row.Value << "}";
}
} // namespace ini

namespace {

const std::u16string Utf16Text = u"\u7532\u57FA=CH3\r\nPh=C6H5"; // 甲基=CH3, Ph=C6H5

// Writes each 16-bit unit as two bytes in the chosen order. No byte-order mark is added; callers
// prepend it.
std::string Utf16(const std::u16string& text, bool bigEndian) {
    std::string bytes;
    for (char16_t unit : text) {
        const char hi = static_cast<char>(unit >> 8), lo = static_cast<char>(unit & 0xFF);
        bytes += bigEndian ? hi : lo;
        bytes += bigEndian ? lo : hi;
    }
    return bytes;
}

} // namespace

// Lines split at CR, LF or CR LF, and LF followed by CR counts as two line ends. Each line splits
// at its first "=", a line without one is all value, and blanks are kept. A line end after the
// last line adds no row.
TEST(NameValueLines, LinesBecomeRows) {
    const struct {
        const char* name;
        std::string text;
        TNameValueRows rows;
    } cases[] = {
        {"empty text", "", {}},
        {"CR LF after the last line adds no row", "Ph=C6H5\r\n", {{"Ph", "C6H5"}}},
        {"last line without a line end", "Ph=C6H5\r\nMe=CH3", {{"Ph", "C6H5"}, {"Me", "CH3"}}},
        {"LF and CR alone", "a=1\nb=2\rc=3\n", {{"a", "1"}, {"b", "2"}, {"c", "3"}}},
        {"split at the first equals sign", "a=b=c\r\n", {{"a", "b=c"}}},
        {"no equals sign: all value", "C6H5\r\n", {{"", "C6H5"}}},
        {"empty line: empty row", "a=1\r\n\r\nb=2\r\n", {{"a", "1"}, {"", ""}, {"b", "2"}}},
        {"LF CR is two line ends", "a=1\n\rb=2", {{"a", "1"}, {"", ""}, {"b", "2"}}},
        {"blanks are kept", " a = 1 \r\n", {{" a ", " 1 "}}},
        {"empty name and value", "=\r\n", {{"", ""}}},
    };
    for (const auto& c : cases) EXPECT_EQ(ini::ParseNameValueLines(c.text), c.rows) << c.name;
}

TEST(NameValueLines, EveryRowEndsInCrLf) {
    // Every row, even an empty one, is written with "=" and CR LF. An empty list gives empty text.
    EXPECT_EQ(ini::FormatNameValueLines({{"Ph", "C6H5"}, {"", ""}, {"a", "b=c"}}),
              "Ph=C6H5\r\n=\r\na=b=c\r\n");
    EXPECT_EQ(ini::FormatNameValueLines({}), "");
}

TEST(NameValueFile, SavedRowsLoadBackTheSame) {
    TempFolder folder;
    const std::string path = folder.File("names.txt");
    // 甲基 (methyl) and a character outside the BMP, as typed into the editor.
    const TNameValueRows rows = {
        {"\xE7\x94\xB2\xE5\x9F\xBA", "CH3"}, {"Ph", "C6H5"}, {"", "\xF0\x9F\x98\x80"}, {"Et", ""}};
    // The rows hold an empty name, an empty value and a four-byte UTF-8 character, all of which
    // must survive the write and read unchanged.
    ASSERT_TRUE(ini::WriteNameValueFile(path, rows));
    EXPECT_EQ(ReadBytes(path), "\xE7\x94\xB2\xE5\x9F\xBA=CH3\r\nPh=C6H5\r\n=\xF0\x9F\x98\x80\r\n"
                               "Et=\r\n"); // UTF-8 without a byte-order mark
    TNameValueRows loaded;
    EXPECT_EQ(ini::ReadNameValueFile(path, loaded), ini::FileReadStatus::Read);
    EXPECT_EQ(loaded, rows);
}

TEST(NameValueFile, FilesFromOtherEditorsReadAsTheSameRows) {
    const TNameValueRows expected = {{"\xE7\x94\xB2\xE5\x9F\xBA", "CH3"}, {"Ph", "C6H5"}};
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"UTF-8", "\xE7\x94\xB2\xE5\x9F\xBA=CH3\r\nPh=C6H5\r\n"},
        {"UTF-8 with BOM and LF", "\xEF\xBB\xBF\xE7\x94\xB2\xE5\x9F\xBA=CH3\nPh=C6H5\n"},
        {"GB18030 (Chinese Windows)", "\xBC\xD7\xBB\xF9=CH3\r\nPh=C6H5"},
        {"UTF-16 LE with BOM", "\xFF\xFE" + Utf16(Utf16Text, false)},
        {"UTF-16 BE with BOM", "\xFE\xFF" + Utf16(Utf16Text, true)},
    };
    TempFolder folder;
    // The same path is rewritten for each case. Every encoding, with or without a mark or a final
    // line end, must give the same two rows.
    for (const auto& c : cases) {
        const std::string path = folder.File("list.txt");
        WriteBytes(path, c.bytes);
        TNameValueRows rows;
        EXPECT_EQ(ini::ReadNameValueFile(path, rows), ini::FileReadStatus::Read) << c.name;
        EXPECT_EQ(rows, expected) << c.name;
    }
}

TEST(NameValueFile, FailuresLeaveEverythingAsItWas) {
    TempFolder folder;
    const TNameValueRows before = {{"Me", "CH3"}};
    TNameValueRows rows = before;
    // A missing file returns Missing, and a directory path returns Failed. In both cases the rows
    // passed in stay as they were.
    EXPECT_EQ(ini::ReadNameValueFile(folder.File("missing.txt"), rows),
              ini::FileReadStatus::Missing);
    EXPECT_EQ(ini::ReadNameValueFile(folder.Path(), rows), ini::FileReadStatus::Failed);
    EXPECT_EQ(rows, before);

    // A folder that is a regular file refuses the write even to root.
    WriteBytes(folder.File("plain"), "x");
    // Writing under a regular file fails, and so does writing onto a directory in the next call.
    EXPECT_FALSE(ini::WriteNameValueFile(folder.File("plain") + "/names.txt", rows));
    EXPECT_FALSE(ini::WriteNameValueFile(folder.Path(), rows)); // a folder is no file to replace
    // Only the plain file remains, so neither failed write left a temporary or partial file.
    EXPECT_EQ(folder.Entries(), std::vector<std::string>({"plain"})); // no temporary left
}
