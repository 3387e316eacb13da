// The INI file on disk: missing files, encodings, typed values and the atomic save.
#include "IniFile.h"

#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "TempFolder.h"

using Names = std::vector<std::string>;

namespace {

// Writes the FF FE mark, then each unit low byte first. The texts passed in stay within the BMP,
// so no surrogate pairs are needed.
std::string Utf16Le(const std::u16string& text) {
    std::string bytes = "\xFF\xFE";
    for (char16_t unit : text) {
        bytes += static_cast<char>(unit & 0xFF);
        bytes += static_cast<char>(unit >> 8);
    }
    return bytes;
}

} // namespace

TEST(IniFile, MissingFileReadsAsEmptyAndIsNoError) {
    TempFolder folder;
    // Covers both a missing file and a missing parent folder. In each, Load succeeds and every
    // typed reader returns its default.
    for (const std::string& path :
         {folder.File("Zerafin.INI"), folder.File("no/such/Zerafin.INI")}) {
        IniFile ini(path);
        EXPECT_TRUE(ini.Load()) << path;
        EXPECT_EQ(ini.ReadString("Calculation", "Precise", "dflt"), "dflt");
        EXPECT_EQ(ini.ReadInteger("Calculation", "Precise", 4), 4);
        EXPECT_TRUE(ini.ReadBool("Calculation", "OpError", true));
        EXPECT_EQ(ini.ReadFloat("W", "H", 1.5), 1.5);
        EXPECT_TRUE(ini.ReadSectionKeys("W").empty());
        EXPECT_EQ(ini.Text(), "");
    }
    // An empty folder listing proves that neither Load nor the reads created a file or folder.
    EXPECT_TRUE(folder.Entries().empty()) << "reading must not create the file";
}

TEST(IniFile, FileThatCannotBeReadIsReportedByLoad) {
    TempFolder folder;
    const std::string path = folder.File("Zerafin.INI");
    ::mkdir(path.c_str(), 0755); // a folder where the file should be
    IniFile ini(path);
    EXPECT_FALSE(ini.Load());
    EXPECT_EQ(ini.ReadInteger("Calculation", "Precise", 4), 4);
}

TEST(IniFile, UnreadableFileIsReportedByLoad) {
    // Root bypasses file permissions, so the chmod below would not stop the read.
    if (::geteuid() == 0) GTEST_SKIP() << "root reads files whatever their permissions";
    TempFolder folder;
    const std::string path = folder.File("Zerafin.INI");
    WriteBytes(path, "[Calculation]\r\nPrecise=2\r\n");
    ::chmod(path.c_str(), 0);
    IniFile ini(path);
    EXPECT_FALSE(ini.Load());
}

TEST(IniFile, SavesUtf8WithoutBomAndCrLfWhateverItRead) {
    TempFolder folder;
    const std::string path = folder.File("Zerafin.INI");
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"UTF-8, LF", "; note\n[S]\n\xE7\x94\xB2\xE5\x9F\xBA=CH3\n"},
        {"UTF-8 with BOM, CR", "\xEF\xBB\xBF; note\r[S]\r\xE7\x94\xB2\xE5\x9F\xBA=CH3\r"},
        {"GB18030, CR LF", "; note\r\n[S]\r\n\xBC\xD7\xBB\xF9=CH3\r\n"},
        {"UTF-16 LE", Utf16Le(u"; note\n[S]\n甲基=CH3\n")},
    };
    // The same path is rewritten with each encoding and line-end style. After Et is added, Save
    // must write UTF-8 with no byte-order mark and with CR LF, whatever form was read.
    for (const auto& c : cases) {
        WriteBytes(path, c.bytes);
        IniFile ini(path);
        ASSERT_TRUE(ini.Load()) << c.name;
        // The lower-case "s" still finds [S], and the key comes back as UTF-8, so the conversion
        // already happened in Load.
        EXPECT_EQ(ini.ReadSectionKeys("s"), Names{"\xE7\x94\xB2\xE5\x9F\xBA"}) << c.name;
        EXPECT_EQ(ini.ReadString("S", "\xE7\x94\xB2\xE5\x9F\xBA", ""), "CH3") << c.name;
        ini.WriteString("S", "Et", "C2H5");
        ASSERT_TRUE(ini.Save()) << c.name;
        EXPECT_EQ(ReadBytes(path), "; note\r\n[S]\r\n\xE7\x94\xB2\xE5\x9F\xBA=CH3\r\nEt=C2H5\r\n")
            << c.name;
    }
}

