// Speed and memory of the batch window and the history report over a corpus of formulas
// (ZERAFIN_CORPUS, else the engine's sample), on the offscreen platform:
// - BM_BatchLoad: a whole file loaded, checked, computed and its first rows drawn, the clearing
//   question answered at once. work_ms is the thread's processor time per load; max_gap_ms the
//   longest time the event loop waited between two turns during the load, by the clock, and
//   max_gap_work_ms the same in processor time (what the program itself spent, whatever else
//   runs on the machine), max_slice_ms that time until the question shows (the slices of
//   reading and computing); rss_mb the memory the rows and the table keep.
// - BM_HistoryReport: the report of 1,000 history entries written and coloured; the "Shown"
//   variant also lays out and draws the report's first page.
// - BM_HistoryReportRtf: that report saved as an RTF file ("保存RTF(&R)"); rtf_kb its size.
#include "BatchForm.h"
#include "BatchTable.h"
#include "BatchTableModel.h"
#include "FormulaList.h"
#include "HistoryFormRTF.h"
#include "chemlib.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <string>

namespace {

QString CorpusPath() {
    if (const char* path = std::getenv("ZERAFIN_CORPUS")) return QString::fromLocal8Bit(path);
    return QStringLiteral(ZERAFIN_SAMPLE_CORPUS);
}

// Resident and peak memory of the process in MB.
double MemoryMb(const char* key) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(key, 0) == 0) return std::atof(line.c_str() + std::strlen(key)) / 1024.0;
    return 0;
}

// The processor time of this thread in ms: unlike the clock, not advanced while other
// programs have the processor.
double ThreadMs() {
    timespec t;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

struct TGaps {
    double Wall = 0;    // the longest wait between two turns of the event loop, by the clock
    double Work = 0;    // the same in the thread's processor time
    double Reading = 0; // Work until the question shows: the slices of reading and computing
};

// Runs the event loop until the load ends, answering the clearing question with Yes and
// recording the longest wait between two turns of the loop.
TGaps RunLoad(TfrmBatch& form, const QString& path) {
    QElapsedTimer turn;
    turn.start();
    double lastWork = ThreadMs();
    TGaps gaps;
    bool asked = false;
    QTimer probe;
    probe.setInterval(0);
    QObject::connect(&probe, &QTimer::timeout, [&] {
        gaps.Wall = std::max(gaps.Wall, turn.nsecsElapsed() / 1e6);
        turn.restart();
        const double work = ThreadMs();
        gaps.Work = std::max(gaps.Work, work - lastWork);
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box && !asked) gaps.Reading = std::max(gaps.Reading, work - lastWork);
        lastWork = work;
        if (box) {
            asked = true;
            box->button(QMessageBox::Yes)->click();
        }
    });
    bool finished = false;
    const auto connection =
        QObject::connect(&form, &TfrmBatch::LoadFinished, [&finished] { finished = true; });
    probe.start();
    if (!form.LoadFile(path)) return {-1, -1};
    while (!finished) QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    probe.stop();
    QObject::disconnect(connection);
    return gaps;
}

void BM_BatchLoad(benchmark::State& state) {
    const QString path = CorpusPath();
    TfrmBatch form;
    form.show();
    QApplication::processEvents();
    const double before = MemoryMb("VmRSS:");
    TGaps worst;
    double work = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        const double started = ThreadMs();
        const TGaps gaps = RunLoad(form, path);
        form.strgdFormular->viewport()->repaint(); // the visible rows drawn
        state.SetIterationTime(clock.nsecsElapsed() / 1e9);
        work += ThreadMs() - started;
        worst.Wall = std::max(worst.Wall, gaps.Wall);
        worst.Work = std::max(worst.Work, gaps.Work);
        worst.Reading = std::max(worst.Reading, gaps.Reading);
    }
    state.counters["rows"] = form.Model->RowCount();
    state.counters["work_ms"] = work / static_cast<double>(state.iterations());
    state.counters["max_gap_ms"] = worst.Wall;
    state.counters["max_gap_work_ms"] = worst.Work;
    state.counters["max_slice_ms"] = worst.Reading;
    state.counters["rss_mb"] = MemoryMb("VmRSS:") - before;
    state.counters["peak_rss_mb"] = MemoryMb("VmHWM:");
}

QStringList HistoryEntries(int count) {
    QFile file(CorpusPath());
    QStringList entries;
    if (!file.open(QIODevice::ReadOnly)) return entries;
    const std::string text = DecodeFormulaListBytes(file.readAll().toStdString());
    for (std::string_view line : SplitFormulaLines(text)) {
        if (!AcceptFormulaLine(line)) continue;
        entries << QString::fromUtf8(line.data(), static_cast<qsizetype>(line.size()));
        if (entries.size() == count) break;
    }
    return entries;
}

void HistoryReport(benchmark::State& state, bool shown) {
    const QStringList entries = HistoryEntries(1000);
    TfrmHistoryRTF form;
    form.resize(900, 700);
    if (shown) form.show();
    QApplication::processEvents();
    for (auto _ : state) {
        form.SetReport(entries);
        if (shown) form.reHistory->viewport()->repaint();
    }
    state.counters["entries"] = entries.size();
    state.counters["lines"] = form.reHistory->document()->blockCount();
}

void BM_HistoryReport(benchmark::State& state) {
    HistoryReport(state, false);
}
void BM_HistoryReportShown(benchmark::State& state) {
    HistoryReport(state, true);
}

void BM_HistoryReportRtf(benchmark::State& state) {
    TfrmHistoryRTF form;
    form.SetReport(HistoryEntries(1000));
    QTemporaryDir dir;
    const QString path = dir.filePath("report.rtf");
    for (auto _ : state) {
        QString error;
        if (!form.SaveRtf(path, &error)) state.SkipWithError(qPrintable(error));
    }
    state.counters["rtf_kb"] = static_cast<double>(QFileInfo(path).size()) / 1024;
}

} // namespace

BENCHMARK(BM_BatchLoad)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_HistoryReport)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HistoryReportShown)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HistoryReportRtf)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
