// From a copy to the formula balloon being sent, on the offscreen platform: the clipboard read
// that follows the short delay after a change (the delay itself left out), the qualification and
// the balloon, for formulas of 100 characters, for texts that are no formula, and over the corpus.
#include "BalloonSender.h"
#include "ClipboardFormula.h"
#include "ClipboardWatch.h"
#include "Main.h"
#include "Settings.h"
#include "Tray.h"
#include "chemlib.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

namespace {

// Counts the balloons instead of drawing them.
class TCountingSender : public TBalloonSender {
public:
    quint32 Show(const QString&, const QString&, int) override { return ++shown; }
    quint32 shown = 0;
};

struct TShell {
    QTemporaryDir dir;
    std::unique_ptr<TMainForm> form;
    TCountingSender* balloons = nullptr;
    TShell() {
        form = std::make_unique<TMainForm>(dir.filePath("Zerafin.INI"));
        auto sender = std::make_unique<TCountingSender>();
        balloons = sender.get();
        form->tray->SetBalloonSender(std::move(sender));
    }
};

// Made in main, while the application object lives.
TShell* shellInstance = nullptr;

TShell& Shell() {
    return *shellInstance;
}

QString FormulaOfLength(int length, int variant) {
    const QStringList parts = {"CuSO4",  "5H2O",    "[Cu(NH3)4]", "SO4",         "C6H12O6",
                               "(NH4)2", "{13C}O2", "Fe2(SO4)3",  "K4[Fe(CN)6]", "Ca3(PO4)2"};
    QString text;
    for (int i = variant;; ++i) {
        const QString part = (text.isEmpty() ? "" : "-") + parts[i % parts.size()];
        if (text.size() + part.size() > length) break;
        text += part;
    }
    return text + QString(length - text.size(), 'H'); // hydrogens fill it up to the length
}

// One copy: another program's text arrives on the clipboard, and the watch reads it when its
// delay has passed. Two texts alternate, so no copy is taken for a quick repeat.
void Copies(benchmark::State& state, const QStringList& texts) {
    TShell& shell = Shell();
    QClipboard* clipboard = QApplication::clipboard();
    const quint32 before = shell.balloons->shown;
    qsizetype i = 0;
    for (auto _ : state) {
        state.PauseTiming();
        clipboard->setText(texts[i++ % texts.size()]);
        state.ResumeTiming();
        shell.form->clipboardWatch->ReadNow();
    }
    state.counters["balloons"] = double(shell.balloons->shown - before) / state.iterations();
}

void BM_CopyFormula100(benchmark::State& state) {
    const QStringList texts = {FormulaOfLength(100, 0), FormulaOfLength(100, 3)};
    for (const QString& text : texts)
        if (text.size() != 100 || !QualifyClipboardText(text, true)) {
            state.SkipWithError(qPrintable("not a 100-character formula: " + text));
            return;
        }
    Copies(state, texts);
}

void BM_CopyFormula100WrongCase(benchmark::State& state) {
    // No capital letter: refused before the formula is read at all.
    Copies(state, {FormulaOfLength(100, 0).toLower(), FormulaOfLength(100, 3).toLower()});
}

void BM_CopyProse1000(benchmark::State& state) {
    // A paragraph of text copied from a document: refused by the syntax check.
    QString prose;
    while (prose.size() < 1000) prose += "The Solution was stirred for 2 h at 25 C. ";
    Copies(state, {prose.left(1000), prose.left(999)});
}

// The qualification alone over the benchmark corpus (formulas as people type them).
void BM_QualifyCorpus(benchmark::State& state) {
    const char* path = std::getenv("ZERAFIN_CORPUS");
    QFile file(path ? path : "");
    if (!path || !file.open(QIODevice::ReadOnly)) {
        state.SkipWithError("set ZERAFIN_CORPUS to the corpus file");
        return;
    }
    const QStringList lines = QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
    qsizetype i = 0, qualified = 0;
    for (auto _ : state) {
        const auto found = QualifyClipboardText(lines[i++ % lines.size()], true);
        qualified += found.has_value();
        benchmark::DoNotOptimize(found);
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["qualified"] = double(qualified) / state.iterations();
}

} // namespace

BENCHMARK(BM_CopyFormula100)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CopyFormula100WrongCase)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CopyProse1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_QualifyCorpus)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Settings = TSettings();
    {
        TShell shell;
        shellInstance = &shell;
        benchmark::Initialize(&argc, argv);
        benchmark::RunSpecifiedBenchmarks();
        shellInstance = nullptr;
    }
    return 0;
}
