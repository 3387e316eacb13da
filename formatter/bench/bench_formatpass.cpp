// The formatting pass of the real window on a 1 MB text (about 20,000 lines of prose and
// formulas), on the offscreen platform, with the window processing its events throughout.
// Also the parts: the walk alone, the pass on a document alone, and building the clipboard data.

#include "FormulaPass.h"
#include "FormulaScan.h"
#include "PelbarMain.h"
#include "RichTextBox.h"
#include "RichTextMime.h"
#include "SampleText.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

constexpr int OneMegabyte = 1000 * 1000;

const QString& Text() {
    static const QString text = SampleText(OneMegabyte);
    return text;
}

void SetCounters(benchmark::State& state) {
    state.counters["bytes"] = static_cast<double>(Text().toUtf8().size());
    state.counters["lines"] = static_cast<double>(Text().count(u'\n'));
}

bool LaidOut(const QTextEdit* box) {
    const QTextLayout* last = box->document()->lastBlock().layout();
    return last && last->lineCount() > 0;
}

// Lets the boxes finish laying out their texts in the background, as they do while the user
// looks at them, so that one measured pass does not pay for the layout of the one before.
void SettleWindow(const TPelbar& window) {
    while (!LaidOut(window.reSource) || !LaidOut(window.reTarget))
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    QCoreApplication::processEvents();
}

// Counts how often the event loop ran: proof that the window kept processing events.
class EventRounds {
public:
    EventRounds() {
        QObject::connect(&ticker_, &QTimer::timeout, [this] { ++rounds_; });
        ticker_.start(0);
    }
    int rounds() const { return rounds_; }

private:
    QTimer ticker_;
    int rounds_ = 0;
};

// "格式化！" pressed on a 1 MB source that the window shows.
void BM_WindowFormatPass(benchmark::State& state) {
    TPelbar window;
    window.show();
    window.reSource->setPlainText(Text());
    int rounds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        SettleWindow(window);
        EventRounds events;
        state.ResumeTiming();
        window.btnFormatClick();
        rounds += events.rounds();
    }
    SetCounters(state);
    state.counters["event_rounds"] = benchmark::Counter(rounds, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_WindowFormatPass)->Unit(benchmark::kMillisecond)->Iterations(5);

// The whole automatic processing of a 1 MB copy: clear, paste, format, copy. The source box lays
// out the pasted text at the same time, in the same event loop.
void BM_AutomaticProcessing(benchmark::State& state) {
    TPelbar window;
    window.show();
    int rounds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        QGuiApplication::clipboard()->setText(Text());
        SettleWindow(window);
        EventRounds events;
        state.ResumeTiming();
        window.btnClearClick();
        window.btnPasteClick();
        window.btnFormatClick();
        window.btnCopyClick();
        rounds += events.rounds();
    }
    SetCounters(state);
    state.counters["event_rounds"] = benchmark::Counter(rounds, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_AutomaticProcessing)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_ScanOnly(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(ScanFormulas(Text()));
    SetCounters(state);
}
BENCHMARK(BM_ScanOnly)->Unit(benchmark::kMillisecond);

void BM_DocumentPassOnly(benchmark::State& state) {
    QTextDocument source;
    source.setPlainText(Text());
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<QTextDocument> doc(source.clone());
        state.ResumeTiming();
        TKeepAlivePacer pacer({}, std::chrono::milliseconds(8));
        FormatFormulas(*doc, pacer);
    }
    SetCounters(state);
}
BENCHMARK(BM_DocumentPassOnly)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_ClipboardData(benchmark::State& state) {
    QTextDocument doc;
    doc.setPlainText(Text());
    TKeepAlivePacer pacer({}, std::chrono::milliseconds(8));
    FormatFormulas(doc, pacer);
    for (auto _ : state) {
        std::unique_ptr<QMimeData> mime(BuildRichTextMime(doc));
        benchmark::DoNotOptimize(mime.get());
    }
    SetCounters(state);
}
BENCHMARK(BM_ClipboardData)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
