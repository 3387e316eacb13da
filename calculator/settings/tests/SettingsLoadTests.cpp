// Reading the settings file at start-up: defaults, hand-edited files and bad values.
#include "SettingsTestSupport.h"

#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using Names = std::vector<std::string>;

// The test first sets several settings, one custom weight, the short-name tables and the enabled
// flag away from their start-up values. Each expectation below then proves that LoadSettings reset
// that value, and not merely that the fixture left it alone.
TEST_F(SettingsFileTest, MissingFileGivesEveryDefaultAndIsNotCreated) {
    Settings.Precise = 1;
    Settings.OpAtomWeight = 3;
    Settings.GridWidth[2] = 7;
    chem::AtomWeightSets[0][1] = 5.0;
    chem::ShortNameList = {"Me"};
    chem::ShortValueList = {"<CH3>"};
    chem::ShortNamesEnabled = false;

    // The path names a file that does not exist yet, because each test gets a fresh folder.
    LoadSettings(path);

    const TSettings& s = Settings;
    EXPECT_EQ(s.Precise, 4);
    EXPECT_FALSE(s.AutoPrecise);
    EXPECT_EQ(s.OpCorrect, 0);
    EXPECT_EQ(s.OpAtomWeight, 1);
    EXPECT_TRUE(s.OpError);
    EXPECT_TRUE(s.OpCalc);
    EXPECT_TRUE(s.OpShort);
    EXPECT_TRUE(s.OpHistory);
    EXPECT_TRUE(s.Clip);
    EXPECT_FALSE(s.OpOnTop);
    EXPECT_FALSE(s.OpBlend);
    EXPECT_EQ(s.AlphaBlend, 255);
    EXPECT_EQ(s.Left, 130);
    EXPECT_EQ(s.Top, 130);
    EXPECT_EQ(s.Width, 538);
    EXPECT_EQ(s.Height, 253);
    // All four grid column widths must be 100, including GridWidth[2], which was set to 7 above.
    for (int width : s.GridWidth) EXPECT_EQ(width, 100);
    EXPECT_EQ(s.SimpleLeft, 0);
    EXPECT_EQ(s.SimpleTop, 4);
    EXPECT_FALSE(s.isSimpleForm);

    // Elements are indexed from 1 to ElementCount, so slot 0 of a row is never checked. With no
    // file, every custom weight in set 0 must match the precise weight in set 1 bit for bit, so
    // the 5.0 written for hydrogen is gone.
    for (int i = 1; i <= chem::ElementCount; ++i)
        EXPECT_TRUE(SameBits(chem::AtomWeightSets[0][i], chem::AtomWeightSets[1][i])) << i;
    // The active set follows OpAtomWeight, whose default is 1.
    EXPECT_EQ(chem::ActiveWeightSet, 1);
    EXPECT_TRUE(chem::ShortNameList.empty());
    EXPECT_TRUE(chem::ShortValueList.empty());
    EXPECT_TRUE(chem::ShortNamesEnabled);
    // Loading must not create the file: the folder stays empty, and ReadIsSimpleForm on the absent
    // file gives false.
    EXPECT_TRUE(folder.Entries().empty());
    EXPECT_FALSE(ReadIsSimpleForm(path));
}

// A directory standing at the settings path cannot be read as a file, so loading must behave as it
// does with no file at all and reset Precise from 1.
TEST_F(SettingsFileTest, UnreadableFileGivesDefaults) {
    ::mkdir(path.c_str(), 0755); // a folder in place of the file
    Settings.Precise = 1;
    LoadSettings(path);
    // Comparing with a default-built TSettings checks every field in one assertion.
    EXPECT_EQ(Settings, TSettings());
    EXPECT_EQ(chem::ActiveWeightSet, 1);
}

