// The main window's input row with what users paste into it: an offer without formats (nobody
// owns the clipboard), and formulas of tens of thousands of characters.
#include "AppIcon.h"
#include "CompositionGrid.h"
#include "Main.h"
#include "Settings.h"
#include "chemlib.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// A valid formula of exactly the given length.
QString FormulaOfLength(int length) {
    QString text;
    while (text.size() < length) text += u"CuSO4-5H2O-[Cu(NH3)4]SO4-{13C}O2-Ca3(PO4)2-"_s;
    return text.left(length - 3) + u"H2O"_s;
}

QString LiveWeight(const QString& formula) {
    const std::string text = formula.toStdString();
    return QString::fromStdString(
        chem::FormatAmount(chem::CalcFormulaWeight(text), AmountStyle(Settings)));
}

void Offer(QMimeData* mime) {
    QGuiApplication::clipboard()->setMimeData(mime);
}

} // namespace

class MainInputTest : public QObject {
    Q_OBJECT
    QTemporaryDir dir_;
    std::unique_ptr<TMainForm> form_;

    void Paste() { QTest::keyClick(form_->reInput, Qt::Key_V, Qt::ControlModifier); }

private slots:
    void init() {
        Settings = TSettings();
        chem::ResetAtomWeightSets();
        chem::ShortNameList.clear();
        chem::ShortValueList.clear();
        form_ = std::make_unique<TMainForm>(dir_.filePath(u"Zerafin.INI"_s));
        form_->show();
        QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
        form_->reInput->setFocus();
    }
    void cleanup() { form_.reset(); }

    // Ctrl+V, Shift+Insert and the box's own paste with an offer that has no format at all
    // change nothing (they used to end the program).
    void pasteWithNothingOffered() {
        QTest::keyClicks(form_->reInput, u"H2O"_s);
        Offer(new QMimeData);
        Paste();
        QTest::keyClick(form_->reInput, Qt::Key_Insert, Qt::ShiftModifier);
        form_->reInput->paste();
        QCOMPARE(form_->InputText(), u"H2O"_s);
        QCOMPARE(form_->edCResult->text(), u"18.0153"_s);

        auto* text = new QMimeData;
        text->setText(u"NaCl"_s);
        Offer(text);
        form_->reInput->selectAll();
        Paste();
        QCOMPARE(form_->InputText(), u"NaCl"_s);
        QCOMPARE(form_->edCResult->text(), u"58.4425"_s);
    }

    // A pasted formula of 20,000 or 200,000 characters gets its live result, and each key
    // after it updates the result; only the part in view is formatted.
    void longFormulasStayLive_data() {
        QTest::addColumn<int>("length");
        QTest::newRow("20,000") << 20000;
        QTest::newRow("200,000") << 200000;
    }
    void longFormulasStayLive() {
        QFETCH(int, length);
        const QString formula = FormulaOfLength(length);
        auto* text = new QMimeData;
        text->setText(formula);
        Offer(text);
        Paste();
        QCOMPARE(form_->InputText().size(), length);
        QCOMPARE(form_->edCResult->text(), LiveWeight(formula));
        QTest::keyClicks(form_->reInput, u"H"_s);
        QCOMPARE(form_->edCResult->text(), LiveWeight(formula + u"H"_s));
        QTest::keyClick(form_->reInput, Qt::Key_Backspace);
        QCOMPARE(form_->edCResult->text(), LiveWeight(formula));
        const auto [from, to] = form_->reInput->FormattedRange();
        QVERIFY2(to - from < 10000, qPrintable(u"%1..%2"_s.arg(from).arg(to)));
        QVERIFY(to == length);
    }

    // The detailed result and the rich-text copy take the whole formula, rendered whole.
    void longFormulaResultAndCopyAreWhole() {
        const QString formula = FormulaOfLength(20000);
        form_->SetInputText(formula);
        QTest::keyClick(form_->reInput, Qt::Key_Return);
        QCOMPARE(form_->reMole->toPlainText(), formula);
        QCOMPARE(form_->edResult->text(), LiveWeight(formula));
        QCOMPARE(form_->reMole->FormattedRange().first, 0); // it shows the formula's start

        form_->CopyRichTextClick();
        const QMimeData* copied = QApplication::clipboard()->mimeData();
        QCOMPARE(copied->text(), formula);
        // Every count of the formula is a subscript in the copy, not only those in view.
        const int counts = static_cast<int>(formula.count(u"SO4"_s) + formula.count(u"H2O"_s) +
                                            formula.count(u"O2"_s) - formula.count(u"H2O2"_s));
        QVERIFY2(copied->html().count(u"<sub"_s) >= counts,
                 qPrintable(u"%1 subscripts"_s.arg(copied->html().count(u"<sub"_s))));
    }

    // A long formula in the wrong letter case gets a list bounded by the formula's length: a
    // 20,000-character one no more than 100 readings, each whole.
    void longFormulaInTheWrongCaseGetsABoundedList() {
        const QString formula = FormulaOfLength(20000).toLower();
        form_->SetInputText(formula);
        QVERIFY(form_->lstCorrect->isVisible());
        QVERIFY(form_->lstCorrect->count() >= 1);
        QVERIFY(form_->lstCorrect->count() <= 100);
        for (int i = 0; i < form_->lstCorrect->count(); ++i)
            QCOMPARE(form_->lstCorrect->item(i)->text().toLower(), formula);
    }

    // The icon the program sets for its windows, at every size it was drawn in.
    void iconAtEverySize() {
        const QIcon icon = ZerafinIcon();
        for (int size : ZerafinIconSizes) {
            QVERIFY(icon.availableSizes().contains(QSize(size, size)));
            const QImage image = icon.pixmap(QSize(size, size)).toImage();
            QCOMPARE(image.size(), QSize(size, size));
            // Transparent corners, a blue tile with white in the middle.
            QVERIFY(qAlpha(image.pixel(0, 0)) < 16);
            const QColor centre = image.pixelColor(size / 2, size / 2);
            QVERIFY2(centre.red() > 200 && centre.green() > 200, qPrintable(centre.name()));
            const QColor tile = image.pixelColor(size / 6, size - size / 4);
            QVERIFY2(tile.blue() > 150 && tile.red() < 100, qPrintable(tile.name()));
        }
    }
};

QTEST_MAIN(MainInputTest)
#include "main_input_test.moc"
