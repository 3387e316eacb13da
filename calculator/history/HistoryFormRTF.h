// The rich-text history window "历史 - RTF模式": shows the last history report in colour, with a
// choice of font and TAB width, and saves it.
#pragma once

#include <QDialog>
#include <QStringList>

class QComboBox;
class QLabel;
class QPushButton;
class QTextEdit;

class TfrmHistoryRTF : public QDialog {
    Q_OBJECT
public:
    explicit TfrmHistoryRTF(QWidget* parent = nullptr);

    // The TAB interval in dialog units (a quarter of the average character width of the window
    // font "宋体" 12 px, i.e. 1.5 px), for the choices "1倍" to "6倍".
    static constexpr int TabUnitsPerStep = 32;
    static constexpr double PixelsPerTabUnit = 1.5;

    QTextEdit* reHistory;
    QPushButton* btnClear;
    QPushButton* btnSave; // "保存RTF(&R)"
    QPushButton* btnSavePlainText;
    QPushButton* btnFont;
    QLabel* lblTab;
    QComboBox* cobTab;
    QPushButton* btnClose;

    // Entries in the report shown; 0 before any report and after clearing.
    int ReportedEntryCount = 0;

    // Replaces the document by the report of these entries under the current settings, shown
    // from its start.
    void SetReport(const QStringList& entries);

    // The document as a text file (UTF-8, CR LF); false with the reason when it cannot be written.
    bool SavePlainText(const QString& path, QString* error);
    // The document as RTF, as the window shows it: text, colours, lowered and raised digits,
    // font and TAB width. The old file stays whole until the new one is complete; false with
    // the reason when it cannot be written.
    bool SaveRtf(const QString& path, QString* error);

    // Gives the whole report the font (colours, lowered and raised digits stay) and applies the
    // chosen TAB width again.
    void ApplyFont(const QFont& font);

    // The TAB interval of the document in pixels.
    double TabStopPixels() const;

public slots:
    void btnClearClick();
    void btnSaveClick();
    void btnSavePlainTextClick();
    void btnFontClick();
    void cobTabChange(int index);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void UpdateButtonsAndCaption();
    // Runs the save dialog, writes the file and confirms it (or reports the failure).
    void SaveAs(const QString& filter, const QString& suffix,
                bool (TfrmHistoryRTF::*write)(const QString&, QString*));

    bool placed_ = false;
};
