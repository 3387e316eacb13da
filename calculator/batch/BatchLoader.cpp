#include "BatchLoader.h"

#include "FormulaList.h"
#include "Settings.h"

#include <QElapsedTimer>

#include <algorithm>

namespace {

bool StartsWith(const std::string& text, std::string_view prefix) {
    return text.compare(0, prefix.size(), prefix) == 0;
}

} // namespace

TBatchLoader::TBatchLoader(QObject* parent) : QObject(parent) {
    timer_.setInterval(0); // a slice, then the queued events, then the next slice
    connect(&timer_, &QTimer::timeout, this, &TBatchLoader::RunSlice);
}

bool TBatchLoader::Start(const QString& path, QString* error) {
    Stop();
    file_.setFileName(path);
    if (!file_.open(QIODevice::ReadOnly)) {
        if (error) *error = file_.errorString();
        return false;
    }
    text_.clear();
    // Room for the last read too: growing the text would copy all of it in one slice.
    text_.reserve(static_cast<size_t>(std::max<qint64>(file_.size(), 0)) + ChunkBytes);
    phase_ = TPhase::Reading;
    checked_ = next_ = start_ = 0;
    lineBreaks_ = 0;
    rows_.clear();
    timer_.start();
    return true;
}

void TBatchLoader::Stop() {
    timer_.stop();
    file_.close();
}

void TBatchLoader::Cancel() {
    if (!IsRunning()) return;
    Stop();
    emit Finished(true);
}

int TBatchLoader::Permille() const {
    const double size = static_cast<double>(std::max<size_t>(text_.size(), 1));
    switch (phase_) {
    case TPhase::Reading: {
        const double total = static_cast<double>(std::max<qint64>(file_.size(), 1));
        return static_cast<int>(500 * std::min(1.0, static_cast<double>(text_.size()) / total));
    }
    case TPhase::Checking:
        return 500;
    case TPhase::Computing:
        return 500 + static_cast<int>(500 * static_cast<double>(next_) / size);
    }
    return 0;
}

std::vector<TBatchRow> TBatchLoader::TakeRows() {
    std::vector<TBatchRow> rows = std::move(rows_);
    rows_.clear();
    text_.clear();
    text_.shrink_to_fit();
    return rows;
}

// One chunk of the file appended to text_; false when the file could not be read.
bool TBatchLoader::ReadChunk() {
    const size_t old = text_.size();
    text_.resize(old + ChunkBytes);
    const qint64 read = file_.read(text_.data() + old, static_cast<qint64>(ChunkBytes));
    text_.resize(old + static_cast<size_t>(std::max<qint64>(read, 0)));
    if (read < 0) return false;
    if (read == 0) { // the end of the file
        file_.close();
        phase_ = TPhase::Checking;
        // UTF-16 has to be converted as a whole; a UTF-8 mark is passed over.
        if (StartsWith(text_, "\xFF\xFE") || StartsWith(text_, "\xFE\xFF")) {
            ConvertWhole();
            return true;
        }
        if (StartsWith(text_, "\xEF\xBB\xBF")) start_ = 3;
        checked_ = next_ = start_;
    }
    return true;
}

void TBatchLoader::CheckChunk() {
    const size_t from = checked_;
    const size_t to = std::min(text_.size(), checked_ + ChunkBytes);
    checked_ = FirstInvalidUtf8(text_, checked_, to);
    if (checked_ < to) { // not UTF-8: a file from Chinese Windows, converted as a whole
        ConvertWhole();
        return;
    }
    lineBreaks_ +=
        static_cast<size_t>(std::count(text_.begin() + static_cast<std::ptrdiff_t>(from),
                                       text_.begin() + static_cast<std::ptrdiff_t>(to), '\n'));
    if (checked_ == text_.size()) StartComputing();
}

void TBatchLoader::ConvertWhole() {
    text_ = DecodeFormulaListBytes(text_);
    start_ = 0;
    lineBreaks_ = static_cast<size_t>(std::count(text_.begin(), text_.end(), '\n'));
    StartComputing();
}

void TBatchLoader::StartComputing() {
    phase_ = TPhase::Computing;
    next_ = start_;
    // As many rows as lines at most: reserved at once, so that no slice copies the rows already
    // made (memory that no row uses is never touched).
    rows_.reserve(lineBreaks_ + 1);
}

void TBatchLoader::ComputeLines(const QElapsedTimer& clock) {
    const chem::TAmountStyle style = AmountStyle(Settings);
    const std::string_view text(text_.data() + start_, text_.size() - start_);
    size_t pos = next_ - start_;
    TFormulaResult result;
    // The clock is read every few lines: a line takes about a microsecond.
    constexpr int LinesBetweenClockReads = 64;
    while (pos < text.size()) {
        for (int i = 0; i < LinesBetweenClockReads && pos < text.size(); ++i) {
            const std::string_view line = NextFormulaLine(text, pos);
            if (ComputeFormulaLine(line, style, result))
                rows_.push_back(TBatchRow{std::string(line), std::move(result.Condensed),
                                          std::move(result.Weight)});
        }
        if (clock.elapsed() >= SliceMilliseconds) break;
    }
    next_ = start_ + pos;
}

void TBatchLoader::RunSlice() {
    QElapsedTimer clock;
    clock.start();
    do {
        switch (phase_) {
        case TPhase::Reading:
            if (!ReadChunk()) {
                const QString error = file_.errorString();
                Stop();
                rows_.clear();
                emit Failed(error);
                return;
            }
            break;
        case TPhase::Checking:
            CheckChunk();
            break;
        case TPhase::Computing:
            ComputeLines(clock);
            if (next_ >= text_.size()) {
                Stop();
                emit Progress(1000);
                emit Finished(false);
                return;
            }
            break;
        }
    } while (clock.elapsed() < SliceMilliseconds);
    emit Progress(Permille());
}
