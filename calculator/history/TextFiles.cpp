/*
 * Reads or replaces a whole file in one call; each function reports failure as false, plus Qt's
 * error text when the caller passes a non-null error pointer.
 */
#include "TextFiles.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

bool ReadWholeFile(const QString& path, QByteArray& bytes, QString* error) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error) *error = file.errorString();
        return false;
    }
    QByteArray data = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        if (error) *error = file.errorString();
        return false;
    }
    // bytes is assigned only on success, so the caller's buffer is unchanged after a failure.
    bytes = std::move(data);
    return true;
}

bool WriteWholeFile(const QString& path, const QByteArray& data, QString* error) {
    QSaveFile file(path);
    // A folder we may not create files in can still hold a file we may overwrite.
    file.setDirectWriteFallback(true);
    // The steps stop at the first failure: a short write counts as a failure, and commit moves the
    // finished file into place.
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size() || !file.commit()) {
        if (error) *error = file.errorString();
        return false;
    }
    return true;
}
