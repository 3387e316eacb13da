// The widget-free parts of the dialogs: the abbreviation editor's checks, the custom weights'
// checks and quick location, and the about box's name animation.
#include "CustomWeightCheck.h"
#include "NameAnimation.h"
#include "ShortNameCheck.h"
#include "elements.h"
#include "formats.h"

#include <QTest>

#include <vector>

using Strings = std::vector<std::string>;
// Registers these types with QMetaType so that they can serve as QTest data columns.
Q_DECLARE_METATYPE(TGridRows)
Q_DECLARE_METATYPE(TShortNameFault)

namespace {

// The 111 rows the weight editor shows for a set: symbol and weight.
TGridRows WeightRows(int set) {
    // Element symbols 1 to ElementCount paired with FormatGeneral's text for each weight: the same
    // text the weight editor shows. The test calls this with set 1 as the precise set and set 2 as
    // the rough set.
    TGridRows rows;
    for (int e = 1; e <= chem::ElementCount; ++e)
        rows.push_back({QString::fromUtf8(chem::ElementSymbols[e].data(),
                                          static_cast<int>(chem::ElementSymbols[e].size())),
                        QString::fromStdString(chem::FormatGeneral(chem::AtomWeightSets[set][e]))});
    return rows;
}

// The name column alone, in row order, as LocateElementRow takes it.
QStringList Names(const TGridRows& rows) {
    QStringList names;
    for (const TGridRow& row : rows) names << row.Name;
    return names;
}

} // namespace

