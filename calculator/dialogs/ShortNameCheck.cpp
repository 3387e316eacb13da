/*
 * Walks the grid rows in order and stops at the first faulty row. Each row is checked by its own
 * name, but its value is read from rows[firstRow[i]]. On a fault, Names and Values hold only the
 * rows before it.
 */
#include "ShortNameCheck.h"

#include "check.h"

TShortNameCheck CheckShortNameRows(const TGridRows& rows,
                                   const std::function<bool(int row)>& keepValue) {
    TShortNameCheck check;
    const QVector<int> firstRow = FirstRowsByName(rows);
    for (int i = 0; i < rows.size(); ++i) {
        const QString& name = rows[i].Name;
        TShortNameFault fault = TShortNameFault::None;
        if (name.isEmpty())
            fault = TShortNameFault::EmptyName;
        else if (name.contains('<') || name.contains('>'))
            // Expansion wraps every value in angle brackets; a name holding one could not be told
            // from an expanded value.
            fault = TShortNameFault::AngleBracketName;
        const std::string value = rows[firstRow[i]].Value.toStdString();
        // keepValue is asked only for rows whose name passed and whose value fails CheckFormula.
        if (fault == TShortNameFault::None && chem::CheckFormula(value) != 0 && !keepValue(i))
            fault = TShortNameFault::RefusedValue;
        if (fault != TShortNameFault::None) {
            check.Fault = fault;
            check.Row = i;
            return check;
        }
        check.Names.push_back(name.toStdString());
        // The brackets are added here, so grid values are kept without them.
        check.Values.push_back("<" + value + ">");
    }
    return check;
}
