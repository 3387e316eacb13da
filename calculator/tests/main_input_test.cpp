// The main window's input row with what users paste into it: an offer without formats (nobody
// owns the clipboard), and formulas of tens of thousands of characters.
#include "AppIcon.h"
#include "CandidateItemDelegate.h"
#include "CompositionGrid.h"
#include "EngineState.h"
#include "FormulaReadings.h"
#include "Main.h"
#include "ModalWatcher.h"
#include "Settings.h"
#include "chemlib.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>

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

void OfferText(const QString& text) {
    auto* mime = new QMimeData;
    mime->setText(text);
    Offer(mime);
}

QStringList Items(const QListWidget* list) {
    QStringList items;
    for (int i = 0; i < list->count(); ++i) items << list->item(i)->text();
    return items;
}

// The characters under the input box's red wavy marks.
QStringList Marked(const QTextEdit* box) {
    QStringList marked;
    for (const QTextEdit::ExtraSelection& mark : box->extraSelections()) {
        if (mark.format.underlineStyle() != QTextCharFormat::WaveUnderline) continue;
        if (mark.format.underlineColor() != QColor(Qt::red)) continue;
        marked << mark.cursor.selectedText();
    }
    return marked;
}

// Whether any character of the document itself carries a wavy underline.
bool DocumentHasWave(const QTextEdit* box) {
    for (QTextBlock block = box->document()->begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().underlineStyle() == QTextCharFormat::WaveUnderline)
                return true;
    return false;
}

} // namespace

class MainInputTest : public QObject {
    Q_OBJECT
    QTemporaryDir dir_;
    std::unique_ptr<TMainForm> form_;

    void Paste() { QTest::keyClick(form_->reInput, Qt::Key_V, Qt::ControlModifier); }

private slots:
    void init() {
        ResetEngineAndSettings();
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

    // Formulas as they arrive from web pages, input methods and textbooks: the list offers the
    // notation's form first and selected, nothing is replaced until the user takes it, and Space
    // takes it as any candidate.
    void pastedFormsAreOfferedInTheNotation_data() {
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("offered");
        QTest::addColumn<QString>("weight");
        QTest::newRow("subscript digits") << u"H₂O"_s << u"H2O"_s << u"18.0153"_s;
        QTest::newRow("full-width") << u"ＮａＣｌ"_s << u"NaCl"_s << u"58.4425"_s;
        QTest::newRow("full-width brackets") << u"（NH4）2SO4"_s << u"(NH4)2SO4"_s << u"132.1396"_s;
        QTest::newRow("hydrate dot") << u"CuSO4·5H2O"_s << u"CuSO4-5H2O"_s << u"249.6850"_s;
        QTest::newRow("textbook star") << u"CuSO4*5H2O"_s << u"CuSO4-5H2O"_s << u"249.6850"_s;
        QTest::newRow("heavy water") << u"D2O"_s << u"{2H}2O"_s << u"20.0276"_s;
        QTest::newRow("superscript charge") << u"SO4²⁻"_s << u"SO4^2-"_s << u"96.0637"_s;
        QTest::newRow("full-width lower case") << u"ｎａｃｌ"_s << u"NaCl"_s << u"58.4425"_s;
    }
    void pastedFormsAreOfferedInTheNotation() {
        QFETCH(QString, pasted);
        QFETCH(QString, offered);
        QFETCH(QString, weight);
        OfferText(pasted);
        Paste();
        QCOMPARE(form_->InputText(), pasted); // nothing replaced behind the user's back
        QCOMPARE(form_->edCResult->text(), QString());
        QVERIFY(form_->lstCorrect->isVisible());
        QCOMPARE(form_->lstCorrect->item(0)->text(), offered);
        QCOMPARE(form_->lstCorrect->currentRow(), 0);
        QTest::keyClick(form_->reInput, Qt::Key_Space);
        QVERIFY(!form_->lstCorrect->isVisible());
        QCOMPARE(form_->InputText(), offered);
        QCOMPARE(form_->edCResult->text(), weight);
        QCOMPARE(Marked(form_->reInput), QStringList());
    }

    // Enter takes the offered form too, and the detail calculates it.
    void enterCalculatesTheOfferedForm() {
        OfferText(u"H₂O"_s);
        Paste();
        QTest::keyClick(form_->reInput, Qt::Key_Return);
        QCOMPARE(form_->InputText(), u"H2O"_s);
        QCOMPARE(form_->edResult->text(), u"18.0153"_s);
        QCOMPARE(form_->reHill->toPlainText(), u"H2O"_s);
    }

    // The fault's characters get a red wavy mark that is no part of the text, and the live
    // result's tooltip names the place; the next change of the text takes the mark away.
    void faultIsMarkedWhereItIs_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("marked");
        QTest::addColumn<int>("character");
        QTest::newRow("illegal character") << u"CuSO4·5H2O"_s << u"·"_s << 6;
        QTest::newRow("subscript digit") << u"H₂O"_s << u"₂"_s << 2;
        QTest::newRow("unmatched closer") << u"H2O)"_s << u")"_s << 4;
        QTest::newRow("unknown symbol") << u"NaXq"_s << u"Xq"_s << 3;
        QTest::newRow("seventh character") << u"Fe2(SO4]3"_s << u"]"_s << 8;
    }
    void faultIsMarkedWhereItIs() {
        QFETCH(QString, typed);
        QFETCH(QString, marked);
        QFETCH(int, character);
        form_->SetInputText(typed);
        QCOMPARE(Marked(form_->reInput), QStringList{marked});
        QVERIFY(!DocumentHasWave(form_->reInput));
        QCOMPARE(form_->InputText(), typed);
        const QString tip = form_->edCResult->toolTip();
        QVERIFY2(tip.contains(u"第 %1 个字符"_s.arg(character)), qPrintable(tip));

        form_->SetInputText(u"H2O"_s); // valid: no mark, no tooltip
        QCOMPARE(Marked(form_->reInput), QStringList());
        QCOMPARE(form_->edCResult->toolTip(), QString());
    }

