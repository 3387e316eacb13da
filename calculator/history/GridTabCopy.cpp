/*
 * Copies a composition grid's cells as TAB-separated rows and reconnects the grid's N6 and N7
 * actions to put that text on the clipboard.
 */
#include "GridTabCopy.h"

#include "CompositionGrid.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>

QString TabSeparatedText(const TCompositionGrid& grid, bool withHeader) {
    QString text;
    // Starting at row 1 drops the header. For example, a grid of 4 rows gives 3 lines without the
    // header.
    for (int r = withHeader ? 0 : 1; r < grid.rowCount(); ++r) {
        for (int c = 0; c < grid.columnCount(); ++c) text += grid.CellText(r, c) + u'\t';
        text += QLatin1String("\r\n");
    }
    return text;
}

void UseTabSeparatedCopy(TCompositionGrid& grid) {
    // Only connections whose receiver is the grid are cut, which removes the earlier copy handlers
    // before the new ones are added.
    for (QAction* action : {grid.N6, grid.N7}) QObject::disconnect(action, nullptr, &grid, nullptr);
    QObject::connect(grid.N6, &QAction::triggered, &grid, [&grid] {
        QGuiApplication::clipboard()->setText(TabSeparatedText(grid, true));
    });
    QObject::connect(grid.N7, &QAction::triggered, &grid, [&grid] {
        QGuiApplication::clipboard()->setText(TabSeparatedText(grid, false));
    });
}
