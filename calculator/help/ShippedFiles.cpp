/*
 * Looks for a shipped file beside the program, then in the two share folders relative to it, and
 * otherwise returns the path beside the program.
 */
#include "ShippedFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace {

const char* const InstalledFolders[] = {"/../share/zerafin/", "/../share/doc/zerafin/"};

} // namespace

QString FindShippedFile(const QString& programFolder, const QString& name) {
    const QString beside = programFolder + '/' + name;
    if (QFileInfo(beside).isFile()) return beside;
    for (const char* folder : InstalledFolders) {
        // cleanPath removes "bin/..", so /usr/bin with a name gives /usr/share/zerafin/name.
        const QString installed = QDir::cleanPath(programFolder + QLatin1String(folder) + name);
        if (QFileInfo(installed).isFile()) return installed;
    }
    return beside;
}

QString ShippedFilePath(const QString& name) {
    return FindShippedFile(QCoreApplication::applicationDirPath(), name);
}

bool RunsInstalled(const QString& programFolder) {
    // Only the data folder decides this, not the doc folder.
    return QFileInfo(programFolder + "/../share/zerafin").isDir();
}
