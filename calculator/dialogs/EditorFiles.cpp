/*
 * Wraps QFileDialog for the table editors. Choose runs a modal dialog that starts in the last
 * folder used and remembers the new one. System packs Choose into the two TFileChooser callbacks.
 * LoadGridRows and SaveGridRows call the chooser and the name-value file reader or writer, and
 * report any failure in a critical message box.
 */
#include "EditorFiles.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>

namespace {

const char* const Filter = "文本文件(*.txt);;所有文件(*)";

// The folder of the last file chosen, so the next dialog starts there.
QString& LastFolder() {
    // A single function-local folder is shared by every editor and by both the open and save
    // dialogs, for the whole run. It starts empty, and the dialog then picks its own starting
    // folder.
    static QString folder;
    return folder;
}

QString Choose(QWidget* parent, const QString& title, QFileDialog::AcceptMode mode) {
    QFileDialog dialog(parent, title, LastFolder(), Filter);
    dialog.setAcceptMode(mode);
    dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile
                                                       : QFileDialog::AnyFile);
    dialog.setDefaultSuffix("txt");
    // Cancelling, or returning with nothing selected, gives an empty path, which callers treat as
    // a cancel; LastFolder is then not updated.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    const QString file = dialog.selectedFiles().constFirst();
    LastFolder() = QFileInfo(file).absolutePath();
    return file;
}

void ReportFailure(QWidget* parent, const QString& text, const QString& path) {
    QMessageBox::critical(parent, "错误", text + "\n" + QDir::toNativeSeparators(path));
}

} // namespace

TFileChooser TFileChooser::System() {
    TFileChooser chooser;
    chooser.ChooseOpen = [](QWidget* parent, const QString& title) {
        return Choose(parent, title, QFileDialog::AcceptOpen);
    };
    chooser.ChooseSave = [](QWidget* parent, const QString& title) {
        return Choose(parent, title, QFileDialog::AcceptSave);
    };
    return chooser;
}

bool LoadGridRows(QWidget* parent, const TFileChooser& chooser, const QString& title,
                  TGridRows& rows) {
    const QString path = chooser.ChooseOpen(parent, title);
    if (path.isEmpty()) return false;
    ini::TNameValueRows fileRows;
    // encodeName turns the path into the local file-name encoding, so a non-ASCII path reaches the
    // std::string-based reader intact.
    if (ini::ReadNameValueFile(QFile::encodeName(path).toStdString(), fileRows) !=
        ini::FileReadStatus::Read) {
        ReportFailure(parent, "无法读取文件：", path);
        return false;
    }
    // The output rows are replaced only after a successful read.
    rows = FromFileRows(fileRows);
    return true;
}

bool SaveGridRows(QWidget* parent, const TFileChooser& chooser, const QString& title,
                  const TGridRows& rows) {
    const QString path = chooser.ChooseSave(parent, title);
    if (path.isEmpty()) return false;
    if (!ini::WriteNameValueFile(QFile::encodeName(path).toStdString(), ToFileRows(rows))) {
        ReportFailure(parent, "无法写入文件：", path);
        return false;
    }
    return true;
}
