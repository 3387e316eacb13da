// The questions, notices and file choices of the history and batch windows, each with its fixed
// title, icon and default button.
#pragma once

#include <QString>

class QWidget;

// A question with Yes and No and the question icon; true on Yes. defaultYes picks the button
// that Enter presses.
bool AskYesNo(QWidget* parent, const QString& title, const QString& text, bool defaultYes);

// A notice titled "信息" with the information icon.
void ShowInformation(QWidget* parent, const QString& text);

// A failed read or write, titled "错误" with the warning icon.
void ShowFileError(QWidget* parent, const QString& text);
// The same for a file of the user's that could not be read or saved: what failed, the file in
// quotes, and the reason.
void ShowFileReadError(QWidget* parent, const QString& path, const QString& reason);
void ShowFileSaveError(QWidget* parent, const QString& path, const QString& reason);

// The file filter of formula lists and text files: "文本文件(*.txt)" and "所有文件(*)".
QString TextFileFilter();

// An existing file to read; empty when the user cancelled.
QString ChooseOpenFile(QWidget* parent, const QString& title, const QString& filter,
                       const QString& defaultSuffix);

// A file to write (overwriting asked first); empty when the user cancelled.
QString ChooseSaveFile(QWidget* parent, const QString& title, const QString& filter,
                       const QString& defaultSuffix);
