// The isotope window on the offscreen platform: plot, table, copying, messages, the controls,
// the worker thread, zoom and hover, pictures, and how the main window opens it.
#include "EngineState.h"
#include "FormulaBox.h"
#include "IsotopeChartView.h"
#include "IsotopeForm.h"
#include "IsotopePeakModel.h"
#include "Main.h"
#include "ModalWatcher.h"
#include "OffscreenTestMain.h"
#include "PlotImage.h"

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QDoubleSpinBox>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QSignalSpy>
#include <QSpinBox>
#include <QSvgRenderer>
#include <QTableView>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QToolTip>
#include <QValueAxis>
#include <QWheelEvent>
#include <QXYSeries>

#include <memory>

namespace {

// Two large formulas shared by several tests; the 50 kDa protein keeps the worker busy long enough
// for the tests that change or close the window while it still computes.
const char* const Insulin = "C257H383N65O77S6";
const char* const Protein50k = "C2200H3500N600O650S15";

// One peak as read from the command line's JSON: its m/z and its percent, in the order the program
// lists them.
struct TCliPeak {
    double MZ, Percent;
};

// zerafin-calc's "isotopes" list for formula, run as a separate program with these options.
QList<TCliPeak> CliPattern(const QString& formula, const QStringList& options) {
    // The arguments are "--json --isotopes", then the options, then "--" before the formula, so
    // that a formula such as "SO4^2-" is never read as an option.
    QProcess calc;
    calc.start(QStringLiteral(ZERAFIN_CALC),
               QStringList{"--json", "--isotopes"} + options + QStringList{"--", formula});
    // After 60 s without an exit the result is an empty list, the same as for output that does not
    // parse.
    if (!calc.waitForFinished(60000)) return {};
    const QString json = QString::fromUtf8(calc.readAllStandardOutput());
    // Lazily captures from "isotopes":[ up to the first "]]", which ends the list of pairs. For
    // "isotopes":[[69.9,100],[71.9,63.9]] the capture is "[69.9,100],[71.9,63.9", without the last
    // pair's closing bracket.
    const QRegularExpression list(QStringLiteral("\"isotopes\":\\[(.*?)\\]\\]"));
    // One pair: "[", a first field with no comma or bracket, a comma, then the second field up to
    // the next "]".
    const QRegularExpression pair(QStringLiteral("\\[([^,\\[\\]]+),([^\\]]+)\\]"));
    QList<TCliPeak> peaks;
    const QRegularExpressionMatch all = list.match(json);
    if (!all.hasMatch()) return {};
    // Puts back the closing bracket the list pattern swallowed, so the last pair matches too.
    const QString inner = all.captured(1) + QStringLiteral("]");
    for (auto it = pair.globalMatch(inner); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        peaks.append({m.captured(1).toDouble(), m.captured(2).toDouble()});
    }
    return peaks;
}

// Copied text must end in CR LF. Without it the result is one placeholder line, so the callers'
// line counts fail. With it the last CR LF is chopped and the rest split, so "a\r\nb\r\n" gives
// ["a", "b"].
QStringList ClipboardLines() {
    QString text = QApplication::clipboard()->text();
    if (!text.endsWith(QLatin1String("\r\n"))) return {QStringLiteral("<no CR LF at the end>")};
    text.chop(2);
    return text.split(QStringLiteral("\r\n"));
}

} // namespace

// Each test slot gets a newly built, shown window from init and loses it in cleanup, so no
// pattern, zoom or control value passes from one test to the next.
class TestIsotopeForm : public QObject {
    Q_OBJECT
private:
    // Owns the window under test; resetting it destroys the window, which
    // closingOrDestroyingWhileComputing also does in the middle of a test.
    std::unique_ptr<TfrmIsotope> form_;

    TIsotopeChartView& Chart() { return *form_->chartView; }
    int Rows() const { return form_->tblPeaks->model()->rowCount(); }
    QString Cell(int row, int column) const {
        return form_->tblPeaks->model()->index(row, column).data().toString();
    }
    // The error state is read from the label's dynamic "error" property; an unset property reads
    // as false.
    bool MessageIsError() const { return form_->lblMessage->property("error").toBool(); }

    // Puts the formula in as the main window does and waits for what the window shows.
    void Show(const QString& formula) {
        // FillFrom only starts the work; the result comes from the worker through the event loop,
        // so Show must wait.
        form_->FillFrom(formula);
        WaitIdle();
    }
    // QTRY keeps processing events while it polls, which lets the worker's result arrive; it gives
    // up after 30 s.
    void WaitIdle() { QTRY_VERIFY_WITH_TIMEOUT(form_->Idle(), 30000); }
    // Sticks and table rows are the pattern's peaks, one each, in order.
    void VerifyPlotMatchesTable() {
        // Checks three views of one list: stick k is (MZ, Relative) of ShownPeaks()[k], and table
        // row k shows that MZ with five decimals.
        const QList<QPointF> sticks = Chart().Sticks();
        QCOMPARE(sticks.size(), Rows());
        for (int row = 0; row < Rows(); ++row) {
            const chem::TIsotopePeak& peak = form_->ShownPeaks()[static_cast<std::size_t>(row)];
            QCOMPARE(sticks[row], QPointF(peak.MZ, peak.Relative));
            QCOMPARE(Cell(row, 0), QString::number(peak.MZ, 'f', 5));
        }
    }

