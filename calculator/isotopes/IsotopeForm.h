// The window "同位素分布": the isotope pattern of one formula as a stick plot and a table of
// peaks. The pattern is computed on a worker thread while the window stays usable; a change of
// the formula, the charge or the resolution cancels it and starts afresh.
#pragma once

#include "isotope_pattern.h"

#include <QDialog>
#include <QTextCharFormat>

class QCheckBox;
class QDoubleSpinBox;
class QLabel;
class QPushButton;
class QSpinBox;
class QTableView;
class QTextEdit;
class QTimer;
class TFormulaBox;
class TIsotopeChartView;
class TIsotopePeakModel;
class TIsotopeWorker;

class TfrmIsotope : public QDialog {
    Q_OBJECT
public:
    explicit TfrmIsotope(QWidget* parent = nullptr);
    ~TfrmIsotope() override;

    QLabel* lblInput;
    TFormulaBox* reInput;
    QLabel* lblCharge;
    QSpinBox* spnCharge;
    QLabel* lblResolution;
    QDoubleSpinBox* spnResolution;
    QCheckBox* chkNominal;
    QLabel* lblMessage; // the state of the computation, or why there is no pattern
    TIsotopeChartView* chartView;
    QTableView* tblPeaks;
    QPushButton* btnCopy;
    QPushButton* btnSave;
    QPushButton* btnClose;

    QString InputText() const;
    // What the main window does before showing the window: its formula put in and computed.
    void FillFrom(const QString& formula);
    // Computes now what the controls say (typing waits for a pause first).
    void Calculate();
    // No computation running or waiting to start.
    bool Idle() const;
    // The pattern's peaks shown in the plot and the table.
    const std::vector<chem::TIsotopePeak>& ShownPeaks() const;

    // Copy commands: the whole table, or the selected rows (all when none is selected).
    void CopyTable();
    void CopySelectedRows();
    void SavePicture();

signals:
    // A computation ended and its result (pattern or message) is on display.
    void Shown();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void CreateControls();
    void InputChanged();
    void reInputChange();
    void ShowPattern(const chem::TIsotopePattern& pattern);
    void ShowMessage(const QString& text, bool error);
    void ClearPattern();
    void SetWrittenCharge(bool written, int charge);

    TIsotopePeakModel* model_;
    TIsotopeWorker* worker_;
    QTimer* pause_; // typing: compute after a short pause
    QTextCharFormat template_;
    QString pendingTitle_;
    int userCharge_ = 0; // the control's own value, while no charge is written in the text
    bool placed_ = false;
};