    // The mark is drawn where the fault is, also in a formula too long to be formatted whole.
    void markIsDrawn_data() {
        QTest::addColumn<int>("length");
        QTest::newRow("short") << 12;
        QTest::newRow("20,000 characters") << 20000;
    }
    void markIsDrawn() {
        QFETCH(int, length);
        QString formula;
        while (formula.size() < length - 1) formula += u"H2O-"_s;
        formula = formula.left(length - 1) + u")"_s; // no isotope: nothing else is red
        auto redPixels = [this] {
            const QImage image = form_->reInput->viewport()->grab().toImage();
            int red = 0;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    red += image.pixelColor(x, y).red() > 160 &&
                           image.pixelColor(x, y).green() < 100 &&
                           image.pixelColor(x, y).blue() < 100; // antialiased wave
            return red;
        };
        form_->SetInputText(formula);
        form_->reInput->moveCursor(QTextCursor::End); // the fault in view
        form_->reInput->setFocus();
        QCOMPARE(Marked(form_->reInput), QStringList{u")"_s});
        QTRY_VERIFY(redPixels() > 0);
        form_->SetInputText(formula.left(length - 1));
        form_->reInput->moveCursor(QTextCursor::End);
        QTRY_COMPARE(redPixels(), 0);
    }

    void typingRemovesTheMarkAtOnce() {
        QTest::keyClicks(form_->reInput, u"H2O)"_s);
        QCOMPARE(Marked(form_->reInput), QStringList{u")"_s});
        QTest::keyClick(form_->reInput, Qt::Key_Backspace);
        QCOMPARE(Marked(form_->reInput), QStringList());
        QCOMPARE(form_->edCResult->text(), u"18.0153"_s);
    }

