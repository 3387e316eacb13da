// What the main window makes of a typed text beyond its weight: the fault's place, the readings
// the candidate list offers, the live result's tooltip and what the list shows beside a reading.
#include "EngineState.h"
#include "FormulaReadings.h"
#include "Settings.h"
#include "chemlib.h"

#include <QTest>

using namespace Qt::StringLiterals;

// Runs without a window under QTEST_GUILESS_MAIN; each slot calls the reading functions directly
// on plain text and compares the values they return.
class FormulaReadingsTest : public QObject {
    Q_OBJECT
    chem::TAmountStyle style_;

private slots:
    // Qt runs this before every test function and every data row, so engine and settings state
    // from one row never reaches the next; style_ must be read only after the reset.
    void init() {
        ResetEngineAndSettings();
        style_ = AmountStyle(Settings);
    }

    // The place of a fault in QString indices of the typed text, and in characters from 1;
    // checked against the character that is wrong.
    void faultPlace_data() {
        QTest::addColumn<QString>("typed");
        // Fault code from ReadInput; the rows here expect 1 for illegal characters, 2 for bracket
        // faults and 5 for unknown symbols.
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("wrong"); // the marked characters
        // Counted in characters from 1, unlike ErrorFrom and ErrorTo, which are QString indices.
        QTest::addColumn<int>("character");
        QTest::newRow("subscript digit") << u"H₂O"_s << 1 << u"₂"_s << 2;
        // 𝐗 takes two QString code units, so the marked span is index 3 up to 5 while the
        // character number is still 4.
        QTest::newRow("outside the BMP") << u"H2O𝐗"_s << 1 << u"𝐗"_s << 4;
        // ReadInput gets UTF-8, where α is two bytes; the expected index 0 and character 1 check
        // that the place is mapped back to QString units, and that α is reported rather than the
        // unclosed opener after it.
        QTest::newRow("after a wide character") << u"α(H2O"_s << 1 << u"α"_s << 1;
        // The closer at index 3 is character 4; bracket faults share code 2.
        QTest::newRow("unexpected closer") << u"H2O)"_s << 2 << u")"_s << 4;
        // An opener left open is marked at the opener itself, index 2, not at the end of the text.
        QTest::newRow("opener left open") << u"Ca(OH"_s << 2 << u"("_s << 3;
        // Code 5 marks the whole two-letter symbol as one span, indices 2 to 4, placed at its
        // first character, 3.
        QTest::newRow("unknown symbol") << u"NaXq2"_s << 5 << u"Xq"_s << 3;
        QTest::newRow("typed angle bracket") << u"H<2>O"_s << 1 << u"<"_s << 2;
        // The fault lies in the neutral part; the charge suffix does not move its place from
        // character 1.
        QTest::newRow("within a charged text") << u"Xx^2-"_s << 5 << u"Xx"_s << 1;
    }
    void faultPlace() {
        QFETCH(QString, typed);
        QFETCH(int, code);
        QFETCH(QString, wrong);
        QFETCH(int, character);
        // The text goes in as UTF-8 bytes, but every index compared below is in QString units of
        // the typed text.
        const TInputReading reading = ReadInput(typed.toStdString());
        QCOMPARE(reading.Code, code);
        QVERIFY(reading.ErrorFrom >= 0);
        // ErrorTo is exclusive: the span's length is ErrorTo minus ErrorFrom.
        QCOMPARE(typed.mid(reading.ErrorFrom, reading.ErrorTo - reading.ErrorFrom), wrong);
        QCOMPARE(reading.ErrorCharacter, character);
        // The message ends with a place suffix numbered by ErrorCharacter, the same number the
        // window's tooltip shows.
        QVERIFY(ErrorMessageWithPlace(reading).endsWith(u"(第 %1 个字符)"_s.arg(character)));
    }