    // Draws an SVG picture of the plot and checks where its stick-blue pixels are: at least
    // `atLeast` columns of them, none outside the plot area.
    void VerifySticksInsidePlot(const QString& path, int atLeast) {
        // Renders the saved SVG at the chart widget's size onto white, so its pixels can be
        // compared with the live plot area.
        QSvgRenderer svg(path);
        QVERIFY(svg.isValid());
        QImage image(Chart().size(), QImage::Format_ARGB32);
        image.fill(Qt::white);
        {
            QPainter painter(&image);
            svg.render(&painter, QRectF(QPointF(0, 0), QSizeF(Chart().size())));
        }
        // The plot area is widened by 2 px on each side to allow for antialiased stick edges.
        const QRect area = Chart().chart()->plotArea().toAlignedRect().adjusted(-2, -2, 2, 2);
        QSet<int> columns;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                // A pixel counts as stick blue only when blue exceeds red by 60 and green by 30;
                // white, black and grey text and axes all fail this, so only coloured stick pixels
                // are checked.
                if (c.blue() < c.red() + 60 || c.blue() < c.green() + 30) continue;
                QVERIFY2(area.contains(x, y),
                         qPrintable(QStringLiteral("blue at %1,%2").arg(x).arg(y)));
                columns.insert(x);
            }
        // Columns are counted by distinct x, so a single tall stick counts once.
        QVERIFY(columns.size() >= atLeast);
    }

