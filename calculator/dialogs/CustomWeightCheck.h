// Confirming the custom atomic-weight editor, and its quick location.
#pragma once

#include "GridRows.h"
#include "elements.h"

#include <QStringList>

#include <optional>

// A weight as the editor takes it: the whole text a decimal number with "." and an optional
// exponent (blanks around allowed), greater than 0.
std::optional<double> ParseCustomWeight(const QString& text);

struct TCustomWeightCheck {
    enum class TFault { None, InvalidWeight, MissingRow };
    TFault Fault = TFault::None;
    int Row = -1; // the first row that failed
    // Slots 1..111 hold the weights, by row position, when Fault is None.
    chem::TWeightRow Weights{};
};

// Row i (0-based) gives the weight of element i + 1, whatever symbol stands in it; its value is
// that of the first row with its name. Rows after the 111th are ignored.
TCustomWeightCheck CheckCustomWeights(const TGridRows& rows);

// The row to go to for the search text, or -1: a whole number 1..111 is that element's row, else
// the first row whose name equals the first two characters of the text, letter case aside.
int LocateElementRow(const QString& text, const QStringList& names);