    void readingsThatRead_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("charge");
        QTest::addColumn<QString>("neutral");
        QTest::newRow("plain") << u"H2O"_s << 0 << u"H2O"_s;
        QTest::newRow("anion") << u"SO4^2-"_s << -2 << u"SO4"_s;
        QTest::newRow("cation") << u"Fe^3+"_s << 3 << u"Fe"_s;
        // Without a caret the final + is a separator, so the charge stays 0 and the whole text
        // counts as neutral.
        QTest::newRow("separator, no charge") << u"Fe3+"_s << 0 << u"Fe3+"_s;
    }
    void readingsThatRead() {
        QFETCH(QString, typed);
        QFETCH(int, charge);
        QFETCH(QString, neutral);
        const TInputReading reading = ReadInput(typed.toStdString());
        QCOMPARE(reading.Code, 0);
        QCOMPARE(reading.ErrorFrom, -1);
        QCOMPARE(reading.Charge, charge);
        QCOMPARE(QString::fromStdString(reading.NeutralTyped), neutral);
        // NeutralTyped and ChargeText must rebuild the typed text exactly, so the caret belongs to
        // ChargeText: "SO4" + "^2-".
        QCOMPARE(QString::fromStdString(reading.NeutralTyped + reading.ChargeText), typed);
    }

    // Electrons to all digits: an anion is heavier, a cation lighter.
    void chargedWeights() {
        // Electron mass in unified atomic mass units; QCOMPARE on doubles is a fuzzy comparison,
        // so the sum need not match bit for bit.
        const double electron = 5.48579909065e-4;
        QCOMPARE(LiveWeight(ReadInput("SO4^2-")), chem::CalcFormulaWeight("SO4") + 2 * electron);
        QCOMPARE(LiveWeight(ReadInput("Fe^3+")), chem::CalcFormulaWeight("Fe") - 3 * electron);
        // The separator reading gains no electrons: its weight is that of the same text taken as a
        // formula.
        QCOMPARE(LiveWeight(ReadInput("Fe3+")), chem::CalcFormulaWeight("Fe3+"));
    }

    void candidateLists_data() {
        QTest::addColumn<QString>("typed");
        // Passed to BuildCandidateList as the correction mode; the row names use 0 for on error, 1
        // for always and 2 for never.
        QTest::addColumn<int>("opCorrect");
        QTest::addColumn<QStringList>("items");
        // Index into items of the preselected reading, or -1 when there is no list.
        QTest::addColumn<int>("selected");
        // Invalid as typed, the notation's form reads: that form first and selected.
        QTest::newRow("subscripts") << u"H₂O"_s << 0 << QStringList{"H2O"} << 0;
        QTest::newRow("full-width") << u"ＮａＣｌ"_s << 0 << QStringList{"NaCl"} << 0;
        // Normalising gives "CO" first; its letter-case reading "Co" comes after it.
        QTest::newRow("full-width, then its case readings")
            << u"ＣＯ"_s << 0 << QStringList{"CO", "Co"} << 0;
        QTest::newRow("hydrate dot")
            << u"CuSO4·5H2O"_s << 0 << QStringList{"CuSO4-5H2O", "CUSO4-5H2O"} << 0;
        QTest::newRow("superscript charge") << u"SO4²⁻"_s << 1 << QStringList{"SO4^2-"} << 0;
        QTest::newRow("full-width lower case: its case readings")
            << u"ｎａｃｌ"_s << 0 << QStringList{"NaCl"} << 0;
        // Mode 2 gives no list even when the text could be brought to the notation.
        QTest::newRow("never with OpCorrect 2") << u"H₂O"_s << 2 << QStringList{} << -1;
        QTest::newRow("full-width angle brackets") << u"＜H＞2O"_s << 0 << QStringList{} << -1;
        // The letter-case lists stand as they always were.
        QTest::newRow("cuso4") << u"cuso4"_s << 0 << QStringList{"CUSO4", "CuSO4"} << 1;
        QTest::newRow("valid, OpCorrect 0") << u"H2O"_s << 0 << QStringList{} << -1;
        // Under mode 1 a valid text is still listed, and the selection stays on its own form at
        // index 1.
        QTest::newRow("Co, OpCorrect 1") << u"Co"_s << 1 << QStringList{"CO", "Co"} << 1;
        QTest::newRow("typed angle brackets") << u"<H>"_s << 1 << QStringList{} << -1;
        QTest::newRow("a syntax error") << u"H2O)"_s << 1 << QStringList{} << -1;
        // A charge stays after each case reading.
        QTest::newRow("charged, wrong case")
            << u"cuso4^2-"_s << 0 << QStringList{"CUSO4^2-", "CuSO4^2-"} << 1;
        // Hydrate point and leading mass number: the other reading right after the selected one.
        QTest::newRow("hydrate point")
            << u"CuSO4.5H2O"_s << 0 << QStringList{"CuSO4.5H2O", "CuSO4-5H2O"} << 0;
        // Under mode 1 the case reading leads, the typed form stays selected at 1 and the hydrate
        // reading follows at 2.
        QTest::newRow("hydrate point, OpCorrect 1")
            << u"CuSO4.5H2O"_s << 1 << QStringList{"CUSO4.5H2O", "CuSO4.5H2O", "CuSO4-5H2O"} << 1;
        QTest::newRow("two digits of water")
            << u"Na2CO3.10H2O"_s << 0 << QStringList{"Na2CO3.10H2O", "Na2CO3-10H2O"} << 0;
        // The leading 13 reads as a count by default; the isotope reading {13C}O2 follows it.
        QTest::newRow("mass number") << u"13CO2"_s << 0 << QStringList{"13CO2", "{13C}O2"} << 0;
        // A point inside a count is not taken as a hydrate point, so no list is made.
        QTest::newRow("a fractional count") << u"Fe0.95O"_s << 0 << QStringList{} << -1;
        QTest::newRow("C1.5") << u"C1.5"_s << 0 << QStringList{} << -1;
        QTest::newRow("hydrate point, OpCorrect 2") << u"CuSO4.5H2O"_s << 2 << QStringList{} << -1;
    }
    void candidateLists() {
        QFETCH(QString, typed);
        QFETCH(int, opCorrect);
        QFETCH(QStringList, items);
        QFETCH(int, selected);
        const std::string raw = typed.toStdString();
        // BuildCandidateList takes the raw text and its reading, so the text is read once and both
        // agree.
        const TCandidateList list = BuildCandidateList(raw, ReadInput(raw), opCorrect);
        QCOMPARE(list.Items, items);
        QCOMPARE(list.Selected, selected);
    }

    // A taken candidate has its Shift slips mapped to digits, but a charge at its end keeps its
    // caret.
    void candidateInputText_data() {
        QTest::addColumn<QString>("candidate");
        QTest::addColumn<QString>("text");
        // The slip ' becomes 2.
        QTest::newRow("slips") << u"H'O"_s << u"H2O"_s;
        // ^ becomes 6, ! becomes 1 and ' becomes 2; the final ^ is also a 6 because no sign
        // follows it.
        QTest::newRow("slips with carets") << u"C^H!'O^"_s << u"C6H12O6"_s;
        QTest::newRow("charge") << u"SO4^2-"_s << u"SO4^2-"_s;
        // The ' before the caret is a slip, but the ^ before + stays as the charge caret.
        QTest::newRow("charge after slips") << u"H'O^+"_s << u"H2O^+"_s;
        QTest::newRow("unchanged") << u"CuSO4-5H2O"_s << u"CuSO4-5H2O"_s;
    }
    void candidateInputText() {
        QFETCH(QString, candidate);
        QFETCH(QString, text);
        QCOMPARE(CandidateInputText(candidate), text);
    }

    void liveResultTips_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("parts"); // each must stand in the tip; none: empty tip
        QTest::newRow("valid") << u"H2O"_s << QStringList{};
        QTest::newRow("empty") << u""_s << QStringList{};
        QTest::newRow("fault with its place")
            << u"H₂O"_s << QStringList{u"分子式中有非法字符！(第 2 个字符)"_s, u"规范写法：H2O"_s};
        // The middle dot is the sixth character, counted from the C.
        QTest::newRow("seventh character")
            << u"CuSO4·5H2O"_s << QStringList{u"(第 6 个字符)"_s, u"规范写法：CuSO4-5H2O"_s};
        // The tip explains the point as a decimal point and gives the hydrate reading's weight.
        QTest::newRow("hydrate") << u"CuSO4.5H2O"_s
                                 << QStringList{u"点号是小数点"_s,
                                                u"结晶水读法 CuSO4-5H2O：249.6850"_s};
        QTest::newRow("mass number")
            << u"13CO2"_s << QStringList{u"开头的数字是系数"_s, u"同位素读法 {13C}O2：45.0022"_s};
        // A final sign after a count is a separator; the tip shows how to write it as a charge.
        QTest::newRow("separator sign")
            << u"Fe3+"_s << QStringList{u"末尾的“+”是分隔符，不是电荷"_s, u"电荷写作：Fe^3+"_s};
        QTest::newRow("separator sign after a count")
            << u"SO42-"_s << QStringList{u"末尾的“-”是分隔符"_s, u"电荷写作：SO4^2-"_s};
        QTest::newRow("charge read") << u"SO4^2-"_s << QStringList{u"电荷 2-"_s};
    }
    void liveResultTips() {
        QFETCH(QString, typed);
        QFETCH(QStringList, parts);
        const std::string raw = typed.toStdString();
        const QString tip = LiveResultTip(raw, ReadInput(raw), style_);
        // No expected parts means the tip must equal an empty QString.
        if (parts.isEmpty()) QCOMPARE(tip, QString());
        // On failure the whole tip is printed, so a missing part can be seen in context.
        for (const QString& part : parts) QVERIFY2(tip.contains(part), qPrintable(tip));
    }

    // Beside each reading its weight; a reading with an element past bismuth is marked.
    void candidateLooks_data() {
        QTest::addColumn<QString>("candidate");
        QTest::addColumn<QString>("weight");
        QTest::addColumn<bool>("caution");
        QTest::newRow("HNO3") << u"HNO3"_s << u"63.0129"_s << false;
        // "No" is an element past bismuth, so this reading is weighed and also marked.
        QTest::newRow("HNo3") << u"HNo3"_s << u"778.3106"_s << true;
        QTest::newRow("bismuth itself") << u"Bi"_s << u"208.9804"_s << false;
        // Polonium comes right after bismuth, the first element that is marked.
        QTest::newRow("polonium") << u"Po"_s << u"208.9871"_s << true;
        // The weight includes the electrons: 3 fewer than Fe alone.
        QTest::newRow("charged") << u"Fe^3+"_s << u"55.8434"_s << false;
        // A text that does not read has no weight, is not valid and carries no caution.
        QTest::newRow("does not read") << u"Xx"_s << u""_s << false;
    }
    void candidateLooks() {
        QFETCH(QString, candidate);
        QFETCH(QString, weight);
        QFETCH(bool, caution);
        const TCandidateLook look = LookOfCandidate(candidate, style_);
        // Valid is expected exactly when the row gives a weight text.
        QCOMPARE(look.Valid, !weight.isEmpty());
        QCOMPARE(look.WeightText, weight);
        QCOMPARE(look.Caution, caution);
        // A caution tip is present exactly when the caution flag is set.
        QCOMPARE(look.CautionTip.isEmpty(), !caution);
    }

    void superscriptCharges() {
        // Zero charge gives a null string, so nothing is appended to a neutral formula.
        QCOMPARE(SuperscriptCharge(0), QString());
        QCOMPARE(SuperscriptCharge(-2), u"²⁻"_s);
        // A magnitude of 1 has no digit, only the sign.
        QCOMPARE(SuperscriptCharge(1), u"⁺"_s);
        QCOMPARE(SuperscriptCharge(-1), u"⁻"_s);
        // Each digit of a magnitude above 9 becomes a superscript digit, followed by the sign.
        QCOMPARE(SuperscriptCharge(10), u"¹⁰⁺"_s);
        // Read back as the same charge once brought to the notation.
        QCOMPARE(chem::NormalizeFormula((u"SO4"_s + SuperscriptCharge(-2)).toStdString()).Text,
                 std::string("SO4^2-"));
    }
};

// Creates a QCoreApplication only, since no widget is built here.
QTEST_GUILESS_MAIN(FormulaReadingsTest)
#include "formula_readings_test.moc"
