// Writing the settings file: key order, the user tables, the window layout, and failures.
#include "IniFile.h"
#include "SettingsTestSupport.h"

#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using Names = std::vector<std::string>;

namespace {

// The program's writes at exit, in their order: compact bar, settings, main window, user tables.
bool SaveAtExit(const std::string& path, bool maximised) {
    // The && chain stops at the first failing write. Each call rewrites the same file, so every
    // write must keep the lines written by the ones before it.
    return SaveCompactBarLayout(path) && SaveSettings(path) &&
           SaveMainWindowLayout(path, maximised) && SaveUserTables(path);
}

// Symbols are collected from index 1 to ElementCount, in element order, which is the key order
// expected for the rewritten atom weight section.
Names AllElementSymbols() {
    Names symbols;
    for (int i = 1; i <= chem::ElementCount; ++i) symbols.emplace_back(chem::ElementSymbols[i]);
    return symbols;
}

} // namespace

// A first save to a new file writes only the Calculation and Performance keys, in a fixed order
// and with their default values. The layout keys appear only once the layout saves run.
TEST_F(SettingsFileTest, FreshFileHoldsTheKeysInTheirOrder) {
    ASSERT_TRUE(SaveSettings(path));
    EXPECT_EQ(ReadBytes(path), "[Calculation]\r\n"
                               "AutoPrecise=0\r\n"
                               "Precise=4\r\n"
                               "OpCorrect=0\r\n"
                               "OpAtomWeight=1\r\n"
                               "OpError=1\r\n"
                               "OpCalc=1\r\n"
                               "OpShort=1\r\n"
                               "OpHistory=1\r\n"
                               "[Performance]\r\n"
                               "Clip=1\r\n"
                               "OpOnTop=0\r\n"
                               "OpBlend=0\r\n"
                               "AlphaBlend=255\r\n");
    Settings.Width = 600;
    Settings.GridWidth[3] = 44;
    // The main window save appends Width, Height, Left, Top and four grid keys after AlphaBlend.
    // The grid keys are numbered from 1, so GridWidth[3] is written as GridWidth4. The compact bar
    // save then appends SimpleLeft, SimpleTop and isSimpleForm after those.
    ASSERT_TRUE(SaveMainWindowLayout(path, false));
    Settings.SimpleLeft = 12;
    ASSERT_TRUE(SaveCompactBarLayout(path));
    const std::string text = ReadBytes(path);
    // Only the tail from AlphaBlend onward is compared, since the keys above it were checked just
    // before.
    EXPECT_EQ(text.substr(text.find("AlphaBlend=255\r\n")),
              "AlphaBlend=255\r\n"
              "Width=600\r\nHeight=253\r\nLeft=130\r\nTop=130\r\n"
              "GridWidth1=100\r\nGridWidth2=100\r\nGridWidth3=100\r\nGridWidth4=44\r\n"
              "SimpleLeft=12\r\nSimpleTop=4\r\nisSimpleForm=0\r\n");
}