private slots:
    void init() {
        // Resets the engine and settings before every test, so that a short name defined in one
        // test or a saved control value does not reach another.
        ResetEngineAndSettings();
        form_ = std::make_unique<TfrmIsotope>();
        form_->show();
        // Waits until the window is exposed, so that sizes, plot area and pixel positions used by
        // the tests are real.
        QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
    }
    void cleanup() { form_.reset(); }

    // Each row gives the expected peak count, the first m/z, and the percent strings of the first
    // rows; an empty list skips the percent check.
    void onePlotStickAndTableRowPerPeak_data() {
        QTest::addColumn<QString>("formula");
        QTest::addColumn<int>("peaks");
        QTest::addColumn<double>("firstMZ");
        QTest::addColumn<QStringList>("relatives"); // the table's percent column
        // Cl2: 35Cl2, 35Cl37Cl and 37Cl2, each percent relative to the tallest.
        QTest::newRow("Cl2: 35Cl and 37Cl, 100 : 63.9 : 10.2")
            << "Cl2" << 3 << 69.93771 << QStringList{"100.0000", "63.9219", "10.2150"};
        QTest::newRow("CuSO4-5H2O: the 0.01 % floor drops two")
            << "CuSO4-5H2O" << 7 << 248.93415 << QStringList{};
        QTest::newRow("a charge written in the text: m/z of the ion")
            << "SO4^2-" << 5 << 47.97641 << QStringList{};
        QTest::newRow("one isotope of an element without natural composition")
            << "{99Tc}" << 1 << 98.90625 << QStringList{"100.0000"};
        QTest::newRow("insulin") << Insulin << 40 << 5803.63765 << QStringList{};
    }
    // Besides the counts, checks the normalisation (every peak at least 0.01 %, the largest
    // exactly 100), the peak count in a non-error message, the whole pattern in view and
    // subscripts in the title.
    void onePlotStickAndTableRowPerPeak() {
        QFETCH(QString, formula);
        QFETCH(int, peaks);
        QFETCH(double, firstMZ);
        QFETCH(QStringList, relatives);
        Show(formula);
        QCOMPARE(Rows(), peaks);
        VerifyPlotMatchesTable();
        // The first m/z is compared within 0.005, looser than the five decimals shown.
        QVERIFY(qAbs(form_->ShownPeaks().front().MZ - firstMZ) < 0.005);
        for (int row = 0; row < relatives.size(); ++row) QCOMPARE(Cell(row, 1), relatives[row]);
        double largest = 0;
        for (const chem::TIsotopePeak& peak : form_->ShownPeaks()) {
            QVERIFY(peak.Relative >= 0.01);
            largest = std::max(largest, peak.Relative);
        }
        QCOMPARE(largest, 100.0);
        QVERIFY(!MessageIsError());
        QVERIFY(form_->lblMessage->text().contains(QStringLiteral("共 %1 个峰").arg(peaks)));
        // Everything is in view, and the plot's title names the formula.
        QVERIFY(Chart().MinX() < form_->ShownPeaks().front().MZ);
        QVERIFY(Chart().MaxX() > form_->ShownPeaks().back().MZ);
        // Subscript markup is required only when a digit follows a letter or ")". "Cl2" and
        // "SO4^2-" need it; "{99Tc}" has no such digit and passes without it.
        QVERIFY(Chart().chart()->title().contains(QStringLiteral("<sub>")) ||
                !formula.contains(QRegularExpression("[A-Za-z)][0-9]")));
    }

    // Each row sets the window's resolution and nominal box and passes the matching option to the
    // command line; rows without options expect the window's 0.01 to match the command line's
    // default.
    void theTableMatchesTheCommandLine_data() {
        QTest::addColumn<QString>("formula");
        QTest::addColumn<double>("resolution");
        QTest::addColumn<bool>("nominal");
        QTest::addColumn<QStringList>("cliOptions");
        QTest::newRow("CuSO4-5H2O") << "CuSO4-5H2O" << 0.01 << false << QStringList{};
        QTest::newRow("SO4^2-") << "SO4^2-" << 0.01 << false << QStringList{};
        QTest::newRow("insulin") << Insulin << 0.01 << false << QStringList{};
        QTest::newRow("C2H4, nothing merged")
            << "C2H4" << 0.0 << false << QStringList{"--resolution", "0"};
        QTest::newRow("insulin, 0.1 u")
            << Insulin << 0.1 << false << QStringList{"--resolution", "0.1"};
        QTest::newRow("insulin, nominal") << Insulin << 0.01 << true << QStringList{"--nominal"};
    }
    void theTableMatchesTheCommandLine() {
        QFETCH(QString, formula);
        QFETCH(double, resolution);
        QFETCH(bool, nominal);
        QFETCH(QStringList, cliOptions);
        // The controls are set before Show, so the pattern that Show waits for is the one computed
        // with them.
        form_->spnResolution->setValue(resolution);
        form_->chkNominal->setChecked(nominal);
        Show(formula);
        const QList<TCliPeak> cli = CliPattern(formula, cliOptions);
        QVERIFY(!cli.isEmpty());
        QCOMPARE(Rows(), cli.size());
        for (int row = 0; row < Rows(); ++row) {
            // Both sides are compared as formatted text, five decimals for m/z and four for
            // percent, so differences below that rounding do not count.
            QCOMPARE(Cell(row, 0), QString::number(cli[row].MZ, 'f', 5));
            QCOMPARE(Cell(row, 1), QString::number(cli[row].Percent, 'f', 4));
        }
        VerifyPlotMatchesTable();
    }

    void copyingGivesTabSeparatedRows() {
        Show("Cl2");
        // The header has three tab-separated columns: m/z, the relative intensity and the
        // proportion.
        const QString header = QStringLiteral("m/z\t相对强度(%)\t比例");
        QApplication::clipboard()->clear();
        form_->btnCopy->click();
        QStringList lines = ClipboardLines();
        // Cl2 gives four lines: the header and three peaks.
        QCOMPARE(lines.size(), 4);
        QCOMPARE(lines[0], header);
        QCOMPARE(lines[1].section('\t', 0, 1), QStringLiteral("69.93771\t100.0000"));
        for (int row = 0; row < 3; ++row) // as the table shows them
            QCOMPARE(lines[row + 1], Cell(row, 0) + '\t' + Cell(row, 1) + '\t' + Cell(row, 2));
        // The third column holds each peak's share, and the three shares add up to 1 within 1e-6.
        double fractions = 0;
        for (int k = 1; k < 4; ++k) fractions += lines[k].section('\t', 2).toDouble();
        QVERIFY(qAbs(fractions - 1) < 1e-6);

        // Ctrl+C in the table: the selected rows, in table order, under the header.
        form_->tblPeaks->setFocus();
        form_->tblPeaks->selectionModel()->clearSelection();
        // Row 2 is selected first and row 0 added afterwards, so the copy below proves rows come
        // out in table order, not in the order they were selected.
        form_->tblPeaks->selectRow(2);
        form_->tblPeaks->selectionModel()->select(form_->tblPeaks->model()->index(0, 0),
                                                  QItemSelectionModel::Select |
                                                      QItemSelectionModel::Rows);
        QApplication::clipboard()->clear();
        QTest::keyClick(form_->tblPeaks, Qt::Key_C, Qt::ControlModifier);
        lines = ClipboardLines();
        QCOMPARE(lines.size(), 3);
        QCOMPARE(lines[0], header);
        QVERIFY(lines[1].startsWith(QLatin1String("69.93771\t100.0000\t")));
        // Row 2 of Cl2 is 37Cl2, at 73.93181 and 10.2150 %.
        QVERIFY(lines[2].startsWith(QLatin1String("73.93181\t10.2150\t")));

        // Nothing selected: the whole table; from the plot too.
        form_->tblPeaks->clearSelection();
        // Clearing before each copy makes sure the lines compared come from this copy and not an
        // earlier one.
        QApplication::clipboard()->clear();
        QTest::keyClick(form_->tblPeaks, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(ClipboardLines().size(), 4);
        QApplication::clipboard()->clear();
        QTest::keyClick(form_->chartView, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(ClipboardLines().size(), 4);

        // The table's menu has both commands.
        QStringList commands;
        // The table's context commands are its own actions, in this order.
        for (QAction* action : form_->tblPeaks->actions()) commands << action->text();
        QCOMPARE(commands, QStringList({"复制选中的行(&C)", "复制全部(&A)"}));
    }

    // Each formula is paired with the exact text the message label must show.
    void errorsShowAMessageAndNoPattern_data() {
        QTest::addColumn<QString>("formula");
        QTest::addColumn<QString>("message");
        QTest::newRow("no natural composition")
            << "TcO4^-"
            << "元素 Tc 没有天然同位素组成，无法计算同位素分布。";
        QTest::newRow("a fractional count")
            << "C6H12.5"
            << "元素 H 的原子数 12.5 不是整数，无法计算同位素分布。";
        QTest::newRow("letter case, with its place") << "H2o"
                                                     << "分子式中有非法元素符号！(第 3 个字符)";
        QTest::newRow("typed angle brackets") << "<C6H6>"
                                              << "分子式中有非法字符！(第 1 个字符)";
        // "₂" is one character but more than one byte in UTF-8, so the reported place is 2, not a
        // byte offset.
        QTest::newRow("the place counts characters, not bytes")
            << "H₂O"
            << "分子式中有非法字符！(第 2 个字符)";
        QTest::newRow("too large") << "C100000000000"
                                   << "公式过大（原子或同位素组合过多），无法计算同位素分布。";
    }
    void errorsShowAMessageAndNoPattern() {
        QFETCH(QString, formula);
        QFETCH(QString, message);
        // A pattern is shown first so the test proves that an error clears the plot, the table and
        // the title.
        Show("Cl2"); // a pattern on display first
        QCOMPARE(Chart().Sticks().size(), 3);
        TModalWatcher watcher;
        // Any message box is answered with Ok, so one would not block the test; Shown counts them
        // and must stay 0.
        watcher.AnswerMessage(QMessageBox::Ok);
        Show(formula);
        QCOMPARE(form_->lblMessage->text(), message);
        QVERIFY(MessageIsError());
        QCOMPARE(Chart().Sticks().size(), 0);
        QCOMPARE(Rows(), 0);
        QVERIFY(Chart().chart()->title().isEmpty());
        // The short wait gives a deferred message box time to appear before the count is checked.
        QTest::qWait(20);
        QCOMPARE(watcher.Shown, 0); // in the window, not in a message box
        // Nothing to copy or save: the clipboard keeps what it had.
        QApplication::clipboard()->setText(QStringLiteral("kept"));
        form_->btnCopy->click();
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("kept"));
    }

    void emptyInputShowsNothing() {
        Show("Cl2");
        // Input of spaces only clears the earlier pattern and leaves an empty message, not an
        // error.
        Show("  ");
        QCOMPARE(Chart().Sticks().size(), 0);
        QCOMPARE(Rows(), 0);
        QVERIFY(form_->lblMessage->text().isEmpty());
    }

    void shortNamesAreExpanded() {
        // After "Ph" is defined, "PhCl" must give the same pattern as the command line gives for
        // the expanded "C6H5Cl".
        DefineShortName("Ph", "C6H5");
        Show("PhCl");
        const QList<TCliPeak> cli = CliPattern("C6H5Cl", {});
        QCOMPARE(Rows(), cli.size());
        QCOMPARE(Cell(0, 0), QString::number(cli[0].MZ, 'f', 5));
    }

    void aWrittenChargeFillsTheControlAndWins() {
        // The user's own charge of +1 applies while the text carries none: 78.0469502 - 0.0005486
        // = 78.0464016, shown as 78.04640.
        form_->spnCharge->setValue(1); // the user's own charge
        Show("C6H6");
        const double neutral = 78.046950192599994; // C6H6 from the command line, charge 0
        const double electron = 5.48579909065e-4;
        QCOMPARE(Cell(0, 0), QString::number(neutral - electron, 'f', 5));
        QVERIFY(form_->spnCharge->isEnabled());

        // A written charge overrides and disables the control: (78.0469502 + 2 * 0.0005486) / 2 =
        // 39.0240237, shown as 39.02402. The title has a superscript 2 with a U+2212 minus.
        Show("C6H6^2-");
        QCOMPARE(form_->spnCharge->value(), -2);
        QVERIFY(!form_->spnCharge->isEnabled());
        QCOMPARE(Cell(0, 0), QString::number((neutral + 2 * electron) / 2, 'f', 5));
        QVERIFY(Chart().chart()->title().contains(QStringLiteral("<sup>2\u2212</sup>")));

        // Taking the charge out of the text restores the value the user had set and enables the
        // control again.
        Show("C6H6"); // the charge taken out of the text: the user's own again
        QCOMPARE(form_->spnCharge->value(), 1);
        QVERIFY(form_->spnCharge->isEnabled());

        // A charge beyond the control's range still shows as written. Its isotopes lie 1/1200
        // apart in m/z, so at 0.01 they merge into one peak near the monoisotopic m/z.
        Show("C6H6^1200+");
        // The control shows 1200 although 999 is its usual maximum; the single peak lies at
        // (78.04695 - 1200 * 0.00054858) / 1200, about 0.0644905.
        QCOMPARE(form_->spnCharge->value(), 1200);
        QCOMPARE(Rows(), 1);
        QVERIFY(qAbs(form_->ShownPeaks().front().MZ - (neutral - 1200 * electron) / 1200) < 1e-4);
        Show("C6H6");
        QCOMPARE(form_->spnCharge->maximum(), 999); // typing offers the usual range again
        QCOMPARE(form_->spnCharge->value(), 1);
    }

    // C2H4 at the default gives 3 peaks; at resolution 0 the 13C and 2H peaks one mass above stay
    // apart, giving 4. Nominal mass merges them again and disables the resolution, and unticking
    // restores 4.
    void theControlsRecompute() {
        Show("C2H4");
        QCOMPARE(Rows(), 3);
        const double neutral = form_->ShownPeaks().front().MZ;
        form_->spnResolution->setValue(0); // 13C and 2H apart
        WaitIdle();
        QCOMPARE(Rows(), 4);
        form_->chkNominal->setChecked(true); // one peak per integer mass
        WaitIdle();
        QCOMPARE(Rows(), 3);
        QVERIFY(!form_->spnResolution->isEnabled());
        QVERIFY(Chart().chart()->title().contains(QStringLiteral("整数质量")));
        form_->chkNominal->setChecked(false);
        WaitIdle();
        QCOMPARE(Rows(), 4);
        form_->spnCharge->setValue(-1);
        WaitIdle();
        // Charge -1 adds exactly one electron mass to the monoisotopic m/z, hence the 1e-9
        // tolerance.
        QVERIFY(qAbs(form_->ShownPeaks().front().MZ - (neutral + 5.48579909065e-4)) < 1e-9);
    }

    void typingComputesAfterAPauseAndEnterAtOnce() {
        form_->reInput->setFocus();
        QTest::keyClicks(form_->reInput, "Br2");
        // Right after typing the window is not idle: it waits for a pause before computing.
        QVERIFY(!form_->Idle()); // waiting for the pause
        WaitIdle();
        // Br2 gives three peaks: 79Br2, 79Br81Br and 81Br2.
        QCOMPARE(Rows(), 3);
        QTest::keyClicks(form_->reInput, "O");
        QTest::keyClick(form_->reInput, Qt::Key_Return);
        // Return starts the computation at once and inserts no line break into the formula box.
        QCOMPARE(form_->InputText(), QString("Br2O")); // no line break
        QVERIFY(!form_->Idle());
        WaitIdle();
        // Br2O's first peak is about 157.84 + 15.99, so above 170 only if the O was included.
        QVERIFY(form_->ShownPeaks().front().MZ > 170);
    }

    void theWorkerRunsOffTheWindowsThreadAndOnlyTheNewestCounts() {
        QSignalSpy shown(form_.get(), &TfrmIsotope::Shown);
        form_->FillFrom(Protein50k);
        // Computed elsewhere: the call came back without a result.
        QCOMPARE(shown.count(), 0);
        QVERIFY(!form_->Idle());
        QCOMPARE(form_->lblMessage->text(), QStringLiteral("正在计算……"));
        // A change while it runs: the protein is dropped, water is shown, and stays.
        form_->FillFrom("H2O");
        WaitIdle();
        // The extra 400 ms lets a late protein result arrive; the count staying at 1 shows it was
        // dropped and never replaced the water.
        QTest::qWait(400);
        QCOMPARE(shown.count(), 1);
        QVERIFY(qAbs(form_->ShownPeaks().front().MZ - 18.0106) < 1e-3);
        QCOMPARE(Chart().Sticks().size(), Rows());
    }

    void closingOrDestroyingWhileComputing() {
        form_->FillFrom(Protein50k);
        // Hiding stops the computation: the window is idle at once.
        form_->hide(); // nothing computes for a closed window
        QVERIFY(form_->Idle());
        form_->show();
        form_->FillFrom(Protein50k);
        // Destroying the window while the protein computes must wait for the worker and deliver
        // nothing to the freed window.
        form_.reset(); // waits for the worker; must neither crash nor deliver
        form_ = std::make_unique<TfrmIsotope>();
        form_->show();
        // A new window must still compute the whole protein afterwards, with more than 200 peaks.
        Show(Protein50k);
        QVERIFY(Rows() > 200);
        VerifyPlotMatchesTable();
    }

    void escapeAndF12CloseTheWindow_data() {
        QTest::addColumn<QString>("focus");
        QTest::addColumn<int>("key");
        QTest::newRow("Esc in the formula box") << "reInput" << int(Qt::Key_Escape);
        QTest::newRow("Esc in the table") << "tblPeaks" << int(Qt::Key_Escape);
        QTest::newRow("Esc on the plot") << "chartView" << int(Qt::Key_Escape);
        QTest::newRow("Esc in the charge") << "spnCharge" << int(Qt::Key_Escape);
        QTest::newRow("F12 on the plot") << "chartView" << int(Qt::Key_F12);
    }
    // The window is hidden so exec can show it modally; the zero-delay timer runs inside exec's
    // own loop, focuses the named child and sends the key to whatever widget holds focus.
    void escapeAndF12CloseTheWindow() {
        QFETCH(QString, focus);
        QFETCH(int, key);
        Show("Cl2");
        form_->hide();
        QTimer::singleShot(0, form_.get(), [this, focus, key] {
            auto* widget = form_->findChild<QWidget*>(focus);
            widget->setFocus();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
        });
        // The key must close the dialog with Rejected, whichever child had focus.
        QCOMPARE(form_->exec(), int(QDialog::Rejected));
        QVERIFY(!form_->isVisible());
    }

    void pointingAtAStickShowsItsValues() {
        Show("Cl2");
        QWidget* viewport = Chart().viewport();
        const QPoint top = Chart().StickTop(1);
        // 2 px right of stick 1 and 20 px below its top counts as on the stick; 40 px to the side
        // or 30 px above its top does not.
        QTest::mouseMove(viewport, top + QPoint(2, 20)); // on the stick, a little below its top
        QTRY_COMPARE(Chart().HoveredPeak(), 1);
        QTRY_VERIFY(QToolTip::isVisible());
        // The tooltip gives m/z to five decimals, percent to four with "%", and the proportion
        // exactly as the table's third column shows it.
        QCOMPARE(QToolTip::text(),
                 QStringLiteral("m/z 71.93476\n相对强度 63.9219%\n比例 ") + Cell(1, 2));
        QTest::mouseMove(viewport, top + QPoint(40, 20)); // beside it
        QTRY_COMPARE(Chart().HoveredPeak(), -1);
        QTest::mouseMove(viewport, top - QPoint(0, 30)); // above its top
        // No QTRY here: HoveredPeak is already -1 from the move before and must stay so.
        QCOMPARE(Chart().HoveredPeak(), -1);
    }

    void zoomingAndShowingEverythingAgain() {
        Show("CuSO4-5H2O");
        const double low = Chart().MinX(), high = Chart().MaxX();
        QWidget* viewport = Chart().viewport();
        // Stick 2 of CuSO4-5H2O, at 250.93, is the point the zoom tests centre on.
        const QPoint stick = Chart().StickTop(2); // 250.93
        const QPoint at(stick.x(), viewport->height() / 2);

        // The wheel: narrower around the pointer, the pointer's m/z still inside.
        QWheelEvent wheel(at, viewport->mapToGlobal(at), QPoint(), QPoint(0, 240), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        // An angle delta of 240 is two wheel notches of 120; the range must shrink below 70 %
        // while keeping 250.93 in view and the y axis starting at 0.
        QApplication::sendEvent(viewport, &wheel);
        QVERIFY(Chart().MaxX() - Chart().MinX() < (high - low) * 0.7);
        QVERIFY(Chart().MinX() < 250.93 && Chart().MaxX() > 250.93);
        QCOMPARE(Chart().MinY(), 0.0);
        // The m/z under the pointer stays put: stick 2 moves by at most 1 px.
        QVERIFY(qAbs(Chart().StickTop(2).x() - stick.x()) <= 1); // it stays under the pointer

        // Double click: everything again.
        QTest::mouseDClick(viewport, Qt::LeftButton, {}, at);
        QCOMPARE(Chart().MinX(), low);
        QCOMPARE(Chart().MaxX(), high);

        // A dragged rectangle: both axes; a flat one: m/z only; a tiny one: nothing.
        const QPoint from = Chart().StickTop(0) + QPoint(-10, 10);
        const QPoint to = Chart().StickTop(2) + QPoint(10, 80);
        QTest::mousePress(viewport, Qt::LeftButton, {}, from);
        QTest::mouseMove(viewport, to);
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, to);
        QVERIFY(Chart().MinX() > low && Chart().MinX() < 248.93);
        QVERIFY(Chart().MaxX() > 250.93 && Chart().MaxX() < 251.5);
        QVERIFY(Chart().MaxY() < 100 && Chart().MinY() > 0);
        Chart().ResetZoom();
        QTest::mousePress(viewport, Qt::LeftButton, {}, from);
        // A drag only 2 px tall zooms m/z alone; the y axis keeps its full top of 105.
        QTest::mouseMove(viewport, from + QPoint(60, 2));
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, from + QPoint(60, 2));
        QVERIFY(Chart().MaxX() - Chart().MinX() < (high - low) / 2);
        QCOMPARE(Chart().MaxY(), 105.0);
        Chart().ResetZoom();
        // A plain click, with no drag, changes nothing.
        QTest::mouseClick(viewport, Qt::LeftButton, {}, at);
        QCOMPARE(Chart().MinX(), low);
        QCOMPARE(Chart().MaxX(), high);

        // The keyboard: + and - around the middle, never further out than everything; Home.
        Chart().setFocus();
        // + narrows around the middle; Right pans; two minuses bring back exactly the full range
        // and never go beyond it; Home restores it too.
        QTest::keyClick(&Chart(), Qt::Key_Plus);
        QVERIFY(Chart().MaxX() - Chart().MinX() < high - low);
        QTest::keyClick(&Chart(), Qt::Key_Right);
        QTest::keyClick(&Chart(), Qt::Key_Minus);
        QTest::keyClick(&Chart(), Qt::Key_Minus);
        QCOMPARE(Chart().MinX(), low);
        QCOMPARE(Chart().MaxX(), high);
        QTest::keyClick(&Chart(), Qt::Key_Plus);
        QTest::keyClick(&Chart(), Qt::Key_Home);
        QCOMPARE(Chart().MinX(), low);
        // A new pattern is shown whole.
        QTest::keyClick(&Chart(), Qt::Key_Plus);
        // Showing a new pattern drops the zoom left over from the old one.
        Show("Cl2");
        QVERIFY(Chart().MinX() < 69.9 && Chart().MaxX() > 73.94);
    }

    // Every range shown has a tick interval to match, from water to a protein and zoomed far in.
    // (How long showing a new range takes is measured by the window's benchmark.)
    void ticksFollowTheRange() {
        // Counts tick intervals as the axis range divided by its tick interval; every case must
        // give 2 to 20.
        auto ticks = [this](Qt::Orientation orientation) {
            auto* axis = qobject_cast<QValueAxis*>(Chart().chart()->axes(orientation).first());
            return (axis->max() - axis->min()) / axis->tickInterval();
        };
        for (const char* formula : {"H2O", Protein50k, "H2", Insulin}) {
            Show(formula);
            QVERIFY2(ticks(Qt::Horizontal) >= 2 && ticks(Qt::Horizontal) <= 20, formula);
            QVERIFY2(ticks(Qt::Vertical) >= 2 && ticks(Qt::Vertical) <= 20, formula);
        }
        // Twelve zooms by 0.25 would shrink the range by 0.25^12, about 6e-8; the width is held at
        // 1e-4 instead, checked with a small tolerance.
        for (int k = 0; k < 12; ++k) Chart().ZoomX(0.25, form_->ShownPeaks().front().MZ);
        QVERIFY(ticks(Qt::Horizontal) >= 2 && ticks(Qt::Horizontal) <= 20);
        QVERIFY(Chart().MaxX() - Chart().MinX() >= 1e-4 * 0.999); // the narrowest range
    }

    void choosingATableRowMarksItsStick() {
        Show("Cl2");
        // Selecting row 2 adds a second series whose last point is that peak's (MZ, Relative).
        form_->tblPeaks->selectRow(2);
        // The marked stick is drawn over the others; pictures leave it out.
        QCOMPARE(Chart().chart()->series().size(), 2);
        auto* mark = qobject_cast<QXYSeries*>(Chart().chart()->series().at(1));
        QCOMPARE(mark->points().last(),
                 QPointF(form_->ShownPeaks()[2].MZ, form_->ShownPeaks()[2].Relative));
    }

    void picturesAsPngAndSvg() {
        QTemporaryDir dir;
        Show(Insulin);
        // Through the dialog: the type's suffix is added.
        TModalWatcher watcher;
        // The file dialog is answered with a name without suffix; the picture appears as
        // insulin.png because the chosen type's suffix is added.
        watcher.ChooseFile(dir.filePath("insulin"));
        form_->btnSave->click();
        QCOMPARE(watcher.Shown, 1);
        QCOMPARE(watcher.Title, QStringLiteral("保存图片"));
        QCOMPARE(watcher.NameFilters, QStringList({"PNG 图片(*.png)", "SVG 图片(*.svg)"}));
        QCOMPARE(watcher.Mode, QFileDialog::AcceptSave);
        QImage png(dir.filePath("insulin.png"));
        QVERIFY(!png.isNull());
        // The PNG has twice the shown widget's width and height.
        QCOMPARE(png.size(), Chart().size() * 2); // twice the pixels shown
        // The sticks are drawn: a good share of the picture is not white.
        int coloured = 0;
        // Every second pixel in each direction is sampled; more than 100 clearly blue samples mean
        // the sticks were drawn.
        for (int y = 0; y < png.height(); y += 2)
            for (int x = 0; x < png.width(); x += 2)
                coloured += png.pixelColor(x, y).blue() > png.pixelColor(x, y).red() + 40;
        QVERIFY(coloured > 100);

        QString error;
        // Saving straight through SavePlotImage with the suffix ".SVG" in capitals must still give
        // SVG content.
        QVERIFY(SavePlotImage(Chart(), dir.filePath("insulin.SVG"), error));
        QFile svg(dir.filePath("insulin.SVG"));
        QVERIFY(svg.open(QIODevice::ReadOnly));
        const QByteArray content = svg.readAll();
        QVERIFY(content.startsWith("<?xml"));
        QVERIFY(content.contains("<svg"));
        QVERIFY(content.contains("</svg>"));
        QVERIFY(content.contains("<polyline") || content.contains("<path"));
        // Read back: the sticks stand inside the plot, also zoomed so that some fall outside
        // the m/z range shown.
        VerifySticksInsidePlot(dir.filePath("insulin.SVG"), 10);
        // Zooming to 0.3 around peak 4 puts some sticks outside the shown m/z range; none of them
        // may be drawn outside the plot area.
        Chart().ZoomX(0.3, form_->ShownPeaks()[4].MZ);
        QVERIFY(SavePlotImage(Chart(), dir.filePath("zoomed.svg"), error));
        VerifySticksInsidePlot(dir.filePath("zoomed.svg"), 3);
        Chart().ResetZoom();

        // A place that cannot be written: said so, nothing left behind.
        watcher.ChooseFile(dir.filePath("missing/folder/plot.png"));
        TModalWatcher failure;
        failure.AnswerMessage(QMessageBox::Ok);
        QTimer::singleShot(0, form_.get(), [this] { form_->btnSave->click(); });
        QTRY_COMPARE(failure.Shown, 1);
        QCOMPARE(failure.Title, QStringLiteral("错误"));
        QVERIFY(failure.Text.contains(dir.filePath("missing/folder/plot.png")));
        // The failure leaves no file at the chosen place.
        QVERIFY(!QFile::exists(dir.filePath("missing/folder/plot.png")));
    }

    void savingWithoutAPatternSaysSo() {
        // Tc has no natural composition, so no pattern is shown and saving only brings an
        // information box.
        Show("Tc");
        TModalWatcher watcher;
        watcher.AnswerMessage(QMessageBox::Ok);
        form_->btnSave->click();
        QCOMPARE(watcher.Shown, 1);
        QCOMPARE(watcher.Title, QStringLiteral("信息"));
    }

    void theMainWindowOpensItWithItsFormula() {
        QTemporaryDir dir;
        // The main window keeps its settings in a temporary INI file, so the test leaves no
        // settings behind.
        TMainForm main(dir.filePath("Zerafin.INI"));
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        auto* command = main.findChild<QAction*>("isotopeAction");
        QVERIFY(command);
        QCOMPARE(command->text(), QStringLiteral("同位素分布..."));
        QCOMPARE(command->shortcut(), QKeySequence(Qt::Key_F12));
        // Right after "不饱和度计算..." in "工具(&T)".
        auto* tools = main.findChild<QMenu*>("toolsMenu");
        const QList<QAction*> items = tools->actions();
        // The command sits right after the unsaturation command in the tools menu.
        QCOMPARE(items.indexOf(command), items.indexOf(main.unsaturationAction) + 1);

        // Stay-on-top is switched on so that the isotope window is expected to inherit it; it is
        // switched off again at the end.
        main.onTopAction->trigger();
        main.SetInputText("CuSO4-5H2O");
        TModalWatcher watcher;
        QString shownInput;
        int rows = -1;
        bool modal = false, onTop = false;
        // When the window named frmIsotope appears, the callback waits for its pattern, records
        // what it shows and whether it is modal and on top, and the watcher then closes it.
        watcher.CloseWindow("frmIsotope", [&](QWidget* w) {
            auto* window = static_cast<TfrmIsotope*>(w);
            QTRY_VERIFY_WITH_TIMEOUT(window->Idle(), 10000);
            shownInput = window->InputText();
            rows = window->tblPeaks->model()->rowCount();
            modal = w->isModal();
            onTop = w->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
        });
        QTest::keyClick(&main, Qt::Key_F12);
        QCOMPARE(watcher.Shown, 1);
        QCOMPARE(watcher.Title, QStringLiteral("同位素分布"));
        QCOMPARE(shownInput, QStringLiteral("CuSO4-5H2O"));
        // Seven rows, the same as CuSO4-5H2O gives in onePlotStickAndTableRowPerPeak.
        QCOMPARE(rows, 7);
        QVERIFY(modal);
        QVERIFY(onTop);
        // Made once and kept.
        TfrmIsotope* window = main.frmIsotope;
        main.SetInputText("Cl2");
        watcher.CloseWindow("frmIsotope");
        command->trigger();
        QCOMPARE(main.frmIsotope, window);
        QCOMPARE(window->InputText(), QStringLiteral("Cl2"));
        main.onTopAction->trigger();
    }
};

DESKTOP_OFFSCREEN_TEST_MAIN(TestIsotopeForm)
#include "tst_isotopeform.moc"
