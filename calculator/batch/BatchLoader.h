// Reads a formula list and checks and computes its lines on the GUI thread in short slices, so
// the window keeps answering input while a long file loads; the engine is never used from
// another thread.
#pragma once

#include "BatchTableModel.h"

#include <QFile>
#include <QObject>
#include <QString>
#include <QTimer>

#include <string>
#include <vector>

class TBatchLoader : public QObject {
    Q_OBJECT
public:
    explicit TBatchLoader(QObject* parent = nullptr);

    // Work per slice before the event loop runs again.
    int SliceMilliseconds = 8;
    // Bytes read, or checked for their encoding, between two looks at the clock.
    static constexpr size_t ChunkBytes = 1 << 20;

    // Opens the file and starts; false with the reason in *error when it cannot be opened. The
    // lines are read by the settings and short names in force while the load runs. A load
    // already running is stopped first.
    bool Start(const QString& path, QString* error);
    // Stops at once; Finished(true) follows before this returns.
    void Cancel();
    bool IsRunning() const { return timer_.isActive(); }

    // How far the load is, in thousandths (reading and computing count half each).
    int Permille() const;
    // The accepted lines so far, with their results, in file order; taken by the caller.
    std::vector<TBatchRow> TakeRows();

signals:
    void Progress(int permille);
    // The last line was computed, or the load was cancelled (cancelled true).
    void Finished(bool cancelled);
    // The file could not be read to its end; nothing of it is to be used.
    void Failed(const QString& error);

private:
    enum class TPhase { Reading, Checking, Computing };

    void RunSlice();
    bool ReadChunk();
    void CheckChunk();
    void ConvertWhole();
    void StartComputing();
    void ComputeLines(const class QElapsedTimer& clock);
    void Stop();

    QTimer timer_;
    QFile file_;
    TPhase phase_ = TPhase::Reading;
    std::string text_; // the file's bytes, then its text as UTF-8
    size_t checked_ = 0;
    size_t next_ = 0;  // the start of the next line to compute
    size_t start_ = 0; // the first line's start (after a byte-order mark)
    size_t lineBreaks_ = 0;
    std::vector<TBatchRow> rows_;
};