// The file has CRLF line ends, a leading comment, section and key names in mixed case, spaces
// around '=', an unknown key, a line without '=' and an empty line. Every known key must still be
// read from its own section.
TEST_F(SettingsFileTest, HandEditedFileWithOddCaseUnknownKeysCommentsAndJunk) {
    WriteBytes(path, "; my settings\r\n"
                     "[CALCULATION]\r\n"
                     "autoprecise = 1\r\n"
                     "PRECISE=2\r\n"
                     "opcorrect=1\r\n"
                     "OpAtomWeight = 3\r\n"
                     "operror=0\r\n"
                     "Unknown=42\r\n"
                     "garbage line\r\n"
                     "\r\n"
                     "[performance]\r\n"
                     "CLIP=0\r\n"
                     "opontop=1\r\n"
                     "OpBlend=1\r\n"
                     "alphablend=0x80\r\n"
                     "width=700\r\n"
                     "GRIDWIDTH3=55\r\n"
                     "simpletop=0\r\n"
                     "ISSIMPLEFORM=1\r\n"
                     "[user define shortened form]\r\n"
                     "ME=CH3\r\n"
                     "; a comment in the section\r\n"
                     "  Ph = C6H5 \r\n");
    LoadSettings(path);

    TSettings expected;
    expected.AutoPrecise = true;
    expected.Precise = 2;
    expected.OpCorrect = 1;
    expected.OpAtomWeight = 3;
    expected.OpError = false;
    expected.Clip = false;
    expected.OpOnTop = true;
    expected.OpBlend = true;
    // The text "0x80" is read as hexadecimal, so AlphaBlend becomes 128.
    expected.AlphaBlend = 128;
    expected.Width = 700;
    expected.GridWidth[2] = 55;
    expected.SimpleTop = 0;
    expected.isSimpleForm = true;
    EXPECT_EQ(Settings, expected);
    // OpAtomWeight=3 makes weight set 3 the active one.
    EXPECT_EQ(chem::ActiveWeightSet, 3);
    // Names keep their spelling from the file, with the spaces around "  Ph = C6H5 " trimmed, and
    // each value is stored wrapped in angle brackets.
    EXPECT_EQ(chem::ShortNameList, (Names{"ME", "Ph"}));
    EXPECT_EQ(chem::ShortValueList, (Names{"<CH3>", "<C6H5>"}));
    // ReadIsSimpleForm reads the flag straight from the file and finds ISSIMPLEFORM under the
    // lower-case performance section.
    EXPECT_TRUE(ReadIsSimpleForm(path));

    // Saving replaces values where they stand, keeps the file's spelling of every key, appends
    // what was missing after the last key of its section, and leaves every other line alone.
    Settings.Precise = 6;
    // AlphaBlend comes back in decimal, as 128. The missing Calculation keys go in after
    // Unknown=42, ahead of the garbage line. The shortened-form section stays byte for byte.
    // Layout keys such as Left and Height are not added, because a fresh SaveSettings file holds
    // none of them.
    ASSERT_TRUE(SaveSettings(path));
    EXPECT_EQ(ReadBytes(path), "; my settings\r\n"
                               "[CALCULATION]\r\n"
                               "autoprecise=1\r\n"
                               "PRECISE=6\r\n"
                               "opcorrect=1\r\n"
                               "OpAtomWeight=3\r\n"
                               "operror=0\r\n"
                               "Unknown=42\r\n"
                               "OpCalc=1\r\n"
                               "OpShort=1\r\n"
                               "OpHistory=1\r\n"
                               "garbage line\r\n"
                               "\r\n"
                               "[performance]\r\n"
                               "CLIP=0\r\n"
                               "opontop=1\r\n"
                               "OpBlend=1\r\n"
                               "alphablend=128\r\n"
                               "width=700\r\n"
                               "GRIDWIDTH3=55\r\n"
                               "simpletop=0\r\n"
                               "ISSIMPLEFORM=1\r\n"
                               "[user define shortened form]\r\n"
                               "ME=CH3\r\n"
                               "; a comment in the section\r\n"
                               "  Ph = C6H5 \r\n");
}

// Every round loads from a fresh one-key file. Loading starts from the defaults, where AutoPrecise
// is false, so a true can only come from the key in that spelling.
TEST_F(SettingsFileTest, AutoPreciseIsFoundInAnyLetterCase) {
    for (const char* key :
         {"AutoPrecise", "Autoprecise", "autoprecise", "AUTOPRECISE", "aUtOpReCiSe"}) {
        WriteBytes(path, std::string("[calculation]\r\n") + key + "=1\r\n");
        LoadSettings(path);
        EXPECT_TRUE(Settings.AutoPrecise) << key;
    }
}