    // The detailed calculation's error box says where the fault is, below the message.
    void errorBoxNamesThePlace() {
        form_->SetInputText(u"H2O)"_s);
        TModalWatcher watch;
        watch.AnswerMessage(QMessageBox::Ok);
        form_->btnCalcClick();
        QCOMPARE(watch.Shown, 1);
        QCOMPARE(watch.Title, u"错误！"_s);
        const std::string_view message = chem::FormulaErrorMessages[2];
        QCOMPARE(watch.Text, QString::fromUtf8(message.data(), message.size()));
        QCOMPARE(watch.Informative, u"第 4 个字符"_s);
    }

    // A point between a count and a whole number before a capital: the text as typed is shown,
    // the hydrate reading is the second candidate and the tooltip says which is shown.
    void hydratePointOffersTheHydrate() {
        QTest::keyClicks(form_->reInput, u"CuSO4.5H2O"_s);
        QCOMPARE(form_->edCResult->text(), u"185.6236"_s); // as the notation reads it
        QCOMPARE(Items(form_->lstCorrect), (QStringList{u"CuSO4.5H2O"_s, u"CuSO4-5H2O"_s}));
        QCOMPARE(form_->lstCorrect->currentRow(), 0);
        QVERIFY(form_->edCResult->toolTip().contains(u"结晶水读法 CuSO4-5H2O：249.6850"_s));
        QTest::keyClick(form_->reInput, Qt::Key_Down);
        QCOMPARE(form_->InputText(), u"CuSO4-5H2O"_s);
        QVERIFY(form_->lstCorrect->isVisible()); // the list stays while walking through it
        QCOMPARE(form_->edCResult->text(), u"249.6850"_s);
        QTest::keyClick(form_->reInput, Qt::Key_Down);
        QCOMPARE(form_->InputText(), u"CuSO4.5H2O"_s);
        QTest::keyClick(form_->reInput, Qt::Key_Return); // the selected one: as typed
        QCOMPARE(form_->edResult->text(), u"185.6236"_s);
    }

    // Charges: the weight counts the electrons, the detail raises the charge after each formula.
    void chargeInTheDetail() {
        QTest::keyClicks(form_->reInput, u"SO4^2-"_s);
        QCOMPARE(form_->edCResult->text(), u"96.0637"_s);
        QTest::keyClick(form_->reInput, Qt::Key_Return);
        QCOMPARE(form_->edResult->text(), u"96.0637"_s);
        QCOMPARE(form_->reMole->toPlainText(), u"SO4²⁻"_s);
        QCOMPARE(form_->reSimple->toPlainText(), u"SO4²⁻"_s);
        QCOMPARE(form_->reHill->toPlainText(), u"O4S²⁻"_s);
        QCOMPARE(form_->edMonoisotopic->text(), u"95.9528"_s);
        QVERIFY(form_->edCResult->toolTip().contains(u"电荷 2-"_s));

        // A final sign after a count is the separator, as ever; the tooltip shows the charge.
        form_->SetInputText(u"Fe3+"_s);
        QCOMPARE(form_->edCResult->text(),
                 LiveWeight(u"Fe3"_s)); // the separator's reading: three iron atoms
        QVERIFY(form_->edCResult->toolTip().contains(u"电荷写作：Fe^3+"_s));

        // A charged text in the wrong case keeps its charge through the list.
        form_->SetInputText(QString());
        QTest::keyClicks(form_->reInput, u"cuso4^2-"_s);
        QCOMPARE(Items(form_->lstCorrect), (QStringList{u"CUSO4^2-"_s, u"CuSO4^2-"_s}));
        QTest::keyClick(form_->reInput, Qt::Key_Space);
        QCOMPARE(form_->InputText(), u"CuSO4^2-"_s);
    }

