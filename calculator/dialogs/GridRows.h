// The rows of the two table editors as the user sees them, and their form in list files.
#pragma once

#include "NameValueFile.h"

#include <QString>
#include <QVector>

struct TGridRow {
    QString Name;
    QString Value;
};
using TGridRows = QVector<TGridRow>;

bool operator==(const TGridRow& a, const TGridRow& b);

ini::TNameValueRows ToFileRows(const TGridRows& rows);
TGridRows FromFileRows(const ini::TNameValueRows& rows);

// For each row, the first row whose name is the same when letter case is ignored: a table looks a
// value up by its name, so where a name stands twice the upper row's value counts.
QVector<int> FirstRowsByName(const TGridRows& rows);
