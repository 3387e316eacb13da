// Computes isotope patterns off the window's thread, one at a time: a new request cancels the
// one still running, and only the newest request's result is delivered.
#pragma once

#include "isotope_pattern.h"

#include <QObject>
#include <QThreadPool>

#include <atomic>
#include <memory>
#include <string>

class TIsotopeWorker : public QObject {
    Q_OBJECT
public:
    explicit TIsotopeWorker(QObject* parent = nullptr);
    // Cancels what still runs and waits for it: the computation holds nothing of ours, but the
    // program must not end under it.
    ~TIsotopeWorker() override;

    // Starts computing formula (short names expanded, already checked) on a worker thread;
    // whatever ran before is cancelled and its result dropped.
    void Start(const std::string& formula, const chem::TIsotopePatternOptions& options);
    // Drops the running request: no result comes for it.
    void Cancel();
    // A request is running whose result has not come yet.
    bool Busy() const { return current_ != nullptr; }

signals:
    // On the window's thread, for the newest request only.
    void Finished(const chem::TIsotopePattern& pattern);

private:
    QThreadPool pool_;
    std::shared_ptr<std::atomic<bool>> current_; // the cancel flag of the newest request
};