// Each case writes a one-key file and checks one int field through a pointer to member. A value
// inside the key's range is kept, and so is one written in 0x hex. A value outside the range, or
// text that is not a whole integer, gives the key's default.
TEST_F(SettingsFileTest, OutOfRangeAndNonNumericIntegersTakeTheKeysDefault) {
    const struct {
        const char* section;
        const char* key;
        const char* text;
        int TSettings::*field;
        int expected;
    } cases[] = {
        {"Calculation", "Precise", "6", &TSettings::Precise, 6},
        {"Calculation", "Precise", "0", &TSettings::Precise, 0},
        {"Calculation", "Precise", "7", &TSettings::Precise, 4},
        {"Calculation", "Precise", "-1", &TSettings::Precise, 4},
        {"Calculation", "Precise", "0x5", &TSettings::Precise, 5},
        {"Calculation", "Precise", "3.5", &TSettings::Precise, 4},
        {"Calculation", "Precise", "", &TSettings::Precise, 4},
        {"Calculation", "OpCorrect", "2", &TSettings::OpCorrect, 2},
        {"Calculation", "OpCorrect", "3", &TSettings::OpCorrect, 0},
        {"Calculation", "OpCorrect", "-1", &TSettings::OpCorrect, 0},
        {"Calculation", "OpAtomWeight", "4", &TSettings::OpAtomWeight, 4},
        {"Calculation", "OpAtomWeight", "0", &TSettings::OpAtomWeight, 0},
        {"Calculation", "OpAtomWeight", "5", &TSettings::OpAtomWeight, 1},
        {"Calculation", "OpAtomWeight", "-1", &TSettings::OpAtomWeight, 1},
        {"Calculation", "OpAtomWeight", "0x4", &TSettings::OpAtomWeight, 4},
        {"Calculation", "OpAtomWeight", "custom", &TSettings::OpAtomWeight, 1},
        {"Calculation", "OpAtomWeight", "99999999999", &TSettings::OpAtomWeight, 1},
        {"Performance", "AlphaBlend", "0", &TSettings::AlphaBlend, 0},
        {"Performance", "AlphaBlend", "255", &TSettings::AlphaBlend, 255},
        {"Performance", "AlphaBlend", "256", &TSettings::AlphaBlend, 255},
        {"Performance", "AlphaBlend", "-1", &TSettings::AlphaBlend, 255},
        {"Performance", "AlphaBlend", "0x100", &TSettings::AlphaBlend, 255},
        {"Performance", "Width", "abc", &TSettings::Width, 538},
        {"Performance", "Left", "-20", &TSettings::Left, -20},
        {"Performance", "Top", "0x10", &TSettings::Top, 16},
        {"Performance", "SimpleTop", "", &TSettings::SimpleTop, 4},
        {"Performance", "SimpleLeft", "1e3", &TSettings::SimpleLeft, 0},
        // a key in the other section is not this key
        {"Performance", "Precise", "2", &TSettings::Precise, 4},
        {"Calculation", "AlphaBlend", "10", &TSettings::AlphaBlend, 255},
    };
    // Precise takes 0 to 6, so "7" and "-1" give 4. OpAtomWeight takes 0 to 4, so "5" gives 1.
    // AlphaBlend takes 0 to 255, so "0x100" (256) gives 255. "99999999999" does not fit an int and
    // gives 1. Left and Top have no lower bound shown here, so -20 is kept.
    for (const auto& c : cases) {
        WriteBytes(path, std::string("[") + c.section + "]\r\n" + c.key + "=" + c.text + "\r\n");
        LoadSettings(path);
        // The message names the section, key and text, so a failing case can be told apart from
        // the others.
        EXPECT_EQ(Settings.*c.field, c.expected) << c.section << "/" << c.key << "=" << c.text;
        // Whatever the file says, the active set is a valid one, and it is the chosen one.
        EXPECT_EQ(chem::ActiveWeightSet, Settings.OpAtomWeight) << c.key << "=" << c.text;
    }
}

