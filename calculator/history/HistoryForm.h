// The text-mode history window "历史 - 文本模式": every formula the main window calculated in
// this run, each shown again with its full result on selection; reordering, deleting, clearing,
// appending from a file, and the written report.
#pragma once

#include <QDialog>
#include <QStringList>
#include <QTextCharFormat>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTextEdit;
class QToolButton;
class TCompositionGrid;
class TFormulaBox;
class TfrmHistoryRTF;

class TfrmHistory : public QDialog {
    Q_OBJECT
public:
    // report: the rich-text window the report is written into and shown in.
    explicit TfrmHistory(TfrmHistoryRTF& report, QWidget* parent = nullptr);

    QLabel* lblHistory;
    QListWidget* lstHistory;
    QToolButton* spdbtnUp;
    QToolButton* spdbtnDown;
    QLabel* lblHFormula;
    TFormulaBox* reHFormula;
    QLabel* lblHSimple;
    TFormulaBox* reHSimple;
    QLabel* lblHResult;
    QLineEdit* edHResult;
    TCompositionGrid* strgdHElement;
    QPushButton* btnLoad;
    QPushButton* btnDel;
    QPushButton* btnClear;
    QPushButton* btnHSave;
    QPushButton* btnClose;

    // Appends an entry (the main window, after a successful detailed calculation).
    void AddEntry(const QString& formula);
    QStringList Entries() const;

    // Recomputes and shows the selected entry with the settings now in force; with no selection
    // the displays are emptied. An entry that no longer passes the check leaves them as they are.
    void ShowSelectedEntry();

    // Appends the formulas of a list file, as the load command does with the file chosen: the
    // accepted lines, after asking whether to empty the list first. False, with a message and
    // the list unchanged, when the file cannot be read.
    bool LoadFile(const QString& path);

public slots:
    void lstHistoryClick();
    void btnDelClick();
    void btnClearClick();
    void btnLoadClick();
    void btnHSaveClick();
    void spdbtnUpClick();
    void spdbtnDownClick();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CreateControls();
    void UpdateButtonsAndCaption();
    void SelectRow(int row);
    void SwapEntries(int a, int b);

    TfrmHistoryRTF& report_;
    QTextCharFormat template_;
};
