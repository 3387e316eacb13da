// The composition grid: what its copy commands give, by where the user sees each cell, how it
// is filled and how it looks.
#include "CompositionCellDelegate.h"
#include "CompositionGrid.h"
#include "FillCompositionGrid.h"
#include "GridHeaders.h"
#include "OffscreenTestMain.h"
#include "Settings.h"
#include "chemlib.h"

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QMenu>
#include <QToolTip>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

const QString Sentinel = u"clipboard before"_s;

QString F(const QString& text) {
    return text.rightJustified(25, u' ');
}

QString Line(const QStringList& cells) {
    QString line;
    for (const QString& cell : cells) line += F(cell);
    return line + u"\r\n"_s;
}

const QStringList Header{u"元素"_s, u"原子数"_s, u"元素质量"_s, u"质量分数"_s};
const QStringList RowH{u"H"_s, u"2"_s, u"2.0159"_s, u"11.1898%"_s};
const QStringList RowO{u"O"_s, u"1"_s, u"15.9994"_s, u"88.8102%"_s};

void Calculate(TCompositionGrid& grid, const std::string& typed) {
    const std::string expanded = chem::ExpandShortNames(typed);
    chem::TElementCounts counts{}, masses{};
    chem::CountElements(expanded, counts, masses);
    FillCompositionGrid(grid, counts, masses, expanded, typed);
}

QString Clipboard() {
    return QGuiApplication::clipboard()->text();
}

// The centre of a cell on screen, in viewport coordinates; row 0 lies in the header view.
QPoint CellCentre(const TCompositionGrid& grid, int row, int column) {
    const int x =
        grid.horizontalHeader()->sectionViewportPosition(
            grid.horizontalHeader()->logicalIndex(column)) +
        grid.horizontalHeader()->sectionSize(grid.horizontalHeader()->logicalIndex(column)) / 2;
    const int logicalRow = grid.verticalHeader()->logicalIndex(row);
    const int y = grid.rowViewportPosition(logicalRow) + grid.rowHeight(logicalRow) / 2;
    return QPoint(x, y);
}

void SelectRange(TCompositionGrid& grid, int top, int left, int bottom, int right) {
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, CellCentre(grid, top, left));
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, Qt::ShiftModifier,
                      CellCentre(grid, bottom, right));
}

void SetCurrent(TCompositionGrid& grid, int row, int column) {
    grid.setCurrentIndex(grid.model()->index(grid.verticalHeader()->logicalIndex(row),
                                             grid.horizontalHeader()->logicalIndex(column)));
}

// Drags a header section (columns: by the header row; rows: by their grip) as a user would.
void DragSection(QHeaderView* header, int fromVisual, int toVisual) {
    const auto centre = [&](int visual) {
        const int logical = header->logicalIndex(visual);
        const int along =
            header->sectionViewportPosition(logical) + header->sectionSize(logical) / 2;
        const int across =
            (header->orientation() == Qt::Horizontal ? header->height() : header->width()) / 2;
        return header->orientation() == Qt::Horizontal ? QPoint(along, across)
                                                       : QPoint(across, along);
    };
    // Past the middle of the target section, where the header decides to move.
    const int size = header->sectionSize(header->logicalIndex(toVisual));
    const int past = (toVisual > fromVisual ? size : -size) / 4;
    const QPoint from = centre(fromVisual);
    const QPoint to = centre(toVisual) +
                      (header->orientation() == Qt::Horizontal ? QPoint(past, 0) : QPoint(0, past));
    QTest::mousePress(header->viewport(), Qt::LeftButton, {}, from);
    QTest::mouseMove(header->viewport(), (from + to) / 2);
    QTest::mouseMove(header->viewport(), to);
    QTest::mouseRelease(header->viewport(), Qt::LeftButton, {}, to);
}

struct TInkCount {
    int Blue = 0;
    int Dark = 0;
};

TInkCount CountInk(const QImage& image, const QRect& rect) {
    TInkCount ink;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x) {
            const QRgb p = image.pixel(x, y);
            if (qBlue(p) >= 150 && qRed(p) <= 110 && qGreen(p) <= 110) ++ink.Blue;
            if (std::max({qRed(p), qGreen(p), qBlue(p)}) <= 110) ++ink.Dark;
        }
    return ink;
}

