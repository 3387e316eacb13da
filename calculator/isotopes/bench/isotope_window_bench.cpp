// The isotope window while a pattern computes, on the offscreen platform. Each iteration puts a
// formula in as the main window does and runs the event loop until the pattern is on display.
// - shown_ms: from putting the formula in to the pattern shown (computing on the worker, then
//   plot and table filled), by the clock.
// - max_gap_ms: the longest time the event loop waited between two turns meanwhile, by the
//   clock; max_gap_work_ms the same in the window thread's processor time (what the window itself
//   spent, whatever else runs on the machine). The last turn fills the plot and the table, so it
//   is usually the longest; show_ms is that turn alone in processor time, draw_ms the drawing of
//   the plot and the table that follows it.
// - peaks: peaks shown.
#include "IsotopeChartView.h"
#include "IsotopeForm.h"

#include <QTableView>

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <ctime>

namespace {

double ThreadMs() {
    timespec t;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

struct TRun {
    double Shown = 0;   // ms until the pattern is shown
    double Wall = 0;    // longest wait between two turns of the loop, by the clock
    double Work = 0;    // the same in processor time of this thread
    double Showing = 0; // the turn that filled the plot and the table
    double Drawing = 0; // drawing them afterwards
};

TRun ComputeInWindow(TfrmIsotope& form, const QString& formula) {
    TRun run;
    QElapsedTimer clock, turn;
    double lastWork = ThreadMs();
    QTimer probe;
    probe.setInterval(0);
    QObject::connect(&probe, &QTimer::timeout, [&] {
        run.Wall = std::max(run.Wall, turn.nsecsElapsed() / 1e6);
        turn.restart();
        const double work = ThreadMs();
        run.Work = std::max(run.Work, work - lastWork);
        lastWork = work;
    });
    bool shown = false;
    double showStarted = ThreadMs();
    const auto connection = QObject::connect(&form, &TfrmIsotope::Shown, [&] {
        shown = true;
        run.Showing = ThreadMs() - showStarted;
    });
    // The turn that shows the result starts after the probe's last turn.
    const auto started =
        QObject::connect(&probe, &QTimer::timeout, [&] { showStarted = ThreadMs(); });
    clock.start();
    turn.start();
    probe.start();
    form.FillFrom(formula);
    while (!shown) QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    run.Shown = clock.nsecsElapsed() / 1e6;
    // The gap of the showing turn itself.
    run.Wall = std::max(run.Wall, turn.nsecsElapsed() / 1e6);
    run.Work = std::max(run.Work, ThreadMs() - lastWork);
    probe.stop();
    const double drawStarted = ThreadMs();
    form.chartView->viewport()->repaint();
    form.tblPeaks->viewport()->repaint();
    run.Drawing = ThreadMs() - drawStarted;
    QObject::disconnect(connection);
    QObject::disconnect(started);
    return run;
}

void BM_PatternInWindow(benchmark::State& state, const char* formula) {
    TfrmIsotope form;
    form.show();
    QApplication::processEvents();
    ComputeInWindow(form, QStringLiteral("H2O")); // first use: fonts, chart items
    TRun worst;
    double shownTotal = 0;
    for (auto _ : state) {
        form.FillFrom(QString()); // so that the next one is a change
        QApplication::processEvents();
        const TRun run = ComputeInWindow(form, QString::fromLatin1(formula));
        state.SetIterationTime(run.Shown / 1e3);
        shownTotal += run.Shown;
        worst.Wall = std::max(worst.Wall, run.Wall);
        worst.Work = std::max(worst.Work, run.Work);
        worst.Showing = std::max(worst.Showing, run.Showing);
        worst.Drawing = std::max(worst.Drawing, run.Drawing);
    }
    state.counters["shown_ms"] = shownTotal / static_cast<double>(state.iterations());
    state.counters["max_gap_ms"] = worst.Wall;
    state.counters["max_gap_work_ms"] = worst.Work;
    state.counters["show_ms"] = worst.Showing;
    state.counters["draw_ms"] = worst.Drawing;
    state.counters["peaks"] = static_cast<double>(form.ShownPeaks().size());
}

} // namespace

BENCHMARK_CAPTURE(BM_PatternInWindow, Insulin, "C257H383N65O77S6")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);
BENCHMARK_CAPTURE(BM_PatternInWindow, Protein50kDa, "C2200H3500N600O650S15")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);
// Ten isotopes, two thousand atoms: seconds of computing and ten thousand peaks to show.
BENCHMARK_CAPTURE(BM_PatternInWindow, Sn2000, "Sn2000")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
