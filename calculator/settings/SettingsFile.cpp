// Reading and writing the settings file: which key goes where, and when.
#include "IniFile.h"
#include "Settings.h"
#include "elements.h"
#include "shortnames.h"

#include <algorithm>
#include <cstddef>

namespace {

const std::string Calculation = "Calculation";
const std::string Performance = "Performance";
const std::string WeightSection = "User Define Atom Weight";
const std::string ShortNameSection = "User Define Shortened Form";

constexpr std::size_t MaxShortValueLength = 2047; // characters, as the Windows reader's buffer

// A hand-edited value outside its range takes the key's default, which keeps OpAtomWeight a
// valid index of the weight sets.
int ReadInRange(const IniFile& ini, const std::string& section, const std::string& key,
                int defaultValue, int low, int high) {
    int value = ini.ReadInteger(section, key, defaultValue);
    return (value < low || value > high) ? defaultValue : value;
}

// Cuts after count characters, never inside a UTF-8 sequence.
std::string CutToCharacters(std::string text, std::size_t count) {
    std::size_t characters = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool startsCharacter = (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80;
        if (startsCharacter && characters++ == count) {
            text.resize(i);
            break;
        }
    }
    return text;
}

std::string SymbolOf(int element) {
    return std::string(chem::ElementSymbols[element]);
}

// One atomic rewrite of the file: edit writes its keys into the file as read. The current file is
// read first so that every line this program does not write survives; a file that exists but
// cannot be read must not be replaced by one holding only our keys.
template <typename Edit> bool Rewrite(const std::string& path, std::string* message, Edit edit) {
    IniFile ini(path);
    if (ini.Load()) {
        edit(ini);
        if (ini.Save()) return true;
    }
    if (message) *message = WriteFailureMessage(ini.Path());
    return false;
}

void ReadDialogSettings(const IniFile& ini, TSettings& s) {
    const TSettings d;
    s.AutoPrecise = ini.ReadBool(Calculation, "Autoprecise", d.AutoPrecise);
    s.Precise = ReadInRange(ini, Calculation, "Precise", d.Precise, 0, 6);
    s.OpCorrect = ReadInRange(ini, Calculation, "OpCorrect", d.OpCorrect, 0, 2);
    s.OpAtomWeight =
        ReadInRange(ini, Calculation, "OpAtomWeight", d.OpAtomWeight, 0, chem::WeightSetCount - 1);
    s.OpError = ini.ReadBool(Calculation, "OpError", d.OpError);
    s.OpCalc = ini.ReadBool(Calculation, "OpCalc", d.OpCalc);
    s.OpShort = ini.ReadBool(Calculation, "OpShort", d.OpShort);
    s.OpHistory = ini.ReadBool(Calculation, "OpHistory", d.OpHistory);
    s.Clip = ini.ReadBool(Performance, "Clip", d.Clip);
    s.OpOnTop = ini.ReadBool(Performance, "OpOnTop", d.OpOnTop);
    s.OpBlend = ini.ReadBool(Performance, "OpBlend", d.OpBlend);
    s.AlphaBlend = ReadInRange(ini, Performance, "AlphaBlend", d.AlphaBlend, 0, 255);
}

void ReadLayout(const IniFile& ini, TSettings& s) {
    const TSettings d;
    s.Left = ini.ReadInteger(Performance, "Left", d.Left);
    s.Top = ini.ReadInteger(Performance, "Top", d.Top);
    s.Width = ini.ReadInteger(Performance, "Width", d.Width);
    s.Height = ini.ReadInteger(Performance, "Height", d.Height);
    for (int i = 0; i < 4; ++i)
        s.GridWidth[i] =
            ini.ReadInteger(Performance, "GridWidth" + std::to_string(i + 1), d.GridWidth[i]);
    s.SimpleLeft = ini.ReadInteger(Performance, "SimpleLeft", d.SimpleLeft);
    s.SimpleTop = ini.ReadInteger(Performance, "SimpleTop", d.SimpleTop);
    s.isSimpleForm = ini.ReadBool(Performance, "isSimpleForm", d.isSimpleForm);
}

void ReadCustomWeights(const IniFile& ini) {
    for (int i = 1; i <= chem::ElementCount; ++i)
        chem::AtomWeightSets[0][i] =
            ini.ReadFloat(WeightSection, SymbolOf(i), chem::AtomWeightSets[1][i]);
}

void ReadShortNames(const IniFile& ini) {
    chem::ShortNameList = ini.ReadSectionKeys(ShortNameSection);
    chem::ShortValueList.clear();
    for (const std::string& name : chem::ShortNameList) {
        std::string value = ini.ReadString(ShortNameSection, name, "");
        chem::ShortValueList.push_back("<" + CutToCharacters(value, MaxShortValueLength) + ">");
    }
}

} // namespace

