// The main window: input row with live result and case candidates, detailed result, menus.
#pragma once

#include "ExternalPrograms.h"
#include "FormulaBox.h"

#include <QMainWindow>
#include <QTextCharFormat>

#include <functional>

class QAction;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QMenu;
class QPushButton;
class TAboutBox;
class TClipboardWatch;
class TCompositionGrid;
class THelpWindow;
class TSettingForm;
class TSimpleForm;
class TTray;
class TfrmBatch;
class TfrmHistory;
class TfrmHistoryRTF;
class TfrmIsotope;
class TfrmUnSatu;
struct TInputReading;

class TMainForm : public QMainWindow {
    Q_OBJECT
public:
    // settingsPath: the Zerafin.INI to load now and to write at exit.
    explicit TMainForm(const QString& settingsPath,
                       TExternalPrograms programs = TExternalPrograms::System(),
                       QWidget* parent = nullptr);
    ~TMainForm() override;

    static const char* const Caption;

    // The input row.
    QLabel* lblInput;
    TFormulaBox* reInput;
    QLabel* lblCResult;
    QLineEdit* edCResult;
    QPushButton* btnCalc;
    QListWidget* lstCorrect;
    // The result panel.
    QGroupBox* gpbResult;
    QLabel* lblMole;
    TFormulaBox* reMole;
    QLabel* lblSimple;
    TFormulaBox* reSimple;
    QLabel* lblWeight;
    QLineEdit* edResult;
    QLabel* lblHill; // "Hill式"
    TFormulaBox* reHill;
    QLabel* lblMonoisotopic; // "单同位素质量"
    QLineEdit* edMonoisotopic;
    TCompositionGrid* strgResult;
    // Menu commands.
    QAction* compactModeAction;
    QAction* historyAction;
    QAction* exitAction;
    QAction* copyPlainTextAction;
    QAction* copyRichTextAction;
    QAction* expandShortNamesAction;
    QAction* batchAction;
    QAction* unsaturationAction;
    QAction* isotopeAction;
    QAction* calculatorAction;
    QAction* optionsAction;
    QAction* helpAction;
    QAction* aboutAction;
    QAction* onTopAction; // "总在前面(&A)", always equal to Settings.OpOnTop

    // The windows opened from the menus, created once with the main window.
    TfrmHistory* frmHistory = nullptr;
    TfrmHistoryRTF* frmHistoryRTF = nullptr;
    TfrmBatch* frmBatch = nullptr;
    TfrmUnSatu* frmUnSatu = nullptr;
    // The compact bar and the tray icon, created with the window and kept to the end.
    TSimpleForm* simpleForm = nullptr;
    TTray* tray = nullptr;
    TClipboardWatch* clipboardWatch = nullptr;
    TfrmIsotope* frmIsotope = nullptr;

    // The input row's state: the text was last set from the candidate list; the widest
    // candidate estimate since the list was rebuilt.
    bool CandidateTaken = false;
    int WidestCandidate = 0;

    QString InputText() const;
    // Replaces the input box's text; its change handler runs as for typing.
    void SetInputText(const QString& text);

    // Writes the settings, the window layout and the user tables; false (with a message box
    // unless quiet) when the file cannot be written.
    bool SaveAll(bool quiet = false);

    // The settings dialog (with its two table editors) and the about box: made at first use and
    // kept until the program ends.
    TSettingForm& SettingForm();
    TAboutBox& AboutBox();
    // "Zerafin帮助", made at the first F1 and kept until the program ends.
    THelpWindow& HelpWindow();
    // The first window of the run: this one with the short hint, or in compact mode the bar with
    // the long one.
    void ShowAtStart(bool compact);
    // Shown to the user: visible and not minimised.
    bool MainVisible() const;
    // Into the tray (SavedMainState keeps the state to come back to); without a tray the window
    // stays minimised on the task bar instead, so it can always be reached.
    void HideToTray();
    // Back from the tray in SavedMainState; toForeground also raises and activates it.
    void ShowSaved(bool toForeground);
    // A copied text: the formula balloon when it qualifies; in compact mode, while another
    // program is active, the formula also goes into the bar.
    void ClipboardChanged(const QString& text);
    // The formula balloon's click: compact mode and the dialogs close, this window shows and
    // calculates the formula in full.
    void ShowFormulaResult(const QString& formula);
    // Whether one of this program's windows is the active one (replaceable for tests).
    void SetApplicationActiveCheck(std::function<bool()> check);

public slots:
    void reInputChange();
    void btnCalcClick();
    void CopyPlainTextClick();
    void CopyRichTextClick();
    void ExpandShortNamesClick();
    void CalculatorClick();
    void HelpClick();
    void ExitClick();
    void ToggleOnTop();
    // "选项(&O)...": the settings dialog, then what it changed is applied.
    void OptionsClick();
    void AboutClick();
    // After the settings dialog, however it was closed: translucency, on-top state (not while
    // the compact bar shows) and the short-name switch.
    void ApplySettings();
    void HistoryClick();
    void BatchClick();
    void UnsaturationClick();
    // "切换到简易模式(&i)" (F9) and the tray's nSimple: into compact mode, or back.
    void CompactModeClick();
    void IsotopeClick();
    // A second start asks for the window: close dialogs, bring the window back and forward.
    void ResetForm();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void CreateControls();
    void CreateMenus();
    void CreateToolWindows();
    void ApplyLoadedSettings();
    void ApplyOnTop();
    void ApplyTranslucency();
    void RenderInput();
    void UpdateLiveResult(const TInputReading& reading);
    // The fault's characters underlined in red in the input box.
    void MarkInputError(const TInputReading& reading);
    void OfferCandidates(const std::string& raw, const TInputReading& reading);
    // Whether the list holds the text, letter case aside.
    bool ListHolds(const QString& text) const;
    void SizeCandidateList();
    // Weighs the readings the list shows that are not weighed yet.
    void DescribeShownCandidates();
    void HideCandidates();
    bool InputKeyPress(class QKeyEvent* key);
    bool InputWheel(class QWheelEvent* wheel);
    // The list's current item when it is also selected, else null.
    QListWidgetItem* SelectedCandidate() const;
    // Puts the candidate into the input box (Shift slips mapped back to digits) and closes the
    // list, without searching candidates for the new text.
    void AcceptCandidate(const QListWidgetItem& item);
    void TakeCandidate(int row);
    void MoveCandidateSelection(int key, Qt::KeyboardModifiers modifiers);
    void SelectAllInput();
    void OnFocusChanged(QWidget* old, QWidget* now);
    void Terminate();
    void CreateShell();
    void OnSimpleShown();
    void OnSimpleClosed();
    void SetContentEnabled(bool enabled);

    QString settingsPath_;
    TExternalPrograms programs_;
    QTextCharFormat inputTemplate_;
    QTextCharFormat simpleTemplate_;
    bool acceptingCandidate_ = false; // AcceptCandidate is setting the input text
    bool saved_ = false;
    TSettingForm* settingForm_ = nullptr;
    TAboutBox* aboutBox_ = nullptr;
    THelpWindow* helpWindow_ = nullptr;
    std::function<bool()> applicationActive_;
};
