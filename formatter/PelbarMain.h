#pragma once
// TPelbar, Pelbar's one window: the source box, the result box, the formatting pass, the copy
// to the clipboard, the automatic processing of copied text and the tray icon with its menu.

#include "PelbarShims.h"

#include <QIcon>
#include <QPointer>
#include <QString>
#include <QTextCharFormat>
#include <QTimer>
#include <QWidget>
#include <memory>

class QAction;
class QCheckBox;
class QLabel;
class QMenu;
class QMimeData;
class QPushButton;
class QSystemTrayIcon;
class TRichTextBox;

class TPelbar : public QWidget {
    Q_OBJECT
public:
    explicit TPelbar(const TPelbarShims& shims = {}, QWidget* parent = nullptr);
    ~TPelbar() override;

    // Controls, named by kind and role.
    QLabel* lblSource;      // "源文字"
    QLabel* lblUsage;       // "使用说明", shows the usage text
    TRichTextBox* reSource; // the text to format
    QLabel* lblTarget;      // "格式化后"
    TRichTextBox* reTarget; // the formatted result, read-only
    QPushButton* btnPaste;
    QPushButton* btnClear;
    QPushButton* btnFont;
    QPushButton* btnFormat;
    QCheckBox* chkAuto;
    QPushButton* btnCopy;
    QSystemTrayIcon* trayIcon;
    QMenu* popTray;
    QAction* showWindowAction;  // hide or show the window (the default item)
    QAction* autoProcessAction; // automatic processing on or off
    QAction* exitAction;        // exit

    // Icons of the tray and the window: automatic processing allowed, forbidden, pass running.
    const QIcon allowedIcon;
    const QIcon forbiddenIcon;
    const QIcon busyIcon;

    bool Busy = false;               // a formatting pass runs
    bool CopyingToClipboard = false; // btnCopyClick is putting the result on the clipboard
    Qt::WindowStates SavedWindowState = Qt::WindowNoState; // given back when the window returns

    // Characters counted with line breaks as two (CR LF); above this a pass is announced.
    static constexpr int LongTextLimit = 8000;
    // How long a clipboard change settles before it is read: the new owner must be ready.
    static constexpr int ClipboardSettleMsecs = 30;

    // The font dialog's choice given to all of the source text, colours kept.
    void ApplySourceFont(const QFont& font);

public slots:
    void btnPasteClick();
    void btnClearClick();
    void btnFontClick();
    void btnFormatClick();
    void btnCopyClick();
    void lblUsageClick();
    void chkAutoClick();
    void ShowWindowClick();
    void AutoProcessClick();
    void ExitClick();
    void TrayIconClick();
    void popTrayPopup();
    void ResetForm();        // a second start asks to see the window
    void ClipboardChanged(); // the clipboard got new content

protected:
    void closeEvent(QCloseEvent* event) override;   // hides to the tray instead of closing
    void changeEvent(QEvent* event) override;       // minimising hides to the tray
    void resizeEvent(QResizeEvent* event) override; // keeps the boxes side by side

private:
    void CreateControls();
    void CreateTray();
    void FormResize();
    void ProcessClipboardChange();
    void PasteIntoSource(const QMimeData* data);
    bool NewerCopyOnClipboard(size_t processedKey);
    bool IsShown() const;
    void HideToTray();
    void ShowFromTray();
    void SetBusyLook(bool busy);
    void ShowBalloon(const QString& text, int msecs);
    bool IsOwnCopy(const QMimeData* mime) const;

    std::unique_ptr<TClipboardWatch> ownedWatch_;
    std::unique_ptr<TTrayProbe> ownedTray_;
    std::unique_ptr<TBalloons> ownedBalloons_;
    std::unique_ptr<TAppActivity> ownedActivity_;
    TClipboardWatch* watch_;
    TTrayProbe* tray_;
    TBalloons* balloons_;
    TAppActivity* activity_;

    QTimer clipboardSettle_;
    bool handlingClipboard_ = false;
    bool changedDuringPass_ = false; // another program copied while the automatic round ran
    QTextCharFormat typingFormat_;   // what typed text starts with: the chosen font, or nothing
    // The result reTarget shows; it no longer changes once its pass is over, and the clipboard
    // may share it.
    std::shared_ptr<QTextDocument> result_;
    QPointer<QMimeData> offered_;  // what Pelbar last put on the clipboard, while it lives
    size_t lastCopiedTextKey_ = 0; // and its text, to know it when another program serves it back
    bool copiedOnce_ = false;
    std::weak_ptr<const QTextDocument> copied_; // the result last copied, while the window has it
};
