// The INI properties the program relies on, on texts in memory.
#include "IniDocument.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using ini::IniDocument;
using Keys = std::vector<std::string>;

namespace {

// Parses the text, applies one edit and returns the rewritten text, so each case compares whole
// files.
std::string Edited(const std::string& text, void (*edit)(IniDocument&)) {
    IniDocument document = IniDocument::Parse(text);
    edit(document);
    return document.ToText();
}

// A file as a user might leave it after editing it by hand.
const std::string HandEdited = "; Zerafin settings, edited by hand\r\n"
                               "stray line before any section\r\n"
                               "\r\n"
                               "[calculation]\r\n"
                               "  AUTOPRECISE = 1  \r\n"
                               "# not a comment here, just junk\r\n"
                               "FutureOption=yes\r\n"
                               "\t\r\n"
                               "opAtomWeight=2\r\n"
                               "this line means nothing\r\n"
                               "\r\n"
                               "[ PERFORMANCE ]   ; layout and looks\r\n"
                               "clip=0\r\n"
                               "\r\n";

} // namespace

// The file spells the section "calculation" and the key "AUTOPRECISE" with blanks around it. Every
// spelling below must still find the key, so names match with ASCII letters folded.
TEST(IniDocument, NamesMatchWithoutRegardToLetterCase) {
    const IniDocument document = IniDocument::Parse(HandEdited);
    const struct {
        const char* section;
        const char* key;
        const char* value;
    } cases[] = {
        {"Calculation", "AutoPrecise", "1"},    {"CALCULATION", "autoprecise", "1"},
        {"calculation", "Autoprecise", "1"},    {"Calculation", "OpAtomWeight", "2"},
        {"Calculation", "futureoption", "yes"}, {"Performance", "Clip", "0"},
        {"performance", "CLIP", "0"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(document.Value(c.section, c.key), std::string(c.value))
            << c.section << "/" << c.key;
}

TEST(IniDocument, MissingSectionsKeysAndNonKeyLinesGiveNothing) {
    const IniDocument document = IniDocument::Parse(HandEdited);
    EXPECT_EQ(document.Value("Calculation", "Precise"), std::nullopt);
    EXPECT_EQ(document.Value("Nowhere", "Clip"), std::nullopt);
    // Clip exists only under PERFORMANCE, so this shows that a lookup stays inside the named
    // section.
    EXPECT_EQ(document.Value("Calculation", "Clip"), std::nullopt); // other section's key
    // A line with no equals sign is not a key, even when its whole text is asked for as a key
    // name.
    EXPECT_EQ(document.Value("Calculation", "this line means nothing"), std::nullopt);
    // Lines before the first header belong to no section, not to a section named by the empty
    // string.
    EXPECT_EQ(document.Value("", "stray line before any section"), std::nullopt);
    // The header reads "[ PERFORMANCE ]" followed by a comment, so blanks inside the brackets and
    // the trailing comment are both ignored.
    EXPECT_TRUE(document.HasSection("PERFORMANCE"));
    EXPECT_FALSE(document.HasSection("User Define Atom Weight"));
}

TEST(IniDocument, KeyAndValueAreTrimmedButInnerTextKept) {
    // Only the first equals sign splits the line. The key "Me" and the value "C H3 = x" keep their
    // inner blanks and the later "=".
    const IniDocument document = IniDocument::Parse("[S]\n \t Me \t=\t C H3 = x \t\n");
    EXPECT_EQ(document.Value("S", "Me"), std::string("C H3 = x"));
    EXPECT_EQ(document.Keys("S"), Keys{"Me"});
}

TEST(IniDocument, WritingReplacesInPlaceKeepingTheKeysSpelling) {
    // Section "a" finds [A] and key "FOO" finds foo. Only the value changes, and the file's
    // spelling "foo" stays.
    EXPECT_EQ(
        Edited("[A]\r\nfoo=1\r\nbar=2\r\n", [](IniDocument& d) { d.SetValue("a", "FOO", "3"); }),
        "[A]\r\nfoo=3\r\nbar=2\r\n");
    // Blanks around the old key and value go; the key's spelling and place stay.
    EXPECT_EQ(Edited("[A]\r\n  Autoprecise = 0 \r\nx=1\r\n",
                     [](IniDocument& d) { d.SetValue("A", "AutoPrecise", "1"); }),
              "[A]\r\nAutoprecise=1\r\nx=1\r\n");
}

// A new key goes right after the last key line of its section. It is not placed after trailing
// blanks, a comment or the next header. A missing final line end gets CR LF first, and "[a]"
// counts as section A even when it is the last line.
TEST(IniDocument, NewKeyGoesAfterTheLastKeyOfItsSection) {
    const struct {
        const char* before;
        const char* after;
    } cases[] = {
        {"[A]\r\nx=1\r\n\r\n[B]\r\ny=2\r\n", "[A]\r\nx=1\r\nz=3\r\n\r\n[B]\r\ny=2\r\n"},
        {"[A]\r\n\r\n[B]\r\n", "[A]\r\nz=3\r\n\r\n[B]\r\n"},
        {"[A]\r\nx=1\r\n; about B\r\n[B]\r\n", "[A]\r\nx=1\r\nz=3\r\n; about B\r\n[B]\r\n"},
        {"[A]\r\nx=1\r\njunk\r\ny=2", "[A]\r\nx=1\r\njunk\r\ny=2\r\nz=3\r\n"},
        {"[B]\r\n[a]\r\n", "[B]\r\n[a]\r\nz=3\r\n"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Edited(c.before, [](IniDocument& d) { d.SetValue("A", "z", "3"); }), c.after)
            << c.before;
}

TEST(IniDocument, NewSectionGoesAtTheEndOfTheFile) {
    // The new section follows the existing trailing blank line, and no further blank line is added
    // before its header.
    EXPECT_EQ(Edited("[A]\r\nx=1\r\n\r\n", [](IniDocument& d) { d.SetValue("B", "y", "2"); }),
              "[A]\r\nx=1\r\n\r\n[B]\r\ny=2\r\n");
    EXPECT_EQ(Edited("", [](IniDocument& d) { d.SetValue("B", "y", "2"); }), "[B]\r\ny=2\r\n");
    // A key before any section is no key of a section called "".
    EXPECT_EQ(Edited("y=1\r\n", [](IniDocument& d) { d.SetValue("B", "y", "2"); }),
              "y=1\r\n[B]\r\ny=2\r\n");
}

// Covers replacing a key given in a different case, adding keys to both existing sections and
// appending a new section. The replaced line loses its blanks. Precise=5 lands after opAtomWeight,
// ahead of the junk line. Every untouched line comes back unchanged.
TEST(IniDocument, EveryLineNotWrittenIsKeptByteForByte) {
    IniDocument document = IniDocument::Parse(HandEdited);
    document.SetValue("Calculation", "AutoPrecise", "0");
    document.SetValue("Calculation", "Precise", "5");
    document.SetValue("Performance", "Clip", "1");
    document.SetValue("Performance", "AlphaBlend", "200");
    document.SetValue("User Define Shortened Form", "Me", "CH3");
    EXPECT_EQ(document.ToText(), "; Zerafin settings, edited by hand\r\n"
                                 "stray line before any section\r\n"
                                 "\r\n"
                                 "[calculation]\r\n"
                                 "AUTOPRECISE=0\r\n"
                                 "# not a comment here, just junk\r\n"
                                 "FutureOption=yes\r\n"
                                 "\t\r\n"
                                 "opAtomWeight=2\r\n"
                                 "Precise=5\r\n"
                                 "this line means nothing\r\n"
                                 "\r\n"
                                 "[ PERFORMANCE ]   ; layout and looks\r\n"
                                 "clip=1\r\n"
                                 "AlphaBlend=200\r\n"
                                 "\r\n"
                                 "[User Define Shortened Form]\r\n"
                                 "Me=CH3\r\n");
}

// Both copies of the section, spelled in different cases, lose their header and key lines. The
// comment and the blank line inside the first copy are kept, as the expected text shows.
TEST(IniDocument, EraseSectionRemovesHeaderAndKeysOfEveryCopy) {
    const std::string text = "[Keep]\r\na=1\r\n"
                             "[user define atom weight]\r\nH=1\r\n; a note\r\nXx=5\r\n\r\n"
                             "[Keep2]\r\nb=2\r\n"
                             "[USER DEFINE ATOM WEIGHT]\r\nHe=4\r\n";
    IniDocument document = IniDocument::Parse(text);
    document.EraseSection("User Define Atom Weight");
    EXPECT_EQ(document.ToText(), "[Keep]\r\na=1\r\n; a note\r\n\r\n[Keep2]\r\nb=2\r\n");
    EXPECT_FALSE(document.HasSection("User Define Atom Weight"));
    EXPECT_EQ(document.Value("User Define Atom Weight", "He"), std::nullopt);
    EXPECT_EQ(document.Value("Keep", "a"), std::string("1"));
    EXPECT_EQ(document.Value("Keep2", "b"), std::string("2"));

    document.EraseSection("Not There"); // nothing to do, nothing changes
    EXPECT_EQ(document.ToText(), "[Keep]\r\na=1\r\n; a note\r\n\r\n[Keep2]\r\nb=2\r\n");
}

TEST(IniDocument, KeysAreListedInFileOrderAsSpelled) {
    const IniDocument document = IniDocument::Parse("[S]\r\nzeta=1\r\n; c=3\r\nAlpha=2\r\n"
                                                    "junk\r\n\r\nMe=CH3\r\n[Cu]=x\r\n=nameless\r\n"
                                                    "甲基=CH3\r\n[T]\r\nother=1\r\n");
    // Keys come back as spelled and in file order. The comment, junk, blank and "=nameless" lines
    // give no key. "[Cu]=x" is a key, because a header allows only a comment after its bracket.
    EXPECT_EQ(document.Keys("s"), (Keys{"zeta", "Alpha", "Me", "[Cu]", "甲基"}));
    EXPECT_EQ(document.Keys("T"), Keys{"other"});
    EXPECT_EQ(document.Keys("missing"), Keys{});
}

// Value sees only the first "Me" in the first [S]. The later "ME", the duplicate [s] section and
// its x are ignored.
TEST(IniDocument, DuplicateKeysAndSectionsUseTheFirst) {
    IniDocument document = IniDocument::Parse("[S]\r\nMe=1\r\nME=2\r\n[s]\r\nme=3\r\nx=4\r\n");
    EXPECT_EQ(document.Value("S", "me"), std::string("1"));
    EXPECT_EQ(document.Value("S", "x"), std::nullopt);
    document.SetValue("S", "mE", "9");
    // SetValue edits that same first line, keeping its spelling "Me", and leaves the duplicates
    // untouched.
    EXPECT_EQ(document.ToText(), "[S]\r\nMe=9\r\nME=2\r\n[s]\r\nme=3\r\nx=4\r\n");
}

TEST(IniDocument, ReadsAnyLineEndAndWritesCrLf) {
    const char* texts[] = {
        "[A]\nx=1\n\n[B]\ny=2\n",           // LF
        "[A]\r\nx=1\r\n\r\n[B]\r\ny=2\r\n", // CR LF
        "[A]\rx=1\r\r[B]\ry=2\r",           // CR
        "[A]\nx=1\r\n\r[B]\r\ny=2",         // mixed, no final line end
    };
    // Each text uses different line ends, and the last one has no final line end. All give the
    // same keys, and ToText writes CR LF after every line.
    for (const char* text : texts) {
        const IniDocument document = IniDocument::Parse(text);
        EXPECT_EQ(document.Value("A", "x"), std::string("1")) << text;
        EXPECT_EQ(document.Value("B", "y"), std::string("2")) << text;
        EXPECT_EQ(document.ToText(), "[A]\r\nx=1\r\n\r\n[B]\r\ny=2\r\n") << text;
    }
}

TEST(IniDocument, HeaderNeedsNothingButACommentAfterTheBracket) {
    const IniDocument document =
        IniDocument::Parse("[A] ; note\r\nx=1\r\n[Cu]=2\r\n[B]junk\r\ny=3\r\n");
    // "[Cu]=2" and "[B]junk" have text after the bracket, so they stay lines of section A. This is
    // why y=3 is listed under A.
    EXPECT_EQ(document.Keys("A"), (Keys{"x", "[Cu]", "y"}));
    EXPECT_FALSE(document.HasSection("Cu"));
    EXPECT_FALSE(document.HasSection("B"));
}

TEST(IniDocument, WrittenTextParsesBackToTheSameText) {
    IniDocument document = IniDocument::Parse(HandEdited);
    document.SetValue("Performance", "Width", "600");
    const std::string once = document.ToText();
    // ToText output parses back to itself, so saving twice in a row changes nothing.
    EXPECT_EQ(IniDocument::Parse(once).ToText(), once);
}
