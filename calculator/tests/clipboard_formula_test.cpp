// Which copied texts raise a formula balloon, and how the clipboard is watched: the qualification
// rule, the balloon's text, the quick-repeat filter and the watch over Qt's clipboard.
#include "BalloonTexts.h"
#include "ClipboardFormula.h"
#include "ClipboardWatch.h"
#include "Settings.h"
#include "chemlib.h"

#include <QApplication>
#include <QClipboard>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;

class ClipboardFormulaTest : public QObject {
    Q_OBJECT
private slots:
    // Resets the settings and atom weight sets, then installs two short names, Ph and me, as
    // parallel lists where entry i of the names pairs with entry i of the values. Rows such as
    // PhOH and me depend on exactly these two.
    void init() {
        Settings = TSettings();
        chem::ResetAtomWeightSets();
        chem::ShortNameList = {"Ph", "me"};
        chem::ShortValueList = {"<C6H5>", "<CH3>"};
        chem::ShortNamesEnabled = true;
    }
    // Empties both short-name lists after every test so the two names from init do not outlive
    // this class's tests.
    void cleanup() {
        chem::ShortNameList.clear();
        chem::ShortValueList.clear();
    }

    // Rows: DEL (0x7f) and the C1 character 0x85 are stripped from the ends along with blanks and
    // line breaks, while an inner space survives. An input made only of blanks trims to the empty
    // string.
    void trimsSpacesAndControlCharacters_data() {
        QTest::addColumn<QString>("copied");
        QTest::addColumn<QString>("trimmed");
        QTest::newRow("plain") << "NaCl"
                               << "NaCl";
        QTest::newRow("spaces round") << "  H2O  "
                                      << "H2O";
        QTest::newRow("trailing line break") << "H2O\r\n"
                                             << "H2O";
        QTest::newRow("tab and bell") << "\tH2O\a"
                                      << "H2O";
        QTest::newRow("DEL and C1 control") << QString("\x7f"
                                                       "CuSO4") +
                                                   QChar(0x85)
                                            << "CuSO4";
        QTest::newRow("inner spaces kept") << " Na Cl "
                                           << "Na Cl";
        QTest::newRow("only blanks") << " \r\n\t "
                                     << "";
        QTest::newRow("empty") << ""
                               << "";
    }
    void trimsSpacesAndControlCharacters() {
        QFETCH(QString, copied);
        QFETCH(QString, trimmed);
        QCOMPARE(TrimClipboardText(copied), trimmed);
    }