// Every field is moved off its default, including a negative Left and an AlphaBlend of zero. The
// round trip therefore proves that each one is both written and read.
TEST_F(SettingsFileTest, EverythingSavedLoadsBackTheSame) {
    TSettings chosen;
    chosen.Precise = 6;
    chosen.AutoPrecise = true;
    chosen.OpCorrect = 2;
    chosen.OpAtomWeight = 0;
    chosen.OpError = false;
    chosen.OpCalc = false;
    chosen.OpShort = false;
    chosen.OpHistory = false;
    chosen.Clip = false;
    chosen.OpOnTop = true;
    chosen.OpBlend = true;
    chosen.AlphaBlend = 0;
    chosen.Left = -5;
    chosen.Top = 20;
    chosen.Width = 800;
    chosen.Height = 600;
    chosen.GridWidth[0] = 50;
    chosen.GridWidth[1] = 60;
    chosen.GridWidth[2] = 70;
    chosen.GridWidth[3] = 80;
    chosen.SimpleLeft = 300;
    chosen.SimpleTop = 0;
    chosen.isSimpleForm = true;
    Settings = chosen;

    // Weights of up to 15 significant digits survive the 15-digit format bit for bit.
    chem::TWeightRow custom = chem::AtomWeightSets[1];
    // Each element gets a value built from its index; element 7, for example, gets 7.123456789012.
    // The lines below add edge values: a tiny weight, a 15-digit integer and a small decimal with
    // many digits.
    for (int i = 1; i <= chem::ElementCount; ++i)
        custom[i] = std::stod(std::to_string(i) + ".123456789012");
    custom[1] = 1.00794;
    custom[2] = 1.23456789012345e-5; // written in scientific notation
    custom[3] = 123456789012345.0;
    custom[6] = 12.0;
    custom[11] = 22.98976928;
    custom[12] = 0.000123456789012345;
    chem::AtomWeightSets[0] = custom;
    // The names include a UTF-8 name, a value holding '=' and an empty value "<>".
    const Names names = {"Ph", "Me", "\xE7\x94\xB2\xE5\x9F\xBA", "Eq", "Ac", "None"};
    const Names values = {"<C6H5>", "<CH3>", "<CH3>", "<a=b>", "<CH3CO>", "<>"};
    chem::ShortNameList = names;
    chem::ShortValueList = values;

    ASSERT_TRUE(SaveAtExit(path, false));
    const std::string firstFile = ReadBytes(path);
    // State is reset before loading, so everything compared afterwards must have come from the
    // file.
    ResetProgramState();
    LoadSettings(path);

    EXPECT_EQ(Settings, chosen);
    for (int i = 1; i <= chem::ElementCount; ++i) {
        EXPECT_TRUE(SameBits(chem::AtomWeightSets[0][i], custom[i]))
            << chem::ElementSymbols[i] << " " << chem::AtomWeightSets[0][i];
        // OpAtomWeight is 0, so after loading the active row must equal the custom set exactly.
        EXPECT_TRUE(SameBits(chem::ActiveAtomWeights[i], custom[i])) << chem::ElementSymbols[i];
    }
    EXPECT_EQ(chem::ActiveWeightSet, 0);
    EXPECT_EQ(chem::ShortNameList, names);
    EXPECT_EQ(chem::ShortValueList, values);
    // OpShort was saved as false, and loading it turns ShortNamesEnabled off.
    EXPECT_FALSE(chem::ShortNamesEnabled);

    // Saving what was loaded changes nothing: the file does not drift from run to run.
    ASSERT_TRUE(SaveAtExit(path, false));
    // Only the settings file is left in the folder, so no temporary or backup file survives the
    // two saves.
    EXPECT_EQ(ReadBytes(path), firstFile);
    EXPECT_EQ(folder.Entries(), Names{"Zerafin.INI"});
}

// Names are matched in any letter case, so "ME" falls on the key "Me". The last value, "<C>", is
// written under the first spelling with its brackets removed, in the order of first appearance.
// Loading back gives two names.
TEST_F(SettingsFileTest, NamesDifferingOnlyInCaseShareOneKey) {
    chem::ShortNameList = {"Me", "Ph", "ME"};
    chem::ShortValueList = {"<CH3>", "<C6H5>", "<C>"};
    ASSERT_TRUE(SaveUserTables(path));
    const std::string text = ReadBytes(path);
    EXPECT_NE(text.find("[User Define Shortened Form]\r\nMe=C\r\nPh=C6H5\r\n"), std::string::npos)
        << text;
    EXPECT_EQ(text.find("ME="), std::string::npos);

    ResetProgramState();
    LoadSettings(path);
    EXPECT_EQ(chem::ShortNameList, (Names{"Me", "Ph"}));
    EXPECT_EQ(chem::ShortValueList, (Names{"<C>", "<C6H5>"}));
}