// The rectangle a content cell is drawn in, in viewport coordinates.
QRect CellRect(const TCompositionGrid& grid, int row, int column) {
    return grid.visualRect(grid.model()->index(grid.verticalHeader()->logicalIndex(row),
                                               grid.horizontalHeader()->logicalIndex(column)));
}

QString ShownText(const TCompositionGrid& grid, int row, int column) {
    return TCompositionCellDelegate::ShownText(grid.CellText(row, column), column == 0,
                                               CellRect(grid, row, column).width());
}

// Double-clicks the divider at the right end of a column in the header row.
void DoubleClickDivider(TCompositionGrid& grid, int column) {
    QHeaderView* header = grid.horizontalHeader();
    const int logical = header->logicalIndex(column);
    const QPoint at(header->sectionViewportPosition(logical) + header->sectionSize(logical) - 1,
                    header->height() / 2);
    QTest::mouseDClick(header->viewport(), Qt::LeftButton, {}, at);
}

// The tooltip that a hover over a point of a widget brings up ("" for none).
QString TooltipAt(QWidget* widget, const QPoint& at) {
    QToolTip::hideText(); // fades out: wait till it is gone
    if (!QTest::qWaitFor([] { return !QToolTip::isVisible(); })) return u"(stuck)"_s;
    QHelpEvent help(QEvent::ToolTip, at, widget->mapToGlobal(at));
    QApplication::sendEvent(widget, &help);
    return QToolTip::isVisible() ? QToolTip::text() : QString();
}

bool Near(const QColor& a, const QColor& b) {
    return std::abs(a.red() - b.red()) <= 2 && std::abs(a.green() - b.green()) <= 2 &&
           std::abs(a.blue() - b.blue()) <= 2;
}

} // namespace

class TestCompositionGrid : public QObject {
    Q_OBJECT
    std::unique_ptr<TCompositionGrid> Grid;

private slots:
    void init() {
        chem::ResetAtomWeightSets();
        chem::ShortNameList.clear();
        chem::ShortValueList.clear();
        Settings = TSettings();
        Grid = std::make_unique<TCompositionGrid>();
        Grid->resize(460, 200);
        Grid->show();
        QVERIFY(QTest::qWaitForWindowExposed(Grid.get()));
        QGuiApplication::clipboard()->setText(Sentinel);
    }
    void cleanup() { Grid.reset(); }

