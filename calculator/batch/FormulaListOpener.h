// Opens formula lists named on a command line, this start's or a later start's, in the batch
// window: the main window comes back with its dialogs closed (as for any second start), the
// batch window opens modally over it and loads the files in the order they came, each as its
// load command loads a chosen file. The question whether to empty the list comes only when the
// list already holds rows. A file that cannot be read is reported there, and the list keeps
// what it holds.
#pragma once

#include <QObject>
#include <QStringList>

#include <functional>

class QWidget;
class TfrmBatch;

class TFormulaListOpener : public QObject {
    Q_OBJECT
public:
    // The request a second start sends, with the file's absolute path as its payload.
    static const QString Command; // "OPEN"

    // bringBack: shows the main window again and closes every dialog open over it.
    TFormulaListOpener(TfrmBatch& batch, QWidget& mainWindow, std::function<void()> bringBack,
                       QObject* parent = nullptr);

    // Takes the file and returns at once: a second start waits for the running copy's answer,
    // so nothing here waits for the user. While the batch window is loading, the file waits
    // for that load to end.
    void Open(const QString& path);
    // A second start's request (TSingleInstance::Requested).
    void Request(const QString& command, const QString& payload);

    // Files taken but not yet loading.
    const QStringList& Waiting() const { return waiting_; }

private:
    void ShowBatchLater();
    void ShowBatch();
    void StartNext();

    TfrmBatch& batch_;
    QWidget& mainWindow_;
    std::function<void()> bringBack_;
    QStringList waiting_;
    bool showQueued_ = false;
    bool showing_ = false; // our modal run of the batch window has not returned yet
};