// After SaveUserTables, the atom weight section holds exactly one key per element, and the
// hand-typed Xx and the Old short name are gone. The file now starts with the comment line, so the
// old table header no longer stands at the front. The Calculation key and the note line are kept.
TEST_F(SettingsFileTest, UserTablesAreRewrittenWholeAndOtherLinesKept) {
    WriteBytes(path, "[User Define Atom Weight]\r\n"
                     "Xx=5\r\n"
                     "H=1.5\r\n"
                     "; weights typed by hand\r\n"
                     "[Calculation]\r\n"
                     "Precise=2\r\n"
                     "my own note\r\n"
                     "[User Define Shortened Form]\r\n"
                     "Old=CH2\r\n"
                     "Me=C\r\n");
    chem::AtomWeightSets[0][1] = 1.25;
    chem::ShortNameList = {"Et", "Me"};
    chem::ShortValueList = {"<C2H5>", "<CH3>"};
    ASSERT_TRUE(SaveUserTables(path));

    IniFile ini(path);
    ASSERT_TRUE(ini.Load());
    EXPECT_EQ(ini.ReadSectionKeys("User Define Atom Weight"), AllElementSymbols());
    EXPECT_EQ(ini.ReadFloat("User Define Atom Weight", "H", 0), 1.25);
    EXPECT_EQ(ini.ReadSectionKeys("User Define Shortened Form"), (Names{"Et", "Me"}));
    // Values are stored without the brackets that the in-memory list keeps.
    EXPECT_EQ(ini.ReadString("User Define Shortened Form", "Me", ""), "CH3");
    const std::string text = ReadBytes(path);
    EXPECT_EQ(
        text.rfind("; weights typed by hand\r\n[Calculation]\r\nPrecise=2\r\nmy own note\r\n", 0),
        0u)
        << text;

    ResetProgramState();
    LoadSettings(path);
    EXPECT_EQ(Settings.Precise, 2);
    EXPECT_EQ(chem::ShortNameList, (Names{"Et", "Me"}));
}

// When the window is maximised, Width, Height, Left and Top keep their saved values, but the grid
// widths are still written. When it is not maximised, all eight keys are written.
TEST_F(SettingsFileTest, MaximisedWindowLeavesTheSavedGeometry) {
    WriteBytes(path, "[Performance]\r\nWidth=600\r\nHeight=400\r\nLeft=10\r\nTop=20\r\n"
                     "GridWidth1=90\r\n");
    Settings.Width = 1920;
    Settings.Height = 1080;
    Settings.Left = 0;
    Settings.Top = 0;
    Settings.GridWidth[0] = 1;
    Settings.GridWidth[1] = 2;
    Settings.GridWidth[2] = 3;
    Settings.GridWidth[3] = 4;
    ASSERT_TRUE(SaveMainWindowLayout(path, true));
    EXPECT_EQ(ReadBytes(path), "[Performance]\r\nWidth=600\r\nHeight=400\r\nLeft=10\r\nTop=20\r\n"
                               "GridWidth1=1\r\nGridWidth2=2\r\nGridWidth3=3\r\nGridWidth4=4\r\n");

    ASSERT_TRUE(SaveMainWindowLayout(path, false));
    EXPECT_EQ(ReadBytes(path), "[Performance]\r\nWidth=1920\r\nHeight=1080\r\nLeft=0\r\nTop=0\r\n"
                               "GridWidth1=1\r\nGridWidth2=2\r\nGridWidth3=3\r\nGridWidth4=4\r\n");
}

