// Where Zerafin keeps its files.
#pragma once

#include <QString>

// "Zerafin.INI" beside the program when that folder is writable (portable use, the build tree),
// else, and always for an installed program, in the user's configuration folder
// (~/.config/Zerafin).
QString SettingsFilePath();