TEST(IniFile, TypedValuesRoundTrip) {
    TempFolder folder;
    const std::string path = folder.File("Zerafin.INI");
    {
        IniFile ini(path);
        ini.WriteInteger("S", "Int", -42);
        ini.WriteBool("S", "Yes", true);
        ini.WriteBool("S", "No", false);
        ini.WriteFloat("S", "Na", 22.98976928);
        ini.WriteFloat("S", "Tiny", 1.5e-5);
        ini.WriteString("S", "Text", "Ca3(PO4)2");
        ASSERT_TRUE(ini.Save());
    }
    // Booleans are written as 1 and 0. 1.5e-5 is written as "1.5E-005" with a three-digit
    // exponent, and 22.98976928 keeps all its digits.
    EXPECT_EQ(ReadBytes(path), "[S]\r\nInt=-42\r\nYes=1\r\nNo=0\r\nNa=22.98976928\r\n"
                               "Tiny=1.5E-005\r\nText=Ca3(PO4)2\r\n");
    IniFile ini(path);
    ASSERT_TRUE(ini.Load());
    // The lower-case names find values written as S and Int.
    EXPECT_EQ(ini.ReadInteger("s", "int", 0), -42);
    EXPECT_TRUE(ini.ReadBool("S", "YES", false));
    EXPECT_FALSE(ini.ReadBool("S", "no", true));
    EXPECT_EQ(ini.ReadFloat("S", "Na", 0), 22.98976928);
    EXPECT_EQ(ini.ReadFloat("S", "Tiny", 0), 1.5e-5);
    EXPECT_EQ(ini.ReadString("S", "Text", ""), "Ca3(PO4)2");
}

TEST(IniFile, BooleansReadAsIntegers) {
    TempFolder folder;
    const std::string path = folder.File("Zerafin.INI");
    WriteBytes(path, "[S]\r\nA=2\r\nB=-1\r\nC=0\r\nD=0x0\r\nE=0x10\r\nF=yes\r\nG=\r\nH=true\r\n");
    IniFile ini(path);
    ASSERT_TRUE(ini.Load());
    const struct {
        const char* key;
        bool whenDefaultFalse;
        bool whenDefaultTrue;
    } cases[] = {
        {"A", true, true},   {"B", true, true},  {"C", false, false},
        {"D", false, false}, {"E", true, true},  {"F", false, true}, // no integer: default
        {"G", false, true},  {"H", false, true}, {"Missing", false, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ini.ReadBool("S", c.key, false), c.whenDefaultFalse) << c.key;
        EXPECT_EQ(ini.ReadBool("S", c.key, true), c.whenDefaultTrue) << c.key;
    }
}

TEST(IniFile, SaveLeavesNothingButTheFile) {
    TempFolder folder;
    const std::string path = folder.File("Zerafin.INI");
    IniFile ini(path);
    ini.WriteInteger("Calculation", "Precise", 3);
    ASSERT_TRUE(ini.Save());
    ini.WriteInteger("Calculation", "Precise", 5);
    ASSERT_TRUE(ini.Save());
    // After two saves only the target remains, so neither save left a temporary file behind.
    EXPECT_EQ(folder.Entries(), Names{"Zerafin.INI"});
    EXPECT_EQ(ReadBytes(path), "[Calculation]\r\nPrecise=5\r\n");
}

TEST(IniFile, SaveKeepsTheFilesPermissions) {
    TempFolder folder;
    const std::string path = folder.File("Zerafin.INI");
    WriteBytes(path, "[S]\r\nx=1\r\n");
    ::chmod(path.c_str(), 0640);
    IniFile ini(path);
    ASSERT_TRUE(ini.Load());
    ini.WriteInteger("S", "x", 2);
    ASSERT_TRUE(ini.Save());
    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    // The mode bits after Save must still be the 0640 that was set before.
    EXPECT_EQ(info.st_mode & 07777, 0640u);
}