// A negative SimpleTop must survive, and ReadIsSimpleForm sees the flag as soon as the save
// returns.
TEST_F(SettingsFileTest, CompactBarLayoutComesBackAtNextStart) {
    Settings.SimpleLeft = 640;
    Settings.SimpleTop = -30; // slid up out of sight
    Settings.isSimpleForm = true;
    ASSERT_TRUE(SaveCompactBarLayout(path));
    EXPECT_TRUE(ReadIsSimpleForm(path));
    ResetProgramState();
    LoadSettings(path);
    EXPECT_EQ(Settings.SimpleLeft, 640);
    EXPECT_EQ(Settings.SimpleTop, -30);
    EXPECT_TRUE(Settings.isSimpleForm);
}

// Every save must return false and, when given a message pointer, set it to "Unable to write to "
// plus the path. A null pointer must be accepted too. No in-memory value may change, and the
// folder must keep only "plain".
TEST_F(SettingsFileTest, WritesThatFailSaySoAndChangeNothing) {
    // The folder cannot exist, since its parent is a regular file: this fails for root too.
    WriteBytes(folder.File("plain"), "x");
    const std::string badPath = folder.File("plain/Zerafin.INI");
    Settings.Precise = 2;
    chem::AtomWeightSets[0][1] = 1.5;
    chem::ShortNameList = {"Me"};
    chem::ShortValueList = {"<CH3>"};
    const TSettings before = Settings;

    const struct {
        const char* name;
        // The lambdas capture nothing, so they convert to this plain function pointer.
        bool (*write)(const std::string&, std::string*);
    } writes[] = {
        {"SaveSettings", [](const std::string& p, std::string* m) { return SaveSettings(p, m); }},
        {"SaveUserTables",
         [](const std::string& p, std::string* m) { return SaveUserTables(p, m); }},
        {"SaveMainWindowLayout",
         [](const std::string& p, std::string* m) { return SaveMainWindowLayout(p, false, m); }},
        {"SaveCompactBarLayout",
         [](const std::string& p, std::string* m) { return SaveCompactBarLayout(p, m); }},
    };
    for (const auto& w : writes) {
        std::string message;
        EXPECT_FALSE(w.write(badPath, &message)) << w.name;
        EXPECT_EQ(message, "Unable to write to " + badPath) << w.name;
        EXPECT_FALSE(w.write(badPath, nullptr)) << w.name;
    }
    EXPECT_EQ(Settings, before);
    EXPECT_EQ(chem::AtomWeightSets[0][1], 1.5);
    EXPECT_EQ(chem::ShortNameList, Names{"Me"});
    EXPECT_EQ(folder.Entries(), Names{"plain"});
}

// The file exists but cannot be read, so saving must fail rather than write over lines it could
// not keep. The test is skipped for root.
TEST_F(SettingsFileTest, ExistingFileThatCannotBeReadIsNotReplaced) {
    if (::geteuid() == 0) GTEST_SKIP() << "root reads files whatever their permissions";
    WriteBytes(path, "[User Define Shortened Form]\r\nMe=CH3\r\n");
    ::chmod(path.c_str(), 0200); // write-only: replacing it would lose the user's table
    std::string message;
    EXPECT_FALSE(SaveSettings(path, &message));
    EXPECT_EQ(message, "Unable to write to " + path);
    ::chmod(path.c_str(), 0600);
    EXPECT_EQ(ReadBytes(path), "[User Define Shortened Form]\r\nMe=CH3\r\n");
}

// A read-only folder makes the save fail. The file keeps Precise=2, and the value 5 in memory is
// not rolled back.
TEST_F(SettingsFileTest, ReadOnlyFolderRefusesTheWrite) {
    if (::geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
    WriteBytes(path, "[Calculation]\r\nPrecise=2\r\n");
    ::chmod(folder.Path().c_str(), 0555);
    Settings.Precise = 5;
    std::string message;
    EXPECT_FALSE(SaveSettings(path, &message));
    EXPECT_EQ(message, "Unable to write to " + path);
    EXPECT_EQ(ReadBytes(path), "[Calculation]\r\nPrecise=2\r\n");
    EXPECT_EQ(Settings.Precise, 5);
}
