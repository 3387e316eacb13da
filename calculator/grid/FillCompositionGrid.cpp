/*
 * Turns calculated element counts and masses into grid text: chem::BuildCompositionRows builds the
 * rows under the current settings, each cell is converted from std::string to QString, and
 * SetContentRows writes them by position.
 */
#include "FillCompositionGrid.h"

#include "Settings.h"
#include "composition.h"

void FillCompositionGrid(TCompositionGrid& grid, const chem::TElementCounts& counts,
                         const chem::TElementCounts& masses, const std::string& expanded,
                         const std::string& typed) {
    const std::vector<chem::TCompositionRow> rows = chem::BuildCompositionRows(
        counts, masses, expanded, typed, Settings.OpShort, AmountStyle(Settings));
    QVector<QStringList> texts;
    texts.reserve(static_cast<int>(rows.size()));
    for (const chem::TCompositionRow& row : rows) {
        QStringList cells;
        for (const std::string& cell : row.Cells) cells << QString::fromStdString(cell);
        texts << cells;
    }
    grid.SetContentRows(texts);
}
