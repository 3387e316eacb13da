// The main window's whole change handler per keystroke (rendering, live weight, candidates), on
// the offscreen platform: one character typed at the end of a formula and taken away again, so
// the time shown is that of two keystrokes. The "Shown" cases type real keys and paint the input
// box after each, as the screen would get it.
#include "Main.h"
#include "Settings.h"
#include "chemlib.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>

#include <benchmark/benchmark.h>

namespace {

TMainForm* Form() {
    static QTemporaryDir dir;
    static TMainForm* form = [] {
        auto* f = new TMainForm(dir.filePath("Zerafin.INI"));
        f->show();
        return f;
    }();
    return form;
}

// A valid formula of about `length` characters, built from real groups.
QString FormulaOfLength(int length) {
    const QStringList parts = {"CuSO4",  "5H2O",    "[Cu(NH3)4]", "SO4",         "C6H12O6",
                               "(NH4)2", "{13C}O2", "Fe2(SO4)3",  "K4[Fe(CN)6]", "Ca3(PO4)2"};
    QString text;
    for (int i = 0; text.size() < length; ++i) {
        if (!text.isEmpty()) text += "-";
        text += parts[i % parts.size()];
    }
    return text.left(length);
}

void Keystrokes(benchmark::State& state, const QString& formula) {
    TMainForm* form = Form();
    form->SetInputText(formula);
    QTextEdit* box = form->reInput;
    for (auto _ : state) {
        QTextCursor end(box->document());
        end.movePosition(QTextCursor::End);
        end.insertText("H");      // typing one character
        end.deletePreviousChar(); // and taking it back: two change handlers
    }
    state.SetItemsProcessed(2 * state.iterations()); // keystrokes per second
}

// Real key presses at the end of the formula (typing the letter, then Backspace), each followed
// by the box's painting.
void ShownKeystrokes(benchmark::State& state, const QString& formula, const QString& letter) {
    TMainForm* form = Form();
    form->SetInputText(formula);
    QTextEdit* box = form->reInput;
    box->setFocus();
    box->moveCursor(QTextCursor::End);
    QApplication::processEvents();
    for (auto _ : state) {
        QTest::keyClicks(box, letter);
        box->viewport()->repaint();
        QTest::keyClick(box, Qt::Key_Backspace);
        box->viewport()->repaint();
    }
    state.SetItemsProcessed(2 * state.iterations());
}

void BM_Keystroke30(benchmark::State& state) {
    Keystrokes(state, FormulaOfLength(30));
}
void BM_Keystroke300(benchmark::State& state) {
    Keystrokes(state, FormulaOfLength(300));
}
void BM_Keystroke20000(benchmark::State& state) {
    Keystrokes(state, FormulaOfLength(20000));
}
void BM_Keystroke200000(benchmark::State& state) {
    Keystrokes(state, FormulaOfLength(200000));
}
void BM_KeystrokeShown300(benchmark::State& state) {
    ShownKeystrokes(state, FormulaOfLength(300), "H");
}
void BM_KeystrokeShown20000(benchmark::State& state) {
    ShownKeystrokes(state, FormulaOfLength(20000), "H");
}
void BM_KeystrokeShown200000(benchmark::State& state) {
    ShownKeystrokes(state, FormulaOfLength(200000), "H");
}
void BM_Keystroke30WithCandidates(benchmark::State& state) {
    Keystrokes(state, FormulaOfLength(30).toLower()); // every keystroke runs the case search
}
void BM_Keystroke300WithCandidates(benchmark::State& state) {
    Keystrokes(state, FormulaOfLength(300).toLower()); // the search stops at its bounds
}
void BM_KeystrokeShown20000WithCandidates(benchmark::State& state) {
    ShownKeystrokes(state, FormulaOfLength(20000).toLower(), "h"); // and the list is painted
}

} // namespace

BENCHMARK(BM_Keystroke30)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Keystroke300)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Keystroke20000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Keystroke200000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KeystrokeShown300)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KeystrokeShown20000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KeystrokeShown200000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Keystroke30WithCandidates)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Keystroke300WithCandidates)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KeystrokeShown20000WithCandidates)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
