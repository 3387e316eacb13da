#include "AppPaths.h"

#include "ShippedFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <unistd.h>

namespace {

bool FolderWritable(const QString& folder) {
    // access() asks the system, so read-only mounts and ACLs count too.
    return ::access(QFile::encodeName(folder).constData(), W_OK) == 0;
}

} // namespace

QString SettingsFilePath() {
    const QString programFolder = QCoreApplication::applicationDirPath();
    // An installed program's folder is the system's, even for root who may write there.
    if (!RunsInstalled(programFolder) && FolderWritable(programFolder))
        return programFolder + "/Zerafin.INI";
    const QString config = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
    QDir().mkpath(config);
    return config + "/Zerafin.INI";
}
