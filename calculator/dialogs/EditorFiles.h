// Loading and saving the table editors' rows through the file dialogs, with the user told when
// the system refuses.
#pragma once

#include "GridRows.h"

#include <QString>

#include <functional>

class QWidget;

// Picks the file to load or save; empty when the user cancels. Replaceable in tests.
struct TFileChooser {
    std::function<QString(QWidget* parent, const QString& title)> ChooseOpen;
    std::function<QString(QWidget* parent, const QString& title)> ChooseSave;

    // The file dialogs: text files first, "txt" added to a name without an extension; the open
    // dialog takes only an existing file, the save dialog asks before replacing one.
    static TFileChooser System();
};

// Asks for a file and reads it into rows; false when the user cancelled or the file could not
// be read (the user has been told), rows then untouched.
bool LoadGridRows(QWidget* parent, const TFileChooser& chooser, const QString& title,
                  TGridRows& rows);

// Asks for a file and writes rows to it; false when the user cancelled or the write failed.
bool SaveGridRows(QWidget* parent, const TFileChooser& chooser, const QString& title,
                  const TGridRows& rows);
