#include "IsotopeWorker.h"

#include <QMetaObject>

TIsotopeWorker::TIsotopeWorker(QObject* parent) : QObject(parent) {
    // Two threads: a cancelled computation may take a moment to notice, and the next one need not
    // wait for it.
    pool_.setMaxThreadCount(2);
}

TIsotopeWorker::~TIsotopeWorker() {
    Cancel();
    pool_.clear();
    // The results still posted to us are dropped with this object.
    pool_.waitForDone();
}

void TIsotopeWorker::Cancel() {
    if (current_) current_->store(true);
    current_.reset();
}

void TIsotopeWorker::Start(const std::string& formula,
                           const chem::TIsotopePatternOptions& options) {
    Cancel();
    pool_.clear(); // a request that has not begun yet is simply dropped
    auto cancel = std::make_shared<std::atomic<bool>>(false);
    current_ = cancel;
    // The worker thread gets its own copies; this object outlives it (the destructor waits).
    pool_.start([this, cancel, formula, options] {
        chem::TIsotopePattern pattern = chem::CalcIsotopePattern(formula, options, cancel.get());
        QMetaObject::invokeMethod(
            this,
            [this, cancel, pattern = std::move(pattern)] {
                if (current_ != cancel) return; // superseded or cancelled
                current_.reset();
                emit Finished(pattern);
            },
            Qt::QueuedConnection);
    });
}