    // Column formula is the expected balloon title and weight its weight; an empty formula means
    // QualifyClipboardText must return nothing, and weight is then unused.
    void qualificationRule_data() {
        QTest::addColumn<QString>("copied");
        QTest::addColumn<bool>("clipOn");
        QTest::addColumn<QString>("formula"); // empty: no balloon
        QTest::addColumn<double>("weight");
        QTest::newRow("NaCl") << "NaCl" << true << "NaCl" << 58.4425;
        QTest::newRow("lower case only") << "nacl" << true << "" << 0.0;
        QTest::newRow("a number") << "12.5" << true << "" << 0.0;
        QTest::newRow("empty") << "" << true << "" << 0.0;
        QTest::newRow("H2O with spaces and a line break") << "  H2O\n" << true << "H2O" << 18.0153;
        // Typed angle brackets are refused even though the short-name values installed in init
        // carry them, as the PhOH row shows.
        QTest::newRow("typed angle brackets") << "<C6H5>OH" << true << "" << 0.0;
        QTest::newRow("angle bracket at the end") << "NaCl>" << true << "" << 0.0;
        QTest::newRow("watch off") << "NaCl" << false << "" << 0.0;
        QTest::newRow("short name expanded") << "PhOH" << true << "PhOH" << 94.1112;
        // A valid text without a capital letter is no formula for the watch.
        QTest::newRow("short name without a capital") << "me" << true << "" << 0.0;
        // Trimming keeps inner spaces, so this text reaches the parser as Na Cl and fails there.
        QTest::newRow("syntax error") << "Na Cl" << true << "" << 0.0;
        QTest::newRow("unknown symbol") << "Xq2" << true << "" << 0.0;
        QTest::newRow("two lines") << "H2O\nNaCl" << true << "" << 0.0;
        QTest::newRow("sentence") << "Hello world" << true << "" << 0.0;
        // Copied from web pages, input methods in full-width mode and textbooks: read in the
        // notation's form, which is also the balloon's title.
        QTest::newRow("subscript digits") << u"H₂O"_s << true << "H2O" << 18.0153;
        QTest::newRow("full-width letters") << u"ＮａＣｌ"_s << true << "NaCl" << 58.4425;
        QTest::newRow("full-width brackets") << u"（NH4）2SO4"_s << true << "(NH4)2SO4" << 132.1396;
        // Both the middle dot and the star become a hyphen in the title, the same text the weight
        // test below uses for the hydrate.
        QTest::newRow("hydrate dot") << u"CuSO4·5H2O"_s << true << "CuSO4-5H2O" << 249.6850;
        QTest::newRow("hydrate star") << "CuSO4*5H2O" << true << "CuSO4-5H2O" << 249.6850;
        QTest::newRow("zero-width space and spaces")
            << u" \u200BNaCl\u200B\n"_s << true << "NaCl" << 58.4425;
        QTest::newRow("heavy water") << "D2O" << true << "{2H}2O" << 20.0276;
        QTest::newRow("superscript charge") << u"SO4²⁻"_s << true << "SO4^2-" << 96.0637;
        // Normalisation does not loosen the rule: full-width lower case and full-width angle
        // brackets are refused as their plain forms are, and H₂O₊ still fails after its characters
        // are converted.
        QTest::newRow("full-width lower case only") << u"ｎａｃｌ"_s << true << "" << 0.0;
        QTest::newRow("full-width with angle brackets") << u"＜C6H5＞OH"_s << true << "" << 0.0;
        QTest::newRow("normalised text still wrong") << u"H₂O₊"_s << true << "" << 0.0;
    }
    // On a refusal the failure message names what qualified, if anything did. Weights are compared
    // as fixed four-decimal strings, so any two values that print the same to four places pass.
    void qualificationRule() {
        QFETCH(QString, copied);
        QFETCH(bool, clipOn);
        QFETCH(QString, formula);
        QFETCH(double, weight);
        const auto found = QualifyClipboardText(copied, clipOn);
        if (formula.isEmpty()) {
            QVERIFY2(!found, qPrintable("qualified: " + (found ? found->formula : QString())));
            return;
        }
        QVERIFY(found);
        QCOMPARE(found->formula, formula);
        QCOMPARE(QString::fromStdString(chem::FormatFixed(found->weight, 4)),
                 QString::fromStdString(chem::FormatFixed(weight, 4)));
    }

    // A text already in the notation is its own title, byte for byte.
    void validTextIsItsOwnTitle() {
        // Each text is already in the notation, so the returned formula must equal the input
        // unchanged.
        for (const char* text : {"CuSO4.5H2O", "Fe3+", "{13C}O2", "2H2O", "C6H12O6"}) {
            const auto found = QualifyClipboardText(text, true);
            QVERIFY2(found, text);
            QCOMPARE(found->formula, QString(text));
        }
    }

    void weightIsTheLiveResultsWeight() {
        // The balloon shows what the live result shows: the same weight to the last bit.
        for (const char* text : {"CuSO4-5H2O", "[Cu(NH3)4]SO4", "{13C}O2", "Fe2(SO4)3"}) {
            // Compared with chem::CalcFormulaWeight on the same text, the function behind the live
            // result.
            const auto found = QualifyClipboardText(text, true);
            QVERIFY2(found, text);
            QCOMPARE(found->weight, chem::CalcFormulaWeight(text));
        }
    }

    // The balloon body is the weight string, two CRLF line breaks and a fixed line; the title and
    // the 5000 ms duration are shared constants.
    void formulaBalloonText() {
        QCOMPARE(FormulaBalloonText("58.4425"),
                 QString::fromUtf8("58.4425\r\n\r\n点击此处获得详细结果..."));
        QCOMPARE(HintBalloonTitle, QString::fromUtf8("Zerafin提示"));
        QCOMPARE(BalloonMsecs, 5000);
    }