// Booleans are parsed as integers, so 2, 7 and -1 all read as true and "0x0" reads as false. Words
// such as "no", "false" and "yes" are not numbers and leave the default, which is true for OpError
// and OpCalc and false for OpOnTop.
TEST_F(SettingsFileTest, BooleansReadAsIntegersAndNonNumbersTakeTheDefault) {
    const struct {
        const char* section;
        const char* key;
        const char* text;
        bool TSettings::*field;
        bool expected;
    } cases[] = {
        {"Calculation", "OpError", "0", &TSettings::OpError, false},
        {"Calculation", "OpError", "2", &TSettings::OpError, true},
        {"Calculation", "OpError", "no", &TSettings::OpError, true},
        {"Calculation", "OpShort", "0", &TSettings::OpShort, false},
        {"Calculation", "OpHistory", "0x0", &TSettings::OpHistory, false},
        {"Calculation", "OpCalc", "false", &TSettings::OpCalc, true},
        {"Calculation", "AutoPrecise", "-1", &TSettings::AutoPrecise, true},
        {"Performance", "OpOnTop", "yes", &TSettings::OpOnTop, false},
        {"Performance", "OpOnTop", "7", &TSettings::OpOnTop, true},
        {"Performance", "Clip", "0", &TSettings::Clip, false},
        {"Performance", "OpBlend", "1", &TSettings::OpBlend, true},
        {"Performance", "isSimpleForm", "1", &TSettings::isSimpleForm, true},
    };
    for (const auto& c : cases) {
        WriteBytes(path, std::string("[") + c.section + "]\r\n" + c.key + "=" + c.text + "\r\n");
        LoadSettings(path);
        EXPECT_EQ(Settings.*c.field, c.expected) << c.key << "=" << c.text;
    }
    // Loading OpShort=0 also clears chem::ShortNamesEnabled, which the fixture had set to true.
    WriteBytes(path, "[Calculation]\r\nOpShort=0\r\n");
    LoadSettings(path);
    EXPECT_FALSE(chem::ShortNamesEnabled);
}

// Custom weights are parsed as floating-point numbers with the spaces around them trimmed. "abc",
// an empty value, "24,305" with its comma, and "inf" are all rejected.
TEST_F(SettingsFileTest, MissingOrBadCustomWeightsTakeThePreciseWeight) {
    WriteBytes(path, "[User Define Atom Weight]\r\n"
                     "H=1.008\r\n"
                     "He=abc\r\n"
                     "C = 12 \r\n"
                     "O=\r\n"
                     "Na=22.98976928\r\n"
                     "Mg=24,305\r\n"
                     "Al=inf\r\n"
                     "cl=35.5\r\n");
    LoadSettings(path);
    const auto& custom = chem::AtomWeightSets[0];
    const auto& precise = chem::AtomWeightSets[1];
    EXPECT_EQ(custom[1], 1.008);
    EXPECT_EQ(custom[6], 12.0);
    EXPECT_EQ(custom[11], 22.98976928);
    EXPECT_EQ(custom[17], 35.5);                   // keys match in any letter case
    // Elements 2 (He), 8 (O), 12 (Mg) and 13 (Al) had bad text, and 3, 26 and 111 had no key. All
    // of them must hold the precise weight.
    for (int element : {2, 3, 8, 12, 13, 26, 111}) // bad text or no key
        EXPECT_TRUE(SameBits(custom[element], precise[element])) << element;
    // No OpAtomWeight key is present, so its default 1 stays selected.
    EXPECT_EQ(chem::ActiveWeightSet, 1) << "the custom set is stored, not selected";
}

// OpAtomWeight=0 selects the custom set, and the active row then holds its values. H (1.5) and C
// (12) come from the file; O, element 8, has no key and takes the precise weight.
TEST_F(SettingsFileTest, SavedCustomSetIsTheActiveOneAfterStart) {
    WriteBytes(path, "[Calculation]\r\nOpAtomWeight=0\r\n"
                     "[User Define Atom Weight]\r\nH=1.5\r\nC=12\r\n");
    LoadSettings(path);
    EXPECT_EQ(chem::ActiveWeightSet, 0);
    EXPECT_EQ(chem::ActiveAtomWeights[1], 1.5);
    EXPECT_EQ(chem::ActiveAtomWeights[6], 12.0);
    EXPECT_TRUE(SameBits(chem::ActiveAtomWeights[8], chem::AtomWeightSets[1][8]));
}