TEST(IniFile, SaveThroughASymbolicLinkKeepsTheLink) {
    TempFolder folder;
    const std::string real = folder.File("real.ini");
    const std::string link = folder.File("Zerafin.INI");
    WriteBytes(real, "[S]\r\nx=1\r\n");
    // The link is relative to its folder. After Save, lstat must still see a link and the target
    // must hold the new content, with no third entry.
    ASSERT_EQ(::symlink("real.ini", link.c_str()), 0);
    IniFile ini(link);
    ASSERT_TRUE(ini.Load());
    ini.WriteInteger("S", "x", 2);
    ASSERT_TRUE(ini.Save());
    struct stat info {};
    ASSERT_EQ(::lstat(link.c_str(), &info), 0);
    EXPECT_TRUE(S_ISLNK(info.st_mode));
    EXPECT_EQ(ReadBytes(real), "[S]\r\nx=2\r\n");
    EXPECT_EQ(folder.Entries(), (Names{"Zerafin.INI", "real.ini"}));
}

TEST(IniFile, SaveFailsWhenTheFolderCannotExist) {
    // The parent is a regular file: no one, root included, can create anything in it.
    TempFolder folder;
    WriteBytes(folder.File("plain"), "not a folder");
    IniFile ini(folder.File("plain/Zerafin.INI"));
    // A path under a regular file loads as a missing file, but Save cannot create anything there.
    EXPECT_TRUE(ini.Load());
    ini.WriteInteger("Calculation", "Precise", 3);
    EXPECT_FALSE(ini.Save());
    // The plain file remains alone and unchanged, so the failed save left nothing behind.
    EXPECT_EQ(folder.Entries(), Names{"plain"});
    EXPECT_EQ(ReadBytes(folder.File("plain")), "not a folder");
}

TEST(IniFile, SaveFailsWhenTheTargetIsAFolder) {
    TempFolder folder;
    const std::string path = folder.File("Zerafin.INI");
    ::mkdir(path.c_str(), 0755);
    IniFile ini(path);
    ini.WriteInteger("Calculation", "Precise", 3);
    EXPECT_FALSE(ini.Save());
    EXPECT_EQ(folder.Entries(), Names{"Zerafin.INI"});
}

TEST(IniFile, SaveFailsInAReadOnlyFolder) {
    // Root can write into a read-only folder, so the failure expected below would not occur.
    if (::geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
    TempFolder folder;
    const std::string path = folder.File("Zerafin.INI");
    WriteBytes(path, "[S]\r\nx=1\r\n");
    ::chmod(folder.Path().c_str(), 0555);
    IniFile ini(path);
    ASSERT_TRUE(ini.Load());
    ini.WriteInteger("S", "x", 2);
    // With the folder at mode 0555, Save fails and the file keeps its old content.
    EXPECT_FALSE(ini.Save());
    EXPECT_EQ(ReadBytes(path), "[S]\r\nx=1\r\n");
}

// A disk that fills up in the middle of the write: the file size limit makes write() fail
// part-way through, as a full disk does, for root too.
TEST(IniFile, FailedWriteLeavesTheOldFileIntactAndNoTemporaryFile) {
    TempFolder folder;
    const std::string path = folder.File("Zerafin.INI");
    const std::string old = "; keep me\r\n[Calculation]\r\nPrecise=2\r\n";
    WriteBytes(path, old);

    IniFile ini(path);
    ASSERT_TRUE(ini.Load());
    // Two thousand lines of about 20 bytes each far exceed the 4096-byte limit set below, so the
    // write is cut off part-way.
    for (int i = 0; i < 2000; ++i)
        ini.WriteString("User Define Shortened Form", "Name" + std::to_string(i), "C6H5CH2CH2");

    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Passing the file size limit raises SIGXFSZ, which ends the process by default. Ignoring the
    // signal makes write() return an error instead.
    auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // Only the soft limit is lowered, so restoring the saved value is allowed without root.
    small.rlim_cur = 4096;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    // The result is only stored here and checked after the limit and handler are restored, so
    // every expectation runs with normal limits.
    const bool saved_ok = ini.Save();
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_FALSE(saved_ok);
    // The old file is unchanged and is the only entry, so the partial write neither touched the
    // target nor left a file.
    EXPECT_EQ(ReadBytes(path), old);
    EXPECT_EQ(folder.Entries(), Names{"Zerafin.INI"});

    // The document in memory is unaffected by the failed save, so the retry writes all 2000 keys
    // and the original Precise value.
    EXPECT_TRUE(ini.Save()) << "with room again the same content is written";
    IniFile reread(path);
    ASSERT_TRUE(reread.Load());
    EXPECT_EQ(reread.ReadSectionKeys("User Define Shortened Form").size(), 2000u);
    EXPECT_EQ(reread.ReadInteger("Calculation", "Precise", 0), 2);
}
