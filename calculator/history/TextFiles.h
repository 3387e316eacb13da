// Reading and writing the files the history and batch windows load and save.
#pragma once

#include <QByteArray>
#include <QString>

// The whole file; false with the reason in *error (for the user) when it cannot be read.
bool ReadWholeFile(const QString& path, QByteArray& bytes, QString* error);

// Creates or replaces the file with data. The old file stays whole until the new one is
// complete; false with the reason in *error when any step fails.
bool WriteWholeFile(const QString& path, const QByteArray& data, QString* error);
