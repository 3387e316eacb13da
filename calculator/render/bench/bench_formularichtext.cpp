// FormatFormulaRichText on the input box's document, as on every keystroke: the box holds the
// formula just typed and is rendered in place (layout included, since the box is a QTextEdit).
#include "FormulaFonts.h"
#include "FormulaRichText.h"

#include <QApplication>
#include <QTextCursor>
#include <QTextEdit>
#include <benchmark/benchmark.h>

namespace {

// 30 characters with every role; the long text repeats it.
const QString Formula30 = QStringLiteral("CuSO4-5H2O+[Cu(NH3)4]SO4{13C}2");

QString FormulaOfLength(int length) {
    QString text;
    while (text.size() < length) text += Formula30;
    return text.left(length);
}

// The box after a keystroke: plain text typed at the end, then rendered.
void BM_RenderAfterKeystroke(benchmark::State& state) {
    const QString text = FormulaOfLength(static_cast<int>(state.range(0)));
    QTextEdit box;
    box.resize(600, 40);
    const QTextCharFormat templ = MakeRenderTemplate(FormulaFont(16));
    box.setPlainText(text.left(text.size() - 1));
    FormatFormulaRichText(*box.document(), templ);
    bool typed = false;
    for (auto _ : state) {
        state.PauseTiming();
        QTextCursor cursor(box.document());
        cursor.movePosition(QTextCursor::End);
        if (typed)
            cursor.deletePreviousChar();
        else
            cursor.insertText(text.right(1));
        typed = !typed;
        state.ResumeTiming();
        FormatFormulaRichText(*box.document(), templ);
    }
    state.SetLabel(QStringLiteral("%1 characters").arg(text.size()).toStdString());
}

// A pasted text with line breaks: the breaks are joined first.
void BM_RenderPastedLines(benchmark::State& state) {
    const QString line = FormulaOfLength(static_cast<int>(state.range(0)) / 3);
    const QString text = line + u'\n' + line + u'\n' + line;
    QTextEdit box;
    const QTextCharFormat templ = MakeRenderTemplate(FormulaFont(16));
    for (auto _ : state) {
        state.PauseTiming();
        box.setPlainText(text);
        state.ResumeTiming();
        FormatFormulaRichText(*box.document(), templ);
    }
}

} // namespace

BENCHMARK(BM_RenderAfterKeystroke)->Arg(30)->Arg(300)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RenderPastedLines)->Arg(30)->Arg(300)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