class DialogCoresTest : public QObject {
    Q_OBJECT
private slots:
    // answers feeds the question callback in order. fault and row give the first fault. asked
    // lists the rows questioned. names and values are checked only when there is no fault.
    void shortNameRows_data() {
        QTest::addColumn<TGridRows>("rows");
        QTest::addColumn<QList<bool>>("answers"); // to "是否继续？", in order
        QTest::addColumn<TShortNameFault>("fault");
        QTest::addColumn<int>("row");
        QTest::addColumn<QList<int>>("asked"); // the rows asked about
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QStringList>("values");

        const auto none = TShortNameFault::None;
        // Accepted values come out wrapped in angle brackets, so "CH3" becomes "<CH3>".
        QTest::newRow("all good") << TGridRows{{"Me", "CH3"}, {"Ph", "C6H5"}} << QList<bool>{}
                                  << none << -1 << QList<int>{} << QStringList{"Me", "Ph"}
                                  << QStringList{"<CH3>", "<C6H5>"};
        QTest::newRow("empty grid empties the lists")
            << TGridRows{} << QList<bool>{} << none << -1 << QList<int>{} << QStringList{}
            << QStringList{};
        // The first empty name ends the check: row 1 is reported and row 2, also empty, is never
        // reached.
        QTest::newRow("empty name stops at its row")
            << TGridRows{{"Me", "CH3"}, {"", "C6H5"}, {"", ""}} << QList<bool>{}
            << TShortNameFault::EmptyName << 1 << QList<int>{} << QStringList{} << QStringList{};
        QTest::newRow("> between other characters")
            << TGridRows{{"a>b", "CH3"}} << QList<bool>{} << TShortNameFault::AngleBracketName << 0
            << QList<int>{} << QStringList{} << QStringList{};
        QTest::newRow("> alone") << TGridRows{{"Me", "CH3"}, {">", "CH3"}} << QList<bool>{}
                                 << TShortNameFault::AngleBracketName << 1 << QList<int>{}
                                 << QStringList{} << QStringList{};
        QTest::newRow("< at the start")
            << TGridRows{{"<Me", "CH3"}} << QList<bool>{} << TShortNameFault::AngleBracketName << 0
            << QList<int>{} << QStringList{} << QStringList{};
        // Row 0 has both an empty name and a bad value. The name fault is the one reported, and no
        // question is asked.
        QTest::newRow("the name checks come before the value's")
            << TGridRows{{"", "((("}} << QList<bool>{} << TShortNameFault::EmptyName << 0
            << QList<int>{} << QStringList{} << QStringList{};
        // The callback is asked about row 1's "C6H5(". Answering true keeps the value as typed,
        // wrapped in brackets.
        QTest::newRow("bad value kept")
            << TGridRows{{"Me", "CH3"}, {"X", "C6H5("}, {"Et", "C2H5"}} << QList<bool>{true} << none
            << -1 << QList<int>{1} << QStringList{"Me", "X", "Et"}
            << QStringList{"<CH3>", "<C6H5(>", "<C2H5>"};
        QTest::newRow("bad value refused")
            << TGridRows{{"Me", "CH3"}, {"X", "C6H5("}, {"Et", "C2H5"}} << QList<bool>{false}
            << TShortNameFault::RefusedValue << 1 << QList<int>{1} << QStringList{}
            << QStringList{};
        // Names equal apart from case all take the topmost row's value, "<C6H5>". Row 2's "(((" is
        // replaced rather than questioned.
        QTest::newRow("names differing in case take the upper value")
            << TGridRows{{"Ph", "C6H5"}, {"PH", "PH3"}, {"ph", "((("}} << QList<bool>{} << none
            << -1 << QList<int>{} << QStringList{"Ph", "PH", "ph"}
            << QStringList{"<C6H5>", "<C6H5>", "<C6H5>"};
        // "Q" takes row 0's bad "Xx", so the question comes once for row 0 and again for row 1.
        // The second answer, false, refuses at row 1.
        QTest::newRow("a bad upper value is asked about for each of its names")
            << TGridRows{{"q", "Xx"}, {"Q", "CH3"}} << QList<bool>{true, false}
            << TShortNameFault::RefusedValue << 1 << QList<int>{0, 1} << QStringList{}
            << QStringList{};
        QTest::newRow("stop at row 3 of 5")
            << TGridRows{{"a", "H"}, {"b", "O"}, {"c>", "N"}, {"d", "C"}, {"e", "S"}}
            << QList<bool>{} << TShortNameFault::AngleBracketName << 2 << QList<int>{}
            << QStringList{} << QStringList{};
        QTest::newRow("Chinese names")
            << TGridRows{{"甲基", "CH3"}} << QList<bool>{} << none << -1 << QList<int>{}
            << QStringList{"甲基"} << QStringList{"<CH3>"};
    }
    // When more questions are asked than there are answers, the extra ones count as false; the
    // size guard keeps the index inside answers.
    void shortNameRows() {
        QFETCH(TGridRows, rows);
        QFETCH(QList<bool>, answers);
        QFETCH(TShortNameFault, fault);
        QFETCH(int, row);
        QFETCH(QList<int>, asked);
        QFETCH(QStringList, names);
        QFETCH(QStringList, values);

        QList<int> askedRows;
        const TShortNameCheck check = CheckShortNameRows(rows, [&](int r) {
            askedRows << r;
            return askedRows.size() <= answers.size() && answers[askedRows.size() - 1];
        });
        QCOMPARE(askedRows, asked);
        QCOMPARE(check.Fault, fault);
        QCOMPARE(check.Row, row);
        if (fault != TShortNameFault::None) return;
        QStringList gotNames, gotValues;
        for (const std::string& name : check.Names) gotNames << QString::fromStdString(name);
        for (const std::string& value : check.Values) gotValues << QString::fromStdString(value);
        QCOMPARE(gotNames, names);
        QCOMPARE(gotValues, values);
    }

    // Each row maps to the first row whose name matches ignoring case: "pH" maps to 0 and "ME" to
    // 1. Empty names are grouped too, so row 5 maps to 3.
    void firstRowsByName() {
        const TGridRows rows{{"Ph", "1"}, {"Me", "2"}, {"pH", "3"},
                             {"", "4"},   {"ME", "5"}, {"", "6"}};
        QCOMPARE(FirstRowsByName(rows), (QVector<int>{0, 1, 0, 3, 1, 3}));
    }