    // Hill formula and monoisotopic mass beside the condensed formula and the weight, whatever
    // weight set is active.
    void hillFormulaAndMonoisotopicMass_data() {
        QTest::addColumn<QString>("formula");
        QTest::addColumn<QString>("condensed");
        QTest::addColumn<QString>("hill");
        QTest::addColumn<QString>("monoisotopic");
        QTest::newRow("CH4") << u"CH4"_s << u"CH4"_s << u"CH4"_s << u"16.0313"_s;
        QTest::newRow("ethanol") << u"C2H5OH"_s << u"C2H6O"_s << u"C2H6O"_s << u"46.0419"_s;
        QTest::newRow("hydrate") << u"CuSO4-5H2O"_s << u"H10SCuO9"_s << u"CuH10O9S"_s
                                 << u"248.9342"_s;
        QTest::newRow("isotope") << u"{13C}O2"_s << u"CO2"_s << u"[13C]O2"_s << u"44.9932"_s;
        QTest::newRow("no carbon") << u"NaCl"_s << u"NaCl"_s << u"ClNa"_s << u"57.9586"_s;
        QTest::newRow("water") << u"H2O"_s << u"H2O"_s << u"H2O"_s << u"18.0106"_s;
    }
    void hillFormulaAndMonoisotopicMass() {
        QFETCH(QString, formula);
        QFETCH(QString, condensed);
        QFETCH(QString, hill);
        QFETCH(QString, monoisotopic);
        for (int set : {1, 2}) {
            chem::SelectAtomWeightSet(set);
            form_->SetInputText(formula);
            form_->btnCalcClick();
            QCOMPARE(form_->reSimple->toPlainText(), condensed);
            QCOMPARE(form_->reHill->toPlainText(), hill);
            QCOMPARE(form_->edMonoisotopic->text(), monoisotopic);
        }
        QCOMPARE(form_->lblHill->text(), u"Hill式"_s);
        QCOMPARE(form_->lblMonoisotopic->text(), u"单同位素质量"_s);
    }

    // Each reading shows its weight; one with an element past bismuth is drawn in the caution
    // colour, also when it is the selected one.
    void candidatesShowWeightAndCaution() {
        QTest::keyClicks(form_->reInput, u"hno3"_s);
        QCOMPARE(Items(form_->lstCorrect), (QStringList{u"HNO3"_s, u"HNo3"_s}));
        auto weightOf = [this](int row) {
            return form_->lstCorrect->item(row)
                ->data(TCandidateItemDelegate::WeightRole)
                .toString();
        };
        auto cautionOf = [this](int row) {
            return form_->lstCorrect->item(row)->data(TCandidateItemDelegate::CautionRole).toBool();
        };
        QCOMPARE(weightOf(0), u"63.0129"_s);
        QCOMPARE(weightOf(1), u"778.3106"_s);
        QVERIFY(!cautionOf(0));
        QVERIFY(cautionOf(1));
        QVERIFY(!form_->lstCorrect->item(1)->toolTip().isEmpty());

        // Readings further down are weighed when they come into view.
        form_->SetInputText(QString());
        QTest::keyClicks(form_->reInput, u"cococococo"_s);
        QCOMPARE(form_->lstCorrect->count(), 32);
        form_->lstCorrect->scrollToBottom();
        QCOMPARE(
            weightOf(31),
            LookOfCandidate(form_->lstCorrect->item(31)->text(), AmountStyle(Settings)).WeightText);
        QVERIFY(!weightOf(31).isEmpty());
        form_->SetInputText(QString());
        QTest::keyClicks(form_->reInput, u"hno3"_s);

        QImage image;
        auto rowHasColour = [&](int row, const QColor& colour) {
            const QRect rect = form_->lstCorrect->visualItemRect(form_->lstCorrect->item(row));
            for (int y = rect.top(); y <= rect.bottom(); ++y)
                for (int x = rect.left(); x <= rect.right(); ++x)
                    if (image.pixelColor(x, y) == colour) return true;
            return false;
        };
        for (int selected : {0, 1}) {
            form_->lstCorrect->setCurrentRow(selected);
            image = form_->lstCorrect->viewport()->grab().toImage();
            QVERIFY(!rowHasColour(0, TCandidateItemDelegate::CautionColour));
            QVERIFY(rowHasColour(1, TCandidateItemDelegate::CautionColour));
        }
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
