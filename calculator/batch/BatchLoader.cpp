#include "BatchLoader.h"

#include "FormulaList.h"
#include "Settings.h"

#include <QElapsedTimer>

TBatchLoader::TBatchLoader(QObject* parent) : QObject(parent) {
    timer_.setInterval(0); // a slice, then the queued events, then the next slice
    connect(&timer_, &QTimer::timeout, this, &TBatchLoader::RunSlice);
}

void TBatchLoader::Start(std::string text) {
    Stop();
    text_ = std::move(text);
    lines_ = SplitFormulaLines(text_);
    next_ = 0;
    rows_.clear();
    timer_.start();
}

void TBatchLoader::Stop() {
    timer_.stop();
}

void TBatchLoader::Cancel() {
    if (!IsRunning()) return;
    Stop();
    emit Finished(true);
}

std::vector<TBatchRow> TBatchLoader::TakeRows() {
    std::vector<TBatchRow> rows = std::move(rows_);
    rows_.clear();
    lines_.clear();
    text_.clear();
    text_.shrink_to_fit();
    return rows;
}

void TBatchLoader::RunSlice() {
    const chem::TAmountStyle style = AmountStyle(Settings);
    QElapsedTimer clock;
    clock.start();
    TFormulaResult result;
    // The clock is read every few lines: a line takes about a microsecond.
    constexpr size_t LinesBetweenClockReads = 64;
    while (next_ < lines_.size()) {
        const size_t stop = std::min(lines_.size(), next_ + LinesBetweenClockReads);
        for (; next_ < stop; ++next_) {
            const std::string_view line = lines_[next_];
            if (ComputeFormulaLine(line, style, result))
                rows_.push_back(TBatchRow{std::string(line), std::move(result.Condensed),
                                          std::move(result.Weight)});
        }
        if (clock.elapsed() >= SliceMilliseconds) break;
    }
    emit Progress(LinesDone(), LineCount());
    if (next_ >= lines_.size()) {
        Stop();
        emit Finished(false);
    }
}
