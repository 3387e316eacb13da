/*
 * Checks the custom-weight grid: ParseCustomWeight reads one weight, CheckCustomWeights walks the
 * elements in order and stops at the first missing or invalid row, and LocateElementRow turns
 * search text into a row.
 */
#include "CustomWeightCheck.h"

#include "IniText.h"

std::optional<double> ParseCustomWeight(const QString& text) {
    // The settings file's own number reader, so that every weight taken here reads back from it.
    const std::optional<double> weight = ini::ParseIniFloat(text.toStdString());
    // The negated comparison also rejects NaN, because NaN > 0 is false.
    if (!weight || !(*weight > 0)) return std::nullopt;
    return weight;
}

TCustomWeightCheck CheckCustomWeights(const TGridRows& rows) {
    TCustomWeightCheck check;
    const QVector<int> firstRow = FirstRowsByName(rows);
    for (int element = 1; element <= chem::ElementCount; ++element) {
        const int row = element - 1;
        if (row >= rows.size()) {
            check.Fault = TCustomWeightCheck::TFault::MissingRow;
            check.Row = row;
            return check;
        }
        // With duplicate names, for example "C" at row 5 and "c" at row 8, row 8 takes row 5's
        // value.
        const std::optional<double> weight = ParseCustomWeight(rows[firstRow[row]].Value);
        if (!weight) {
            check.Fault = TCustomWeightCheck::TFault::InvalidWeight;
            check.Row = row;
            return check;
        }
        check.Weights[static_cast<std::size_t>(element)] = *weight;
    }
    return check;
}

int LocateElementRow(const QString& text, const QStringList& names) {
    if (text.isEmpty()) return -1;
    bool isNumber = false;
    const int number = text.toInt(&isNumber);
    if (isNumber && number >= 1 && number <= chem::ElementCount)
        return number <= names.size() ? number - 1 : -1;
    const QString wanted = text.left(2).toUpper();
    for (int i = 0; i < names.size(); ++i)
        if (names[i].toUpper() == wanted) return i;
    return -1;
}
