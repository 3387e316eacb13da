// The rule that gives every number of a formula its role.
#include "FormulaRuns.h"
#include "OffscreenTestMain.h"

using namespace Qt::StringLiterals;

namespace {

// Plain runs as they are, number runs as [digits:role] with c count, i isotope, k coefficient.
QString Describe(const QString& text, const QVector<TFormulaRun>& runs) {
    QString out;
    for (const TFormulaRun& run : runs) {
        const QString part = text.mid(run.Start, run.Length);
        // Every role appends something, so the described text always holds each character of the
        // input.
        switch (run.Role) {
        case TRunRole::Plain:
            out += part;
            break;
        case TRunRole::Count:
            out += QStringLiteral("[%1:c]").arg(part);
            break;
        case TRunRole::IsotopeMass:
            out += QStringLiteral("[%1:i]").arg(part);
            break;
        case TRunRole::Coefficient:
            out += QStringLiteral("[%1:k]").arg(part);
            break;
        }
    }
    return out;
}

} // namespace

class TestFormulaRuns : public QObject {
    Q_OBJECT
private slots:
    void roles_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        // A number after a letter or a closing bracket of any kind is a count, and a number after
        // "{" is an isotope mass. At the start, or after "·", "+", "-", "(", a space, a backslash
        // or a Chinese character, it is a coefficient.
        QTest::newRow("hydrate with middle dot") << u"CuSO4·5H2O"_s << u"CuSO[4:c]·[5:k]H[2:c]O"_s;
        QTest::newRow("leading coefficient") << u"2H2O"_s << u"[2:k]H[2:c]O"_s;
        QTest::newRow("count after bracket") << u"(NH4)2SO4"_s << u"(NH[4:c])[2:c]SO[4:c]"_s;
        QTest::newRow("isotope") << u"{13C}O2"_s << u"{[13:i]C}O[2:c]"_s;
        // The "." inside "6.5" counts as a number character, so the fraction stays one count run.
        QTest::newRow("fractional count is one run")
            << u"C6H12O6.5"_s << u"C[6:c]H[12:c]O[6.5:c]"_s;
        QTest::newRow("coefficient after minus") << u"CuSO4-5H2O"_s << u"CuSO[4:c]-[5:k]H[2:c]O"_s;
        QTest::newRow("coefficient after plus") << u"2NaCl+H2O"_s << u"[2:k]NaCl+H[2:c]O"_s;
        QTest::newRow("empty") << QString() << QString();
        QTest::newRow("letters only") << u"NaCl"_s << u"NaCl"_s;
        QTest::newRow("closing square and angle brackets")
            << u"[Cu(NH3)4]2<C6H5>3"_s << u"[Cu(NH[3:c])[4:c]][2:c]<C[6:c]H[5:c]>[3:c]"_s;
        QTest::newRow("after an opening bracket") << u"(2H2O)"_s << u"([2:k]H[2:c]O)"_s;
        QTest::newRow("after space and backslash") << u"H2O 2\\3"_s << u"H[2:c]O [2:k]\\[3:k]"_s;
        QTest::newRow("after a Chinese character") << u"水2"_s << u"水[2:k]"_s;
        QTest::newRow("number only") << u"12.5"_s << u"[12.5:k]"_s;
        // The 2 inside the braces is an isotope mass, while the 2 after the closing brace counts
        // the whole braced group.
        QTest::newRow("isotope then count of the brace group")
            << u"{2H}2O"_s << u"{[2:i]H}[2:c]O"_s;
    }
    void roles() {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        const QVector<TFormulaRun> runs = SplitFormulaRuns(text);
        QCOMPARE(Describe(text, runs), expected);

        // The runs tile the text, alternate between number and non-number, and only number runs
        // carry a role.
        int position = 0;
        for (int i = 0; i < runs.size(); ++i) {
            const TFormulaRun& run = runs[i];
            // Each run must begin where the one before it ended, so there are no gaps or overlaps.
            QCOMPARE(run.Start, position);
            QVERIFY(run.Length > 0);
            const bool number = IsFormulaNumberChar(text[run.Start]);
            for (int k = run.Start; k < run.Start + run.Length; ++k)
                QCOMPARE(IsFormulaNumberChar(text[k]), number);
            QCOMPARE(run.Role == TRunRole::Plain, !number);
            // Two number runs are never next to each other, so "12.5" cannot come out as several
            // runs.
            if (i > 0)
                QVERIFY((runs[i - 1].Role == TRunRole::Plain) != (run.Role == TRunRole::Plain));
            position += run.Length;
        }
        // The runs end up covering the whole text. Empty text gives no runs and a position of 0.
        QCOMPARE(position, text.size());
    }
};

DESKTOP_OFFSCREEN_TEST_MAIN(TestFormulaRuns)
#include "tst_formularuns.moc"
