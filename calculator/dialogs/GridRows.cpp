/*
 * Converts editor rows to and from the name-value file rows using UTF-8, and maps every row to the
 * first row with the same name, ignoring letter case.
 */
#include "GridRows.h"

#include <QHash>

bool operator==(const TGridRow& a, const TGridRow& b) {
    return a.Name == b.Name && a.Value == b.Value;
}

ini::TNameValueRows ToFileRows(const TGridRows& rows) {
    ini::TNameValueRows fileRows;
    fileRows.reserve(static_cast<std::size_t>(rows.size()));
    for (const TGridRow& row : rows)
        fileRows.push_back({row.Name.toStdString(), row.Value.toStdString()});
    return fileRows;
}

TGridRows FromFileRows(const ini::TNameValueRows& rows) {
    TGridRows gridRows;
    gridRows.reserve(static_cast<int>(rows.size()));
    for (const ini::TNameValueRow& row : rows)
        gridRows.push_back({QString::fromStdString(row.Name), QString::fromStdString(row.Value)});
    return gridRows;
}

QVector<int> FirstRowsByName(const TGridRows& rows) {
    // Example: the names "Me", "Et", "ME" give [0, 1, 0], because "ME" folds to the same key as
    // "Me".
    QHash<QString, int> first; // by the case-folded name; a long loaded list stays quick
    QVector<int> result;
    result.reserve(rows.size());
    for (int i = 0; i < rows.size(); ++i) {
        const QString key = rows[i].Name.toCaseFolded();
        auto found = first.constFind(key);
        // Only the first occurrence of a key is inserted; later rows with that name reuse its
        // index.
        if (found == first.constEnd()) found = first.insert(key, i);
        result.push_back(found.value());
    }
    return result;
}