    // Each row offers texts at the given times to a filter with a 1000 ms window, and accepted
    // holds the expected answer per offer. Last row: NaCl at 0 passes, NaCl at 900 is within 1000
    // of 0 and is dropped, and NaCl at 1100 is 1100 after the accepted one and passes. The dropped
    // repeat did not restart the window. A different text in between (H2O at 10) lets NaCl through
    // again at 20.
    void repeatFilter_data() {
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QList<qint64>>("times");
        QTest::addColumn<QList<bool>>("accepted");
        QTest::newRow("clipboard manager takes over")
            << QStringList{"NaCl", "NaCl"} << QList<qint64>{0, 300} << QList<bool>{true, false};
        QTest::newRow("copied again later")
            << QStringList{"NaCl", "NaCl"} << QList<qint64>{0, 1000} << QList<bool>{true, true};
        QTest::newRow("another text at once")
            << QStringList{"NaCl", "H2O", "NaCl"} << QList<qint64>{0, 10, 20}
            << QList<bool>{true, true, true};
        QTest::newRow("a repeat does not extend the window")
            << QStringList{"NaCl", "NaCl", "NaCl"} << QList<qint64>{0, 900, 1100}
            << QList<bool>{true, false, true};
    }
    void repeatFilter() {
        QFETCH(QStringList, texts);
        QFETCH(QList<qint64>, times);
        QFETCH(QList<bool>, accepted);
        // The window length is in the same units as the times passed to Accept.
        TRepeatFilter filter(1000);
        for (int i = 0; i < texts.size(); ++i)
            QVERIFY2(filter.Accept(texts[i], times[i]) == accepted[i],
                     qPrintable(QString::number(i)));
    }

    // The clock lambda reads the local now, so the test decides what time the watch's repeat
    // filter sees. Two quick changes must yield no signal inside the change and then exactly one,
    // carrying the last text. Waiting three read delays afterwards shows that no second signal
    // follows the burst.
    void watchReadsOnceAfterABurst() {
        qint64 now = 0;
        TClipboardWatch watch(QApplication::clipboard(), nullptr, [&now] { return now; });
        QSignalSpy copied(&watch, &TClipboardWatch::TextCopied);
        QApplication::clipboard()->setText("H2");
        QApplication::clipboard()->setText("H2O");
        QVERIFY(copied.isEmpty()); // read a moment later, not inside the change
        QTRY_COMPARE(copied.size(), 1);
        QCOMPARE(copied.at(0).at(0).toString(), QString("H2O"));
        QTest::qWait(3 * TClipboardWatch::ReadDelayMsecs);
        QCOMPARE(copied.size(), 1);
    }

    // Trace: NaCl at 0 is reported; the clear is ignored; NaCl again at 300 is a quick repeat and
    // is dropped. Moving the clock on by RepeatMsecs puts the third copy more than one window
    // after the first, so it is reported.
    void watchIgnoresEmptyClipboardAndQuickRepeats() {
        qint64 now = 0;
        TClipboardWatch watch(QApplication::clipboard(), nullptr, [&now] { return now; });
        QSignalSpy copied(&watch, &TClipboardWatch::TextCopied);
        QApplication::clipboard()->setText("NaCl");
        QTRY_COMPARE(copied.size(), 1);
        // The program that copied quits, a clipboard manager serves the same text again.
        QApplication::clipboard()->clear();
        now += 100;
        QTest::qWait(3 * TClipboardWatch::ReadDelayMsecs);
        QApplication::clipboard()->setText("NaCl");
        now += 200;
        QTest::qWait(3 * TClipboardWatch::ReadDelayMsecs);
        QCOMPARE(copied.size(), 1);
        // The user copies it again later.
        now += TClipboardWatch::RepeatMsecs;
        QApplication::clipboard()->setText("NaCl");
        QTRY_COMPARE(copied.size(), 2);
    }
};

// Creates the application and runs this single test class.
QTEST_MAIN(ClipboardFormulaTest)
#include "clipboard_formula_test.moc"
