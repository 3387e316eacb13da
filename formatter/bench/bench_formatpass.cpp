// The formatting pass of the real window on a 1 MB text (about 20,000 lines of prose and
// formulas), on the offscreen platform, with the window processing its events throughout.
// Also the parts: the walk alone, the pass on a document alone, and building the clipboard data
// with its size against the text's; and the memory of a whole automatic round on 1 MB and 5 MB.

#include "FormulaPass.h"
#include "FormulaScan.h"
#include "FreedMemory.h"
#include "PelbarFonts.h"
#include "PelbarMain.h"
#include "RichTextBox.h"
#include "RichTextMime.h"
#include "SampleText.h"

#include <QApplication>
#include <QClipboard>
#include <QEventLoop>
#include <QMimeData>
#include <QTextBlock>
#include <QTextDocument>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

namespace {

constexpr int OneMegabyte = 1000 * 1000;

const QString& Text() {
    static const QString text = SampleText(OneMegabyte);
    return text;
}

// The process's memory as the kernel counts it (Linux): resident now and its peak, in bytes.
struct TMemory {
    double Resident = 0;
    double Peak = 0;
};

TMemory ReadMemory() {
    TMemory memory;
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        const double bytes = std::atof(line.c_str() + line.find(':') + 1) * 1024; // "NAME: N kB"
        if (line.rfind("VmRSS:", 0) == 0) memory.Resident = bytes;
        if (line.rfind("VmHWM:", 0) == 0) memory.Peak = bytes;
    }
    return memory;
}

// Starts counting the peak afresh from what is resident now.
void ResetPeak() {
    std::ofstream("/proc/self/clear_refs") << "5";
}

void SetCounters(benchmark::State& state) {
    state.counters["bytes"] = static_cast<double>(Text().toUtf8().size());
    state.counters["lines"] = static_cast<double>(Text().count(u'\n'));
}

// Lets the window finish what follows a step in the background (the boxes draw the lines in
// view; memory that a long text's work freed is given back a moment later), so that one measured
// step does not pay for the one before.
void SettleWindow(const TPelbar&) {
    QEventLoop loop;
    QTimer::singleShot(1500, &loop, &QEventLoop::quit);
    loop.exec();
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

// What "复制到剪贴板" builds for a formatted plain-text source (in the box's font, so naming no
// font), and its size against the text's: html_ratio and rtf_ratio are bytes of each form per
// byte of the text as UTF-8.
void BM_ClipboardData(benchmark::State& state) {
    QTextDocument doc;
    doc.setDefaultFont(PelbarFonts::TextBox());
    doc.setPlainText(Text());
    TKeepAlivePacer pacer({}, std::chrono::milliseconds(8));
    FormatFormulas(doc, pacer);
    double html = 0;
    double rtf = 0;
    for (auto _ : state) {
        std::unique_ptr<QMimeData> mime(TRichTextBox::ClipboardData(doc));
        benchmark::DoNotOptimize(mime.get());
        state.PauseTiming();
        html = static_cast<double>(mime->html().toUtf8().size());
        rtf = static_cast<double>(mime->data(QStringLiteral("text/rtf")).size());
        state.ResumeTiming();
    }
    SetCounters(state);
    const double text = static_cast<double>(Text().toUtf8().size());
    state.counters["html_ratio"] = html / text;
    state.counters["rtf_ratio"] = rtf / text;
}
BENCHMARK(BM_ClipboardData)->Unit(benchmark::kMillisecond)->Iterations(5);

// The memory of one automatic round (clear, paste, format, copy) on a text of N MB copied in
// another program, followed by a paste elsewhere that asks for the HTML and then the RTF, in a
// window that shows the text; each box lays out its text as it does on screen. Per byte of the
// text as UTF-8, against the idle window with the copied text on the clipboard:
//   shown_ratio: the source box holding and showing the pasted text (its document and layout);
//   peak_ratio:  the peak of the resident memory over the whole round;
//   pass_ratio:  the same peak over the shown source: what the pass, the result box and the
//                clipboard's forms add at their worst;
//   held_ratio:  what stays resident afterwards (both boxes' documents, the lines in view laid
//   out).
void BM_AutomaticRoundMemory(benchmark::State& state) {
    const int megabytes = static_cast<int>(state.range(0));
    const QString text = SampleText(megabytes * OneMegabyte);
    const double bytes = static_cast<double>(text.toUtf8().size());
    TMemory before, shown, after;
    for (auto _ : state) {
        state.PauseTiming();
        {
            TPelbar window;
            window.show();
            QGuiApplication::clipboard()->setText(text);
            QCoreApplication::processEvents();
            before = ReadMemory();
            ResetPeak();
            state.ResumeTiming();
            window.btnClearClick();
            window.btnPasteClick();
            state.PauseTiming();
            SettleWindow(window);
            shown = ReadMemory();
            state.ResumeTiming();
            window.btnFormatClick();
            window.btnCopyClick();
            const QMimeData* offered = QGuiApplication::clipboard()->mimeData();
            benchmark::DoNotOptimize(offered->data(QStringLiteral("text/html")).size());
            benchmark::DoNotOptimize(offered->data(QStringLiteral("text/rtf")).size());
            state.PauseTiming();
            SettleWindow(window);
            after = ReadMemory();
            // The clipboard lets the result go before the window, which would write it out.
            QGuiApplication::clipboard()->clear();
        }
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["text_MB"] = bytes / 1e6;
    state.counters["idle_MB"] = before.Resident / 1e6;
    state.counters["shown_ratio"] = (shown.Resident - before.Resident) / bytes;
    state.counters["peak_ratio"] = (after.Peak - before.Resident) / bytes;
    state.counters["pass_ratio"] = (after.Peak - shown.Resident) / bytes;
    state.counters["held_ratio"] = (after.Resident - before.Resident) / bytes;
}
BENCHMARK(BM_AutomaticRoundMemory)->Arg(1)->Arg(5)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    KeepLargeBlocksApart(); // as Pelbar does
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