    void copyTextsAfterWater_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("expected");
        QTest::newRow("N6 with header") << u"N6"_s << Line(Header) + Line(RowH) + Line(RowO);
        QTest::newRow("N7 without header") << u"N7"_s << Line(RowH) + Line(RowO);
        QTest::newRow("S1 whole grid")
            << u"S1"_s
            << u"元素\t原子数\t元素质量\t质量分数\t\r\nH\t2\t2.0159\t11.1898%\t\r\n"
               u"O\t1\t15.9994\t88.8102%\t\r\n"_s;
    }
    void copyTextsAfterWater() {
        QFETCH(QString, command);
        QFETCH(QString, expected);
        Calculate(*Grid, "H2O");
        QCOMPARE(Grid->rowCount(), 3);
        Grid->selectAll();
        const QMap<QString, QAction*> actions{
            {u"S1"_s, Grid->S1}, {u"N6"_s, Grid->N6}, {u"N7"_s, Grid->N7}};
        actions[command]->trigger();
        QCOMPARE(Clipboard(), expected);
        if (command != u"S1"_s)
            for (const QString& line : Clipboard().split(u"\r\n"_s, Qt::SkipEmptyParts))
                QCOMPARE(line.size(), 100);
    }

    void onlyTheHeaderRow() {
        QCOMPARE(Grid->rowCount(), 1);
        Grid->N6->trigger();
        QCOMPARE(Clipboard(), Line(Header));
        Grid->N7->trigger();
        QCOMPARE(Clipboard(), QString());
    }

    void longTextKeptWhole() {
        Calculate(*Grid, "H2O");
        const QString longText = u"Ph <C6H5C6H5C6H5C6H5C6H5C6H5>"_s;
        QVERIFY(longText.size() > 25);
        Grid->SetCellText(1, 0, longText);
        Grid->N7->trigger();
        QCOMPARE(Clipboard(),
                 longText + F(RowH[1]) + F(RowH[2]) + F(RowH[3]) + u"\r\n"_s + Line(RowO));
    }

    // The user's range selection, by mouse and by Ctrl+C, and the keys that are not Ctrl+C.
    void selectionByMouseAndCtrlC() {
        Calculate(*Grid, "H2O");
        SelectRange(*Grid, 1, 1, 2, 2);
        QTest::keyClick(Grid.get(), Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(Clipboard(), u"2\t2.0159\t\r\n1\t15.9994\t\r\n"_s);

        QGuiApplication::clipboard()->setText(Sentinel);
        QTest::keyClick(Grid.get(), Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
        QTest::keyClick(Grid.get(), Qt::Key_C, Qt::ControlModifier | Qt::AltModifier);
        QTest::keyClick(Grid.get(), Qt::Key_C);
        QCOMPARE(Clipboard(), Sentinel);

        // The selection made bottom-up gives the same rectangle.
        SelectRange(*Grid, 2, 3, 1, 3);
        Grid->S1->trigger();
        QCOMPARE(Clipboard(), u"11.1898%\t\r\n88.8102%\t\r\n"_s);
    }

    // A window shortcut on Ctrl+C must not take the key away from the grid.
    void ctrlCWinsOverWindowShortcut() {
        Grid.reset();
        QWidget window;
        auto* grid = new TCompositionGrid(&window);
        (new QVBoxLayout(&window))->addWidget(grid);
        auto* windowCopy = new QAction(&window);
        windowCopy->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
        window.addAction(windowCopy);
        int windowCopies = 0;
        connect(windowCopy, &QAction::triggered, [&] { ++windowCopies; });
        window.resize(460, 200);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        Calculate(*grid, "H2O");
        grid->setFocus();
        SetCurrent(*grid, 2, 3);
        QTest::keyClick(grid, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(windowCopies, 0);
        QCOMPARE(Clipboard(), u"88.8102%\t\r\n"_s);
    }

    void copyOneCell_data() {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("expected");
        QTest::newRow("count") << 1 << 1 << u"2"_s;
        QTest::newRow("last cell") << 2 << 3 << u"88.8102%"_s;
        QTest::newRow("element column copies nothing") << 1 << 0 << Sentinel;
        QTest::newRow("header row copies nothing") << 0 << 2 << Sentinel;
        QTest::newRow("header of the element column") << 0 << 0 << Sentinel;
    }
    void copyOneCell() {
        QFETCH(int, row);
        QFETCH(int, column);
        QFETCH(QString, expected);
        Calculate(*Grid, "H2O");
        SetCurrent(*Grid, row, column);
        Grid->N8->trigger();
        QCOMPARE(Clipboard(), expected);
    }

    // Without a current cell (a fresh grid) neither S1 nor N8 has anything to copy.
    void copyWithoutCurrentCell() {
        Grid->setCurrentIndex(QModelIndex());
        Grid->clearSelection();
        QString text;
        QVERIFY(!Grid->FocusedCellText(text));
        Grid->N8->trigger();
        QCOMPARE(Clipboard(), Sentinel);
        Grid->S1->trigger();
        QCOMPARE(Clipboard(), Sentinel);
        // The current cell alone counts as the selection.
        Calculate(*Grid, "H2O");
        SetCurrent(*Grid, 2, 1);
        Grid->clearSelection();
        Grid->S1->trigger();
        QCOMPARE(Clipboard(), u"1\t\r\n"_s);
    }

    // A column dragged by its header is copied where it now stands, and the element column
    // rule follows the position.
    void movedColumnCopiedWhereItStands() {
        Calculate(*Grid, "H2O");
        DragSection(Grid->horizontalHeader(), 0, 2);
        QCOMPARE(Grid->CellText(0, 0), u"原子数"_s);
        QCOMPARE(Grid->CellText(0, 2), u"元素"_s);

        Grid->N6->trigger();
        QCOMPARE(Clipboard(), Line({Header[1], Header[2], Header[0], Header[3]}) +
                                  Line({RowH[1], RowH[2], RowH[0], RowH[3]}) +
                                  Line({RowO[1], RowO[2], RowO[0], RowO[3]}));

        SelectRange(*Grid, 1, 1, 2, 2);
        Grid->S1->trigger();
        QCOMPARE(Clipboard(), u"2.0159\tH\t\r\n15.9994\tO\t\r\n"_s);

        QGuiApplication::clipboard()->setText(Sentinel);
        SetCurrent(*Grid, 1, 0); // the count "2" now stands in column 0
        Grid->N8->trigger();
        QCOMPARE(Clipboard(), Sentinel);
        SetCurrent(*Grid, 2, 2); // the symbol "O" no longer does
        Grid->N8->trigger();
        QCOMPARE(Clipboard(), u"O"_s);
    }

    // A row dragged by its grip is copied where it now stands; the header row stays first.
    void movedRowCopiedWhereItStands() {
        Calculate(*Grid, "H2O");
        DragSection(Grid->verticalHeader(), 2, 1);
        Grid->N6->trigger();
        QCOMPARE(Clipboard(), Line(Header) + Line(RowO) + Line(RowH));

        // Neither a drag to the top nor a move by code puts a row above the header.
        DragSection(Grid->verticalHeader(), 2, 1);
        Grid->verticalHeader()->moveSection(2, 0);
        QCOMPARE(Grid->verticalHeader()->visualIndex(0), 0);
        QCOMPARE(Grid->CellText(0, 0), u"元素"_s);
    }

    // Rows added by other windows' code, also in front, leave the header row first and hidden.
    void rowsInsertedByCode() {
        Calculate(*Grid, "H2O");
        Grid->insertRow(0);
        Grid->SetContentRows({{u"N"_s, u"2"_s}});
        QCOMPARE(Grid->rowCount(), 2);
        QVERIFY(Grid->isRowHidden(0));
        QVERIFY(!Grid->isRowHidden(1));
        Grid->N6->trigger();
        QCOMPARE(Clipboard(), Line(Header) + Line({u"N"_s, u"2"_s, QString(), QString()}));
        Grid->setRowCount(0);
        Grid->setRowCount(3);
        QVERIFY(Grid->isRowHidden(0));
        QVERIFY(!Grid->isRowHidden(1) && !Grid->isRowHidden(2));
    }

    // A new calculation writes by position again: header and values always agree, and the
    // widths the user gave stay with the positions.
    void refillAfterMoves() {
        Calculate(*Grid, "H2O");
        Grid->horizontalHeader()->resizeSection(0, 60);
        DragSection(Grid->horizontalHeader(), 0, 3);
        DragSection(Grid->verticalHeader(), 2, 1);
        Calculate(*Grid, "H2O");
        Grid->N6->trigger();
        QCOMPARE(Clipboard(), Line(Header) + Line(RowH) + Line(RowO));
        int widths[4];
        Grid->GetColumnWidths(widths);
        QCOMPARE(QList<int>(widths, widths + 4), QList<int>({100, 100, 100, 60}));
    }

    void columnWidthsByPosition() {
        int widths[4];
        Grid->GetColumnWidths(widths);
        QCOMPARE(QList<int>(widths, widths + 4), QList<int>({100, 100, 100, 100}));
        const int saved[4] = {80, 90, 110, 120};
        Grid->SetColumnWidths(saved);
        Grid->GetColumnWidths(widths);
        QCOMPARE(QList<int>(widths, widths + 4), QList<int>({80, 90, 110, 120}));
        DragSection(Grid->horizontalHeader(), 0, 1);
        Grid->GetColumnWidths(widths);
        QCOMPARE(QList<int>(widths, widths + 4), QList<int>({90, 80, 110, 120}));

        // The user widens the first column by dragging its right edge in the header row.
        QHeaderView* header = Grid->horizontalHeader();
        const int edge = header->sectionViewportPosition(header->logicalIndex(0)) + 90 - 1;
        const int y = header->height() / 2;
        QTest::mousePress(header->viewport(), Qt::LeftButton, {}, QPoint(edge, y));
        QTest::mouseMove(header->viewport(), QPoint(edge + 15, y));
        QTest::mouseMove(header->viewport(), QPoint(edge + 30, y));
        QTest::mouseRelease(header->viewport(), Qt::LeftButton, {}, QPoint(edge + 30, y));
        Grid->GetColumnWidths(widths);
        QCOMPARE(QList<int>(widths, widths + 4), QList<int>({120, 80, 110, 120}));
    }

    void fillFollowsTheSettings_data() {
        QTest::addColumn<bool>("opShort");
        QTest::addColumn<bool>("autoPrecise");
        QTest::addColumn<QString>("expected");
        // Element rows in element order, then the short name's row.
        const QString elements = u"H\t6\t6.0476\t6.4261%\t\r\nC\t6\t72.0642\t76.5734%\t\r\n"
                                 u"O\t1\t15.9994\t17.0005%\t\r\n"_s;
        QTest::newRow("short names shown")
            << true << false << elements + u"Ph <C6H5>\t1\t77.1039\t81.9285%\t\r\n"_s;
        QTest::newRow("short names off") << false << false << elements;
        QTest::newRow("general format")
            << false << true
            << u"H\t6\t6.04764\t6.42605495369097%\t\r\nC\t6\t72.0642\t76.5734252359229%\t\r\n"
               u"O\t1\t15.9994\t17.0005198103861%\t\r\n"_s;
    }
    void fillFollowsTheSettings() {
        QFETCH(bool, opShort);
        QFETCH(bool, autoPrecise);
        QFETCH(QString, expected);
        chem::ShortNameList = {"Ph"};
        chem::ShortValueList = {"<C6H5>"};
        Settings.OpShort = opShort;
        Settings.AutoPrecise = autoPrecise;
        Calculate(*Grid, "PhOH");
        QTest::mouseClick(Grid->viewport(), Qt::LeftButton, {}, CellCentre(*Grid, 1, 0));
        QTest::mouseClick(Grid->viewport(), Qt::LeftButton, Qt::ShiftModifier,
                          CellCentre(*Grid, Grid->rowCount() - 1, 3));
        Grid->S1->trigger();
        QCOMPARE(Clipboard(), expected);
    }

    // A shorter result removes the rows of the longer one before it.
    void refillRemovesOldRows() {
        Calculate(*Grid, "CuSO4");
        QCOMPARE(Grid->rowCount(), 4);
        Calculate(*Grid, "H2O");
        QCOMPARE(Grid->rowCount(), 3);
        Grid->N7->trigger();
        QCOMPARE(Clipboard(), Line(RowH) + Line(RowO));
    }

    void popupMenu() {
        Calculate(*Grid, "H2O");
        const QList<QAction*> items = Grid->popGrid->actions();
        QCOMPARE(items, (QList<QAction*>{Grid->S1, Grid->N6, Grid->N7, Grid->N8}));
        QCOMPARE(Grid->S1->text(), u"复制选择内容到剪贴板(&S)"_s);
        QCOMPARE(Grid->N6->text(), u"复制全部内容到剪贴板（含表头）(&A)"_s);
        QCOMPARE(Grid->N7->text(), u"复制全部内容到剪贴板（不含表头）(&B)"_s);
        QCOMPARE(Grid->N8->text(), u"仅仅复制一个单元格到剪贴板(&C)"_s);
        QCOMPARE(Grid->popGrid->defaultAction(), Grid->S1);

        SelectRange(*Grid, 1, 1, 1, 2);
        const QPoint at = CellCentre(*Grid, 1, 1);
        QContextMenuEvent click(QContextMenuEvent::Mouse, at, Grid->viewport()->mapToGlobal(at));
        QApplication::sendEvent(Grid->viewport(), &click);
        QTRY_VERIFY(Grid->popGrid->isVisible());
        QTest::keyClick(Grid->popGrid, Qt::Key_Down); // the first item
        QTest::keyClick(Grid->popGrid, Qt::Key_Return);
        QTRY_VERIFY(!Grid->popGrid->isVisible());
        QCOMPARE(Clipboard(), u"2\t2.0159\t\r\n"_s);
    }

    // Cells never run together: a text drawn in a cell leaves a gap before the cell's right edge,
    // and one that does not fit ends in "…". The protein below has element masses and
    // fractions wider than the default column.
    void cellsKeepToTheirRectangles() {
        Calculate(*Grid, "C2952H4664N812O832S8Fe4");
        Grid->setCurrentIndex(QModelIndex());
        Grid->clearSelection();
        QApplication::processEvents();                   // the new rows laid out
        QCOMPARE(Grid->CellText(2, 2), u"35455.5864"_s); // C's mass, 108 px in Courier 18 px
        QCOMPARE(Grid->CellText(1, 2), u"4701.0322"_s);
        QCOMPARE(Grid->CellText(1, 3), u"7.1968%"_s);

        int cut = 0;
        const QImage shot = Grid->viewport()->grab().toImage();
        for (int row = 1; row < Grid->rowCount(); ++row) {
            for (int column = 0; column < TCompositionGrid::ColumnCount; ++column) {
                const QString text = Grid->CellText(row, column);
                const QString shown = ShownText(*Grid, row, column);
                if (shown != text) {
                    ++cut;
                    QVERIFY2(shown.endsWith(u"…"_s), qPrintable(shown));
                    QVERIFY2(text.startsWith(shown.chopped(1)), qPrintable(shown));
                }
                // Nothing but background in the gap along the cell's right edge.
                const QRect cell = CellRect(*Grid, row, column);
                const QRgb background = shot.pixel(cell.right(), cell.top() + 1);
                for (int y = cell.top(); y <= cell.bottom(); ++y)
                    for (int x = cell.right() - TCompositionCellDelegate::TextGap + 1;
                         x <= cell.right(); ++x)
                        QVERIFY2(
                            shot.pixel(x, y) == background,
                            qPrintable(
                                u"ink at the edge of \"%1\" (%2, %3)"_s.arg(text).arg(x).arg(y)));
            }
        }
        QVERIFY(cut >= 1);
        QVERIFY(ShownText(*Grid, 2, 2) != u"35455.5864"_s);
        // The check above looked at drawn cells.
        QVERIFY(CountInk(shot, CellRect(*Grid, 2, 2)).Dark > 20);
    }

    // A cell cut short shows its whole text in a tooltip; a cell shown whole has none. The same
    // for the header row.
    void tooltipShowsACutTextWhole() {
        Calculate(*Grid, "C2952H4664N812O832S8Fe4");
        const auto cellTooltip = [&](int row, int column) {
            return TooltipAt(Grid->viewport(), CellRect(*Grid, row, column).center());
        };
        QCOMPARE(cellTooltip(2, 2), u"35455.5864"_s);
        QCOMPARE(cellTooltip(2, 1), QString()); // "2952" fits
        QCOMPARE(cellTooltip(1, 0), QString());

        const int narrow[4] = {40, 18, 100, 100};
        Grid->SetColumnWidths(narrow);
        QCOMPARE(cellTooltip(2, 1), u"2952"_s);
        QHeaderView* header = Grid->horizontalHeader();
        const auto headerTooltip = [&](int column) {
            const int logical = header->logicalIndex(column);
            return TooltipAt(header->viewport(), QPoint(header->sectionViewportPosition(logical) +
                                                            header->sectionSize(logical) / 2,
                                                        header->height() / 2));
        };
        QCOMPARE(headerTooltip(1), u"原子数"_s);
        QCOMPARE(headerTooltip(2), QString());
    }

    // A double click on a header divider fits the column to its widest cell (header included):
    // every text of the column then shows whole, and no wider than that.
    void doubleClickOnADividerFitsTheColumn_data() {
        QTest::addColumn<QString>("formula");
        QTest::addColumn<int>("column");
        QTest::newRow("masses of a protein") << u"C2952H4664N812O832S8Fe4"_s << 2;
        QTest::newRow("fractions of a protein") << u"C2952H4664N812O832S8Fe4"_s << 3;
        QTest::newRow("counts narrower than the header") << u"H2O"_s << 1;
        QTest::newRow("short-name row in the formula column") << u"PhOH"_s << 0;
    }
    void doubleClickOnADividerFitsTheColumn() {
        QFETCH(QString, formula);
        QFETCH(int, column);
        chem::ShortNameList = {"Ph"};
        chem::ShortValueList = {"<C6H5>"};
        Settings.OpShort = true;
        Calculate(*Grid, formula.toStdString());
        const int narrow[4] = {30, 30, 30, 30};
        Grid->SetColumnWidths(narrow);
        DoubleClickDivider(*Grid, column);
        int widths[4];
        Grid->GetColumnWidths(widths);
        QVERIFY(widths[column] > 30);
        for (int row = 1; row < Grid->rowCount(); ++row)
            QCOMPARE(ShownText(*Grid, row, column), Grid->CellText(row, column));
        const QString header = Grid->CellText(0, column);
        QCOMPARE(HeaderShownText(header, widths[column] - 1), header);
        // One pixel less would cut the widest text.
        bool widestCut = HeaderShownText(header, widths[column] - 2) != header;
        for (int row = 1; row < Grid->rowCount(); ++row)
            widestCut = widestCut || TCompositionCellDelegate::ShownText(
                                         Grid->CellText(row, column), column == 0,
                                         CellRect(*Grid, row, column).width() - 1) !=
                                         Grid->CellText(row, column);
        QVERIFY(widestCut);
        for (int other = 0; other < TCompositionGrid::ColumnCount; ++other)
            if (other != column) QCOMPARE(widths[other], 30);
    }

    // Widths loaded from the settings stay as they are, however wide the texts that fill in.
    void savedWidthsKept() {
        const int saved[4] = {61, 42, 83, 54};
        Grid->SetColumnWidths(saved);
        Calculate(*Grid, "C2952H4664N812O832S8Fe4");
        Calculate(*Grid, "H2O");
        int widths[4];
        Grid->GetColumnWidths(widths);
        QCOMPARE(QList<int>(widths, widths + 4), QList<int>(saved, saved + 4));
    }

    // Row heights, header look, alternating rows, highlight except on the current cell, blue
    // counts in the formula column.
    void drawing() {
        chem::ShortNameList = {"Ph"};
        chem::ShortValueList = {"<C6H5>"};
        Calculate(*Grid, "PhOH");
        SelectRange(*Grid, 1, 1, 2, 2); // current cell: (2, 2)
        Grid->setFocus();
        QApplication::processEvents();
        QCOMPARE(Grid->horizontalHeader()->height(), 18);
        for (int r = 1; r < Grid->rowCount(); ++r) QCOMPARE(Grid->rowHeight(r), 27);
        QCOMPARE(Grid->columnWidth(0), 100);

        const QImage shot = Grid->grab().toImage();
        if (qEnvironmentVariableIsSet("ZERAFIN_GRID_SHOT"))
            shot.save(qEnvironmentVariable("ZERAFIN_GRID_SHOT"));
        const QPoint viewport = Grid->viewport()->mapTo(Grid.get(), QPoint(0, 0));
        const auto cellRect = [&](int row, int column) {
            const QPoint c = CellCentre(*Grid, row, column) + viewport;
            return QRect(c.x() - 48, c.y() - 12, 96, 24);
        };
        const auto background = [&](int row, int column) {
            return QColor(
                shot.pixel(cellRect(row, column).right() - 2, cellRect(row, column).center().y()));
        };
        const QPalette palette = Grid->palette();
        const QRect header = Grid->horizontalHeader()->geometry();
        QVERIFY(Near(QColor(shot.pixel(header.left() + 95, header.top() + 9)),
                     palette.color(QPalette::Button)));
        QVERIFY(CountInk(shot, header.adjusted(0, 0, -300, 0)).Dark > 20); // "元素" drawn

        QVERIFY(Near(background(1, 0), palette.color(QPalette::Active, QPalette::Base)));
        QVERIFY(Near(background(2, 0), QColor(245, 245, 245)));
        QVERIFY(Near(background(1, 1), palette.color(QPalette::Active, QPalette::Highlight)));
        QVERIFY(Near(background(1, 2), palette.color(QPalette::Active, QPalette::Highlight)));
        QVERIFY(Near(background(2, 1), palette.color(QPalette::Active, QPalette::Highlight)));
        QVERIFY(Near(background(2, 2), QColor(245, 245, 245))); // the current cell
        // ... with a dotted focus rectangle along its edge, and none around the others.
        const auto edgeInk = [&](int row, int column) {
            const QModelIndex index =
                Grid->model()->index(Grid->verticalHeader()->logicalIndex(row),
                                     Grid->horizontalHeader()->logicalIndex(column));
            const QRect r = Grid->visualRect(index).translated(viewport);
            return CountInk(shot, QRect(r.left() + 10, r.top(), r.width() - 20, 1)).Dark;
        };
        QVERIFY(edgeInk(2, 2) >= 20);
        QCOMPARE(edgeInk(2, 3), 0);
        QCOMPARE(edgeInk(1, 2), 0);

        // "Ph <C6H5>": counts in blue in the formula column; the numbers elsewhere are not.
        const int phRow = Grid->rowCount() - 1;
        QVERIFY(CountInk(shot, cellRect(phRow, 0)).Blue > 10);
        QCOMPARE(CountInk(shot, cellRect(phRow, 2)).Blue, 0);
        QVERIFY(CountInk(shot, cellRect(phRow, 2)).Dark > 10);
    }
};

DESKTOP_OFFSCREEN_TEST_MAIN(TestCompositionGrid)
#include "tst_compositiongrid.moc"
