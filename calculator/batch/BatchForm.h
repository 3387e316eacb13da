// The batch window "批量计算": formulas loaded from a text file, one row each with its condensed
// formula and weight, the composition of the current row, and the table saved TAB-separated.
#pragma once

#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;
class TBatchLoader;
class TBatchTable;
class TBatchTableModel;
class TCompositionGrid;

class TfrmBatch : public QDialog {
    Q_OBJECT
public:
    explicit TfrmBatch(QWidget* parent = nullptr);

    TBatchTableModel* Model;
    TBatchTable* strgdFormular;
    TCompositionGrid* strgResult;
    QPushButton* btnLoad;
    QPushButton* btnDel;
    QPushButton* btnClear;
    QPushButton* btnSave;
    QPushButton* btnClose;
    // Shown while a long load runs.
    QProgressBar* pgbLoad;
    QPushButton* btnCancelLoad;

    // How long a load runs before its progress bar shows.
    int ProgressDelayMilliseconds = 300;

    // When a load asks whether to empty the list first: the load command always asks; a file
    // opened from outside the window asks only when the list holds rows.
    enum class TClearQuestion { Always, WhenNotEmpty };

    // Loads a formula list as the load command loads the file chosen in its dialog: the lines
    // are checked and computed while the window keeps answering, then the question whether to
    // empty the list first, then the rows appended. Returns at once; LoadFinished follows. False,
    // with a message and the table unchanged, when the file cannot be read or a load is running.
    bool LoadFile(const QString& path, TClearQuestion question = TClearQuestion::Always);
    bool IsLoading() const;
    TBatchLoader& Loader() { return *loader_; }

    // Writes the table as the save command does; false with the reason when it cannot.
    bool SaveFile(const QString& path, QString* error);

public slots:
    void btnLoadClick();
    void btnDelClick();
    void btnClearClick();
    void btnSaveClick();
    void CopyCurrentRow();
    void reject() override;

signals:
    // A load ended: its rows were appended (or none, when cancelled before any was accepted).
    void LoadFinished();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void CreateControls();
    void UpdateButtonsAndCaption();
    // The composition of a data row in the detail grid; -1 empties its cells.
    void ShowRowDetail(int row);
    void ClearDetail();
    void LoadProgress(int permille);
    void LoadDone(bool cancelled);
    void LoadFailed(const QString& error);
    void ShowReadError(const QString& path, const QString& error);

    TBatchLoader* loader_;
    QString loadingPath_;
    TClearQuestion clearQuestion_ = TClearQuestion::Always;
    qint64 loadStarted_ = 0;
    bool abandoning_ = false;
    bool placed_ = false;
};