// A value is everything after the first '=', so "Eq=a=b" gives "<a=b>", and an empty value still
// gives "<>". A UTF-8 name is kept as its bytes, and the order of the file is kept.
TEST_F(SettingsFileTest, ShortNamesLoadInFileOrderWithTheirBrackets) {
    WriteBytes(path, "[User Define Shortened Form]\r\n"
                     "Ph=C6H5\r\n"
                     "Me=CH3\r\n"
                     "\xE7\x94\xB2\xE5\x9F\xBA=CH3\r\n" // 甲基
                     "Eq=a=b\r\n"
                     "Empty=\r\n"
                     "Ac=CH3CO\r\n");
    LoadSettings(path);
    EXPECT_EQ(chem::ShortNameList,
              (Names{"Ph", "Me", "\xE7\x94\xB2\xE5\x9F\xBA", "Eq", "Empty", "Ac"}));
    EXPECT_EQ(chem::ShortValueList, (Names{"<C6H5>", "<CH3>", "<CH3>", "<a=b>", "<>", "<CH3CO>"}));
}

// These bytes are not valid UTF-8. The names must still come out in UTF-8 once the file has been
// read as GB18030.
TEST_F(SettingsFileTest, ChineseShortNameFromAGb18030File) {
    // As saved by the Windows program on Chinese Windows: 甲基 = BC D7 BB F9, 乙基 = D2 D2 BB F9.
    WriteBytes(path,
               "[User Define Shortened Form]\r\n\xBC\xD7\xBB\xF9=CH3\r\n\xD2\xD2\xBB\xF9=C2H5\r\n");
    LoadSettings(path);
    EXPECT_EQ(chem::ShortNameList, (Names{"\xE7\x94\xB2\xE5\x9F\xBA", "\xE4\xB9\x99\xE5\x9F\xBA"}));
    EXPECT_EQ(chem::ShortValueList, (Names{"<CH3>", "<C2H5>"}));
}

// The cut counts characters, not bytes. The 3000 ASCII bytes keep 2047. The 3000 three-byte
// characters keep 2047 × 3 = 6141 bytes, so no character is split. A value of exactly 2047
// characters is kept whole.
TEST_F(SettingsFileTest, LongShortNameValuesAreCutAt2047Characters) {
    const std::string ascii(3000, 'C');
    std::string chinese;
    for (int i = 0; i < 3000; ++i) chinese += "\xE7\x94\xB2"; // 甲, three bytes
    WriteBytes(path, "[User Define Shortened Form]\r\nA=" + ascii + "\r\nB=" + chinese +
                         "\r\nC=" + ascii.substr(0, 2047) + "\r\n");
    LoadSettings(path);
    ASSERT_EQ(chem::ShortValueList.size(), 3u);
    EXPECT_EQ(chem::ShortValueList[0], "<" + ascii.substr(0, 2047) + ">");
    EXPECT_EQ(chem::ShortValueList[1], "<" + chinese.substr(0, 2047 * 3) + ">");
    EXPECT_EQ(chem::ShortValueList[2], "<" + ascii.substr(0, 2047) + ">");
}

// A missing file gives false, and so does a value that is not a number. Any nonzero integer gives
// true. The key counts only under Performance, in any letter case.
TEST_F(SettingsFileTest, ReadIsSimpleFormAlone) {
    const struct {
        const char* file; // nullptr: no file
        bool expected;
    } cases[] = {
        {nullptr, false},
        {"[Performance]\r\nisSimpleForm=1\r\n", true},
        {"[performance]\r\nISSIMPLEFORM=2\r\n", true},
        {"[Performance]\r\nisSimpleForm=0\r\n", false},
        {"[Performance]\r\nisSimpleForm=yes\r\n", false},
        {"[Calculation]\r\nisSimpleForm=1\r\n", false},
    };
    for (const auto& c : cases) {
        ::unlink(path.c_str());
        if (c.file) WriteBytes(path, c.file);
        EXPECT_EQ(ReadIsSimpleForm(path), c.expected) << (c.file ? c.file : "no file");
    }
}
