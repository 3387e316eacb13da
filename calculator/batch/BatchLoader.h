// Checks and computes the lines of a formula list on the GUI thread in short slices, so the
// window keeps answering input while a long file loads; the engine is never used from another
// thread.
#pragma once

#include "BatchTableModel.h"

#include <QObject>
#include <QTimer>

#include <string>
#include <string_view>
#include <vector>

class TBatchLoader : public QObject {
    Q_OBJECT
public:
    explicit TBatchLoader(QObject* parent = nullptr);

    // Work per slice before the event loop runs again.
    int SliceMilliseconds = 8;

    // Starts on a decoded text (kept until the load ends); the lines are read by the settings
    // in force now. A load already running is stopped first.
    void Start(std::string text);
    // Stops after the current line; Finished follows at once.
    void Cancel();
    bool IsRunning() const { return timer_.isActive(); }

    int LinesDone() const { return static_cast<int>(next_); }
    int LineCount() const { return static_cast<int>(lines_.size()); }
    // The accepted lines so far, with their results, in file order; taken by the caller.
    std::vector<TBatchRow> TakeRows();

signals:
    void Progress(int linesDone, int lineCount);
    // The last line was read, or the load was cancelled (cancelled true).
    void Finished(bool cancelled);

private:
    void RunSlice();
    void Stop();

    QTimer timer_;
    std::string text_;
    std::vector<std::string_view> lines_;
    size_t next_ = 0;
    std::vector<TBatchRow> rows_;
};
