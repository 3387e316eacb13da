// The settings record of Zerafin and its file "Zerafin.INI": the user's choices, the window
// layout, and the two user tables of the engine (custom atomic weights, short names).
#pragma once

#include "formats.h"

#include <string>

struct TSettings {
    // Chosen in the settings dialog.
    int Precise = 4;          // decimals of shown results, 0..6
    bool AutoPrecise = false; // general format instead of Precise decimals
    int OpCorrect = 0;        // letter-case correction: 0 on error, 1 always, 2 never
    int OpAtomWeight = 1;     // active weight set, 0..4
    bool OpError = true;
    bool OpCalc = true;
    bool OpShort = true;
    bool OpHistory = true;
    bool Clip = true;
    bool OpOnTop = false;
    bool OpBlend = false;
    int AlphaBlend = 255; // opacity when OpBlend, 0..255

    // Window layout, kept by the windows themselves.
    int Left = 130;
    int Top = 130;
    int Width = 538;
    int Height = 253;
    int GridWidth[4] = {100, 100, 100, 100};
    int SimpleLeft = 0;
    int SimpleTop = 4;
    bool isSimpleForm = false;
};

bool operator==(const TSettings& a, const TSettings& b);
bool operator!=(const TSettings& a, const TSettings& b);

extern TSettings Settings;

// How results are shown under these settings.
chem::TAmountStyle AmountStyle(const TSettings& settings);

// Fills Settings, the custom weight set and the short-name lists from the file and makes them
// the engine's state. Anything missing or unreadable takes its default; nothing is reported.
void LoadSettings(const std::string& path);

// Writes return false when the file cannot be written, with the message for the user in
// *message; the file then stays as it was and what is in memory stays in force.

// The twelve settings of the settings dialog.
bool SaveSettings(const std::string& path, std::string* message = nullptr);
// Rewrites both user tables from the engine's custom weights and short-name lists.
bool SaveUserTables(const std::string& path, std::string* message = nullptr);
// The main window at exit, from Settings: Width, Height, Left, Top unless maximised (the saved
// normal geometry then stays), and the grid's column widths.
bool SaveMainWindowLayout(const std::string& path, bool maximised, std::string* message = nullptr);
// The compact bar at exit, from Settings: SimpleLeft, SimpleTop and isSimpleForm.
bool SaveCompactBarLayout(const std::string& path, std::string* message = nullptr);

// Whether the program starts in compact mode; read before any window exists.
bool ReadIsSimpleForm(const std::string& path);

// "Unable to write to <path>".
std::string WriteFailureMessage(const std::string& path);
