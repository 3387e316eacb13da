/*
 * Wraps QMessageBox and QFileDialog into one-call prompts, each of which runs modally and returns
 * only after the user answers. The open and save choosers share RunFileDialog, which starts both
 * in the folder of the last file accepted by either and remembers the new folder on success.
 */
#include "Prompts.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>

bool AskYesNo(QWidget* parent, const QString& title, const QString& text, bool defaultYes) {
    QMessageBox box(QMessageBox::Question, title, text, QMessageBox::Yes | QMessageBox::No, parent);
    box.setDefaultButton(defaultYes ? QMessageBox::Yes : QMessageBox::No);
    // Any answer other than Yes, including closing the box, gives false.
    return box.exec() == QMessageBox::Yes;
}

void ShowInformation(QWidget* parent, const QString& text) {
    QMessageBox box(QMessageBox::Information, QStringLiteral("信息"), text, QMessageBox::Ok,
                    parent);
    box.exec();
}

void ShowFileError(QWidget* parent, const QString& text) {
    QMessageBox box(QMessageBox::Warning, QStringLiteral("错误"), text, QMessageBox::Ok, parent);
    box.exec();
}

void ShowFileReadError(QWidget* parent, const QString& path, const QString& reason) {
    ShowFileError(
        parent,
        QStringLiteral("无法读取文件：\n\"%1\"\n%2").arg(QDir::toNativeSeparators(path), reason));
}

void ShowFileSaveError(QWidget* parent, const QString& path, const QString& reason) {
    ShowFileError(
        parent,
        QStringLiteral("无法保存文件：\n\"%1\"\n%2").arg(QDir::toNativeSeparators(path), reason));
}

QString TextFileFilter() {
    return QStringLiteral("文本文件(*.txt);;所有文件(*)");
}

namespace {

// The folder of the last file chosen in any of these dialogs during this run; the home folder
// at first.
QString& LastFolder() {
    // A static local, set from the home path on first use and kept until the program ends.
    static QString folder = QDir::homePath();
    return folder;
}

QString RunFileDialog(QFileDialog& dialog, const QString& filter, const QString& defaultSuffix) {
    dialog.setDirectory(LastFolder());
    dialog.setNameFilter(filter);
    dialog.setDefaultSuffix(defaultSuffix);
    dialog.setSizeGripEnabled(true);
    // If the dialog is cancelled or nothing is selected, the result is an empty string and the
    // remembered folder stays as it was.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return QString();
    const QString path = dialog.selectedFiles().constFirst();
    // Only an accepted choice moves the remembered folder, which both ChooseOpenFile and
    // ChooseSaveFile start from next time.
    LastFolder() = QFileInfo(path).absolutePath();
    return path;
}

} // namespace

QString ChooseOpenFile(QWidget* parent, const QString& title, const QString& filter,
                       const QString& defaultSuffix) {
    QFileDialog dialog(parent, title);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile); // path and file must exist
    return RunFileDialog(dialog, filter, defaultSuffix);
}

QString ChooseSaveFile(QWidget* parent, const QString& title, const QString& filter,
                       const QString& defaultSuffix) {
    QFileDialog dialog(parent, title);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // false clears the option, so the dialog asks before overwriting an existing file.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, false);
    return RunFileDialog(dialog, filter, defaultSuffix);
}