std::string WriteFailureMessage(const std::string& path) {
    return "Unable to write to " + path;
}

void LoadSettings(const std::string& path) {
    IniFile ini(path);
    ini.Load(); // an unreadable file reads as empty: every default applies
    TSettings loaded;
    ReadDialogSettings(ini, loaded);
    ReadLayout(ini, loaded);
    Settings = loaded;
    ReadCustomWeights(ini);
    ReadShortNames(ini);
    // After the weights, so that a saved custom set is the one made active.
    chem::SelectAtomWeightSet(Settings.OpAtomWeight);
    chem::ShortNamesEnabled = Settings.OpShort;
}

bool ReadIsSimpleForm(const std::string& path) {
    IniFile ini(path);
    ini.Load();
    return ini.ReadBool(Performance, "isSimpleForm", TSettings().isSimpleForm);
}

bool SaveSettings(const std::string& path, std::string* message) {
    return Rewrite(path, message, [](IniFile& ini) {
        const TSettings& s = Settings;
        ini.WriteBool(Calculation, "AutoPrecise", s.AutoPrecise);
        ini.WriteInteger(Calculation, "Precise", s.Precise);
        ini.WriteInteger(Calculation, "OpCorrect", s.OpCorrect);
        ini.WriteInteger(Calculation, "OpAtomWeight", s.OpAtomWeight);
        ini.WriteBool(Calculation, "OpError", s.OpError);
        ini.WriteBool(Calculation, "OpCalc", s.OpCalc);
        ini.WriteBool(Calculation, "OpShort", s.OpShort);
        ini.WriteBool(Calculation, "OpHistory", s.OpHistory);
        ini.WriteBool(Performance, "Clip", s.Clip);
        ini.WriteBool(Performance, "OpOnTop", s.OpOnTop);
        ini.WriteBool(Performance, "OpBlend", s.OpBlend);
        ini.WriteInteger(Performance, "AlphaBlend", s.AlphaBlend);
    });
}

bool SaveUserTables(const std::string& path, std::string* message) {
    return Rewrite(path, message, [](IniFile& ini) {
        // Erased and rewritten, so keys that are no element symbol or no longer a short name go.
        ini.EraseSection(WeightSection);
        for (int i = 1; i <= chem::ElementCount; ++i)
            ini.WriteFloat(WeightSection, SymbolOf(i), chem::AtomWeightSets[0][i]);
        ini.EraseSection(ShortNameSection);
        const std::size_t count = std::min(chem::ShortNameList.size(), chem::ShortValueList.size());
        for (std::size_t i = 0; i < count; ++i)
            ini.WriteString(ShortNameSection, chem::ShortNameList[i],
                            chem::BareValue(chem::ShortValueList[i]));
    });
}

bool SaveMainWindowLayout(const std::string& path, bool maximised, std::string* message) {
    return Rewrite(path, message, [maximised](IniFile& ini) {
        const TSettings& s = Settings;
        // A maximised window's geometry is the screen's; the saved normal geometry stays.
        if (!maximised) {
            ini.WriteInteger(Performance, "Width", s.Width);
            ini.WriteInteger(Performance, "Height", s.Height);
            ini.WriteInteger(Performance, "Left", s.Left);
            ini.WriteInteger(Performance, "Top", s.Top);
        }
        for (int i = 0; i < 4; ++i)
            ini.WriteInteger(Performance, "GridWidth" + std::to_string(i + 1), s.GridWidth[i]);
    });
}

bool SaveCompactBarLayout(const std::string& path, std::string* message) {
    return Rewrite(path, message, [](IniFile& ini) {
        const TSettings& s = Settings;
        ini.WriteInteger(Performance, "SimpleLeft", s.SimpleLeft);
        ini.WriteInteger(Performance, "SimpleTop", s.SimpleTop);
        ini.WriteBool(Performance, "isSimpleForm", s.isSimpleForm);
    });
}