    // Only positive, finite, plain decimals are taken, with an optional exponent and leading
    // blanks. Zero, negative zero, trailing text, hex, inf, nan, overflow, commas and full-width
    // digits are all rejected.
    void weightText_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("taken");
        QTest::addColumn<double>("weight");
        QTest::newRow("decimal") << "1.00794" << true << 1.00794;
        QTest::newRow("integer") << "12" << true << 12.0;
        QTest::newRow("exponent") << "1.5E-005" << true << 1.5e-5;
        QTest::newRow("small exponent") << "2.5e2" << true << 250.0;
        QTest::newRow("leading blanks") << "  16" << true << 16.0;
        QTest::newRow("point first") << ".5" << true << 0.5;
        QTest::newRow("zero") << "0" << false << 0.0;
        QTest::newRow("negative") << "-1.008" << false << 0.0;
        QTest::newRow("negative zero") << "-0" << false << 0.0;
        QTest::newRow("text") << "abc" << false << 0.0;
        QTest::newRow("empty") << "" << false << 0.0;
        QTest::newRow("comma as separator") << "1,008" << false << 0.0;
        QTest::newRow("number then text") << "12g" << false << 0.0;
        QTest::newRow("hexadecimal") << "0x10" << false << 0.0;
        QTest::newRow("infinity") << "inf" << false << 0.0;
        QTest::newRow("not a number") << "nan" << false << 0.0;
        QTest::newRow("too large") << "1e999" << false << 0.0;
        QTest::newRow("full-width digits") << "１２" << false << 0.0;
    }
    void weightText() {
        QFETCH(QString, text);
        QFETCH(bool, taken);
        QFETCH(double, weight);
        const std::optional<double> parsed = ParseCustomWeight(text);
        QCOMPARE(parsed.has_value(), taken);
        if (taken) QCOMPARE(*parsed, weight);
    }

    // All 111 rows are valid, so the weights are indexed by atomic number: index 6 takes the
    // edited 12.5 and index 17, chlorine from the rough set, takes 35.5. Index 0 belongs to no
    // element and stays 0.0.
    void customWeightsTakeEveryRow() {
        chem::ResetAtomWeightSets();
        TGridRows rows = WeightRows(2); // the rough set as typed-in weights
        rows[5].Value = "12.5";
        const TCustomWeightCheck check = CheckCustomWeights(rows);
        QCOMPARE(check.Fault, TCustomWeightCheck::TFault::None);
        QCOMPARE(check.Weights[6], 12.5);
        QCOMPARE(check.Weights[17], 35.5);
        QCOMPARE(check.Weights[111], 272.0);
        QCOMPARE(check.Weights[0], 0.0);
    }

    void customWeightFaults_data() {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("text");
        QTest::newRow("0 in the first row") << 0 << "0";
        QTest::newRow("negative in row 20") << 19 << "-40.078";
        QTest::newRow("text in the last row") << 110 << "Rg";
        QTest::newRow("empty") << 57 << "";
    }
    void customWeightFaults() {
        QFETCH(int, row);
        QFETCH(QString, text);
        TGridRows rows = WeightRows(1);
        rows[row].Value = text;
        // Also spoils the next row, wrapping to row 0 after row 110. This shows that the reported
        // row is the lowest bad one: for row 110 it is 0.
        rows[row + 1 < 111 ? row + 1 : 0].Value = "also bad"; // the first bad row is named
        const int first = std::min(row, row + 1 < 111 ? row + 1 : 0);
        const TCustomWeightCheck check = CheckCustomWeights(rows);
        QCOMPARE(check.Fault, TCustomWeightCheck::TFault::InvalidWeight);
        QCOMPARE(check.Row, first);
    }

    void customWeightRowsCountByPosition() {
        // A short list fails at its first missing row.
        TGridRows rows = WeightRows(1).mid(0, 50);
        TCustomWeightCheck check = CheckCustomWeights(rows);
        QCOMPARE(check.Fault, TCustomWeightCheck::TFault::MissingRow);
        QCOMPARE(check.Row, 50);
        QCOMPARE(CheckCustomWeights({}).Row, 0);

        // Rows in another order: the weight goes to the element of the row's place.
        rows = WeightRows(1);
        std::swap(rows[0], rows[1]); // He first, then H
        check = CheckCustomWeights(rows);
        QCOMPARE(check.Fault, TCustomWeightCheck::TFault::None);
        QCOMPARE(check.Weights[1], 4.002602);
        QCOMPARE(check.Weights[2], 1.00794);

        // A name standing twice: both rows take the upper one's value.
        rows = WeightRows(1);
        // "h" matches "H" ignoring case, so lithium's row takes hydrogen's 1.00794 although "3"
        // was typed.
        rows[2] = {"h", "3"}; // lithium's row, named like hydrogen
        check = CheckCustomWeights(rows);
        QCOMPARE(check.Weights[3], 1.00794);

        // Rows after the 111th are ignored, even bad ones.
        rows = WeightRows(1);
        rows.push_back({"Xx", "not a number"});
        QCOMPARE(CheckCustomWeights(rows).Fault, TCustomWeightCheck::TFault::None);
    }

    void quickLocation_data() {
        QTest::addColumn<QString>("text");
        // -1 for no match, compared as an empty symbol.
        QTest::addColumn<QString>("symbol"); // empty: no row
        QTest::newRow("8") << "8"
                           << "O";
        QTest::newRow("c") << "c"
                           << "C";
        QTest::newRow("ca") << "ca"
                            << "Ca";
        QTest::newRow("cal") << "cal"
                             << "Ca";
        QTest::newRow("Z") << "Z"
                           << "";
        QTest::newRow("Zn") << "Zn"
                            << "Zn";
        QTest::newRow("ZN") << "ZN"
                            << "Zn";
        QTest::newRow("0") << "0"
                           << "";
        QTest::newRow("112") << "112"
                             << "";
        QTest::newRow("111") << "111"
                             << "Rg";
        QTest::newRow("1") << "1"
                           << "H";
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("no symbol") << "Qq"
                                   << "";
    }
    void quickLocation() {
        QFETCH(QString, text);
        QFETCH(QString, symbol);
        const QStringList names = Names(WeightRows(1));
        const int row = LocateElementRow(text, names);
        QCOMPARE(row < 0 ? QString() : names[row], symbol);
    }

    // A number names a row position: "3" finds row 2 of three, while "8" is past the end and gives
    // -1.
    void quickLocationInAShortList() {
        const QStringList names{"H", "He", "Li"};
        QCOMPARE(LocateElementRow("3", names), 2);
        QCOMPARE(LocateElementRow("8", names), -1); // no such row
        QCOMPARE(LocateElementRow("he", names), 1);
    }

    // Step counts from 0 to n, with n = 7. Each Next returns the current text and advances the
    // step, so after two full rounds of eight ticks the step is back to 0. An empty name yields
    // empty text, and its step stays 0.
    void nameAnimation() {
        TNameAnimation animation("Zerafin");
        QCOMPARE(animation.Initial(), QString("Z"));
        const QStringList expected = {
            "Z            ", "  e          ", "    r        ", "      a      ",
            "        f    ", "          i  ", "            n", "Zerafin",
        };
        for (int round = 0; round < 2; ++round) // every n + 1 ticks the whole name once
            for (int tick = 0; tick < expected.size(); ++tick) {
                QCOMPARE(animation.Step(), tick);
                QCOMPARE(animation.Next(), expected[tick]);
            }
        QCOMPARE(animation.Step(), 0);

        TNameAnimation empty{QString()};
        QCOMPARE(empty.Next(), QString());
        QCOMPARE(empty.Step(), 0);
    }
};

QTEST_GUILESS_MAIN(DialogCoresTest)
#include "tst_dialogcores.moc"
