#include "PelbarMain.h"

#include "AppActivity.h"
#include "Autostart.h"
#include "Balloons.h"
#include "ClipboardGate.h"
#include "ClipboardWatch.h"
#include "DocumentCopy.h"
#include "FormulaPass.h"
#include "FormulaScan.h"
#include "FreedMemory.h"
#include "PasteGuard.h"
#include "PelbarFonts.h"
#include "PelbarIcons.h"
#include "PelbarTexts.h"
#include "RichTextBox.h"
#include "StyledText.h"
#include "TrayProbe.h"
#include "WindowRaiser.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QFontDialog>
#include <QFontInfo>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QSystemTrayIcon>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <QWindowStateChangeEvent>
#include <chrono>

using namespace PelbarTexts;

namespace {

constexpr int Margin = 8;    // around the window's content and between the boxes
constexpr int ButtonGap = 6; // between buttons of one row
constexpr auto KeepAliveEvery = std::chrono::milliseconds(8);

// The given shim, or a real one made (and owned) here.
template <typename T, typename Make> T* Owned(T* given, std::unique_ptr<T>& owner, Make make) {
    if (given) return given;
    owner.reset(make());
    return owner.get();
}

// Tells two clipboard contents apart without keeping a long text twice.
size_t ContentKey(const QMimeData& data) {
    return qHashMulti(0, data.text(), data.html());
}

} // namespace

TPelbar::TPelbar(const TPelbarShims& shims, QWidget* parent)
    : QWidget(parent), allowedIcon(PelbarIcons::Allowed()), forbiddenIcon(PelbarIcons::Forbidden()),
      busyIcon(PelbarIcons::Busy()) {
    setWindowTitle(Caption);
    setObjectName(QStringLiteral("TPelbar"));
    CreateControls();

    tray_ = Owned<TTrayProbe>(shims.TrayProbe, ownedTray_, [] { return new TSystemTrayProbe; });
    CreateTray();
    balloons_ = Owned<TBalloons>(shims.Balloons, ownedBalloons_,
                                 [this] { return new TTrayBalloons(trayIcon, this); });
    watch_ = Owned<TClipboardWatch>(shims.ClipboardWatch, ownedWatch_,
                                    [] { return new TSystemClipboardWatch; });
    activity_ = Owned<TAppActivity>(shims.AppActivity, ownedActivity_,
                                    [] { return new TSystemAppActivity; });

    clipboardSettle_.setSingleShot(true);
    clipboardSettle_.setInterval(ClipboardSettleMsecs);
    connect(&clipboardSettle_, &QTimer::timeout, this, &TPelbar::ProcessClipboardChange);
    connect(watch_, &TClipboardWatch::Changed, this, &TPelbar::ClipboardChanged);
    connect(tray_, &TTrayProbe::Appeared, this, [this] {
        // Let the icon dock in the tray that came late.
        trayIcon->hide();
        trayIcon->show();
    });

    chkAutoClick();
    trayIcon->show();

    setMinimumSize(724, 216);
    resize(880, 480);
}

TPelbar::~TPelbar() {
    trayIcon->hide();
    // A watch given from outside may outlive the window: no more changes reported to it.
    disconnect(watch_, nullptr, this, nullptr);
    // The clipboard may still offer the last result, written from its document on request: it
    // is written out now, while the program still runs, so that a clipboard manager can keep it
    // and the document goes with the window. (What was copied from another document owns its
    // forms already.)
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (offered_ && clipboard->mimeData(QClipboard::Clipboard) == offered_)
        if (const std::shared_ptr<const QTextDocument> result = copied_.lock())
            clipboard->setMimeData(TRichTextBox::ClipboardData(*result), QClipboard::Clipboard);
    reTarget->setDocument(nullptr); // not the result, which goes now
}

void TPelbar::CreateControls() {
    setFont(PelbarFonts::Ui(QApplication::font()));
    const QFont boxFont = PelbarFonts::TextBox();

    lblSource = new QLabel(SourceLabel, this);
    lblUsage = new QLabel(this);
    lblUsage->setText(QStringLiteral("<a href=\"usage\" style=\"color:#0000ff;"
                                     "text-decoration:none\">%1</a>")
                          .arg(UsageLabel));
    QFont small = font();
    small.setPointSizeF(font().pointSizeF() * 0.85);
    lblUsage->setFont(small);
    lblUsage->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    lblUsage->setFocusPolicy(Qt::TabFocus);      // reached by Tab, not focused by a click
    lblUsage->setCursor(Qt::PointingHandCursor); // the hand while the mouse is over the label
    lblUsage->setToolTip(UsageLabel);
    connect(lblUsage, &QLabel::linkActivated, this, &TPelbar::lblUsageClick);

    reSource = new TRichTextBox(this);
    reSource->setFont(boxFont);
    reSource->setTabChangesFocus(false); // Tab is text here
    lblSource->setBuddy(reSource);

    lblTarget = new QLabel(TargetLabel, this);
    reTarget = new TRichTextBox(this);
    reTarget->setFont(boxFont);
    reTarget->setReadOnly(true);
    reTarget->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    reTarget->setTabChangesFocus(true);
    lblTarget->setBuddy(reTarget);

    btnPaste = new QPushButton(Paste, this);
    btnClear = new QPushButton(Clear, this);
    btnFont = new QPushButton(Font, this);
    btnFormat = new QPushButton(Format, this);
    chkAuto = new QCheckBox(Auto, this);
    chkAuto->setChecked(true); // on at every start; nothing stores it
    btnCopy = new QPushButton(Copy, this);

    connect(btnPaste, &QPushButton::clicked, this, &TPelbar::btnPasteClick);
    connect(btnClear, &QPushButton::clicked, this, &TPelbar::btnClearClick);
    connect(btnFont, &QPushButton::clicked, this, &TPelbar::btnFontClick);
    connect(btnFormat, &QPushButton::clicked, this, &TPelbar::btnFormatClick);
    connect(btnCopy, &QPushButton::clicked, this, &TPelbar::btnCopyClick);
    connect(chkAuto, &QCheckBox::toggled, this, &TPelbar::chkAutoClick);

    setTabOrder(reSource, btnPaste);
    setTabOrder(btnPaste, btnClear);
    setTabOrder(btnClear, btnFont);
    setTabOrder(btnFont, btnFormat);
    setTabOrder(btnFormat, reTarget);
    setTabOrder(reTarget, chkAuto);
    setTabOrder(chkAuto, btnCopy);
    setTabOrder(btnCopy, lblUsage);
}

void TPelbar::CreateTray() {
    popTray = new QMenu(this);
    showWindowAction = popTray->addAction(HideWindow, this, &TPelbar::ShowWindowClick);
    autoProcessAction = popTray->addAction(Auto, this, &TPelbar::AutoProcessClick);
    autoProcessAction->setCheckable(true);
    AddAutostartAction(*popTray);
    popTray->addSeparator();
    exitAction = popTray->addAction(Exit, this, &TPelbar::ExitClick);
    popTray->setDefaultAction(showWindowAction);
    connect(popTray, &QMenu::aboutToShow, this, &TPelbar::popTrayPopup);

    trayIcon = new QSystemTrayIcon(this);
    trayIcon->setContextMenu(popTray);
    connect(trayIcon, &QSystemTrayIcon::activated, this,
            [this](QSystemTrayIcon::ActivationReason reason) {
                if (reason == QSystemTrayIcon::Trigger) TrayIconClick();
            });
}

// The two boxes share the width equally, 8 pixels apart and from the window's edges; labels sit
// above them and the buttons below.
void TPelbar::FormResize() {
    const int w = width();
    const int h = height();
    const int boxWidth = (w - 3 * Margin) / 2;
    const int sourceLeft = Margin;
    const int targetLeft = sourceLeft + boxWidth + Margin;

    const int labelHeight = lblSource->sizeHint().height();
    lblSource->setGeometry(sourceLeft, Margin, lblSource->sizeHint().width(), labelHeight);
    const QSize usage = lblUsage->sizeHint();
    lblUsage->setGeometry(sourceLeft + boxWidth - usage.width(),
                          Margin + labelHeight - usage.height(), usage.width(), usage.height());
    lblTarget->setGeometry(targetLeft, Margin, lblTarget->sizeHint().width(), labelHeight);

    int buttonHeight = 0;
    for (QWidget* b : {static_cast<QWidget*>(btnPaste), static_cast<QWidget*>(btnCopy),
                       static_cast<QWidget*>(chkAuto)})
        buttonHeight = std::max(buttonHeight, b->sizeHint().height());
    const int buttonTop = h - Margin - buttonHeight;
    const int boxTop = Margin + labelHeight + 4;
    const int boxHeight = std::max(0, buttonTop - Margin - boxTop);
    reSource->setGeometry(sourceLeft, boxTop, boxWidth, boxHeight);
    reTarget->setGeometry(targetLeft, boxTop, boxWidth, boxHeight);

    int x = sourceLeft;
    for (QPushButton* b : {btnPaste, btnClear, btnFont}) {
        b->setGeometry(x, buttonTop, b->sizeHint().width(), buttonHeight);
        x += b->sizeHint().width() + ButtonGap;
    }
    const int formatWidth = btnFormat->sizeHint().width();
    btnFormat->setGeometry(std::max(x, sourceLeft + boxWidth - formatWidth), buttonTop, formatWidth,
                           buttonHeight);
    chkAuto->setGeometry(targetLeft, buttonTop, chkAuto->sizeHint().width(), buttonHeight);
    const int copyWidth = btnCopy->sizeHint().width();
    btnCopy->setGeometry(targetLeft + boxWidth - copyWidth, buttonTop, copyWidth, buttonHeight);
}

void TPelbar::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    FormResize();
}

void TPelbar::btnPasteClick() {
    PasteIntoSource(QGuiApplication::clipboard()->mimeData(QClipboard::Clipboard));
}

// An empty or unreadable clipboard pastes nothing and leaves the caret where it was.
void TPelbar::PasteIntoSource(const QMimeData* data) {
    if (reSource->InsertClipboardData(data)) reSource->PutCaretAtEnd();
}

void TPelbar::btnClearClick() {
    reSource->clear();
    ReturnFreedMemorySoon(); // the text's memory, which the C library would keep
    // The box would keep the format at the caret, the last paste's font, for the next typing.
    reSource->setCurrentCharFormat(typingFormat_);
}

void TPelbar::btnFontClick() {
    // The dialog lists installed faces only: offer the face actually shown ("Liberation Mono"
    // for "Courier New" on Linux), in points.
    const QFontInfo shown(reSource->font());
    QFont current(shown.family());
    current.setPointSizeF(shown.pointSizeF());
    current.setWeight(static_cast<QFont::Weight>(shown.weight()));
    current.setItalic(shown.italic());
    current.setStyleName(shown.styleName()); // the dialog selects its style list by name
    bool ok = false;
    const QFont chosen = QFontDialog::getFont(&ok, current, this);
    if (ok) ApplySourceFont(chosen);
}

void TPelbar::ApplySourceFont(const QFont& chosen) {
    QStringList families{chosen.family()};
    const QStringList fallbacks = PelbarFonts::TextBox().families();
    for (const QString& fallback : fallbacks)
        if (!families.contains(fallback)) families << fallback;
    QFont font = chosen;
    font.setFamilies(families);
    const auto useFont = [&font](QTextCharFormat& format) {
        format.clearProperty(QTextFormat::FontPixelSize);
        format.clearProperty(QTextFormat::FontPointSize);
        format.setFont(font, QTextCharFormat::FontPropertiesAll);
    };

    // Format by format, so that each character keeps its colour and alignment and loses any
    // pixel size that would outrank the chosen point size.
    struct TPiece {
        int Start;
        int Length;
        QTextCharFormat Format;
    };
    std::vector<TPiece> pieces;
    QTextDocument* doc = reSource->document();
    for (QTextBlock block = doc->begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it)
            pieces.push_back(
                {it.fragment().position(), it.fragment().length(), it.fragment().charFormat()});
    QTextCursor cursor(doc);
    cursor.beginEditBlock();
    for (TPiece& piece : pieces) {
        useFont(piece.Format);
        cursor.setPosition(piece.Start);
        cursor.setPosition(piece.Start + piece.Length, QTextCursor::KeepAnchor);
        cursor.setCharFormat(piece.Format);
    }
    cursor.endEditBlock();
    reSource->setFont(font); // the font of text typed from now on
    typingFormat_ = QTextCharFormat();
    useFont(typingFormat_); // also after "清除（左）"
    QTextCharFormat typing = reSource->currentCharFormat();
    useFont(typing);
    reSource->setCurrentCharFormat(typing);
}

void TPelbar::SetBusyLook(bool busy) {
    for (QWidget* control : std::initializer_list<QWidget*>{
             btnPaste, btnCopy, chkAuto, btnFont, btnClear, btnFormat, reSource, reTarget})
        control->setEnabled(!busy);
    autoProcessAction->setEnabled(!busy);
    exitAction->setEnabled(!busy);
    if (busy) {
        trayIcon->setIcon(busyIcon);
        setWindowIcon(busyIcon);
        trayIcon->setToolTip(HintBusy);
    }
}

void TPelbar::btnFormatClick() {
    if (Busy) return; // a click queued before the button was disabled
    Busy = true;
    const QPointer<QWidget> focused = QApplication::focusWidget();
    SetBusyLook(true);

    // A new document, so that a result still offered on the clipboard stays as it was. The box
    // gets it while it is empty: a box given a whole text makes a layout record for each of its
    // paragraphs, about 300 bytes each. It is filled in one edit, which the box learns of at the
    // end, so that only the paragraphs it shows are ever laid out.
    std::shared_ptr<QTextDocument> result(TRichTextBox::NewDocument());
    reTarget->setDocument(result.get());
    result_ = result; // the previous result goes now, unless the clipboard still offers it
    QTextCursor edit(result.get());
    edit.beginEditBlock();
    CopyDocumentInto(*reSource->document(), *result);
    // The box laid out the first paragraph while it was empty; shown during the pass, it is laid
    // out again with the text that is there now.
    result->firstBlock().layout()->clearLayout();
    // Line breaks count twice, so a text with more positions than the limit is long at once.
    if (result->characterCount() - 1 > LongTextLimit || CountedLength(*result) > LongTextLimit)
        ShowBalloon(LongText, BalloonMsecs);
    TKeepAlivePacer pacer([] { QCoreApplication::processEvents(); }, KeepAliveEvery);
    FormatFormulas(*result, pacer);
    edit.endEditBlock();
    reTarget->PutCaretAtEnd();

    SetBusyLook(false);
    if (focused && focused->isEnabled() && isActiveWindow()) focused->setFocus();
    Busy = false;
    chkAutoClick();
    ShowBalloon(Done, BalloonMsecs);
    // The pass's pieces and the previous result are freed; a long text's stay resident otherwise.
    ReturnFreedMemorySoon();
}

// The whole result, up to but not including the final paragraph mark. (Nothing is selected for
// it: selecting would scroll, and scrolling lays out the whole text at once.)
void TPelbar::btnCopyClick() {
    const QTextDocument& shown = *reTarget->document();
    QMimeData* mime = result_.get() == &shown ? TRichTextBox::ClipboardData(result_)
                                              : TRichTextBox::ClipboardData(shown);
    lastCopiedTextKey_ = qHash(ReadPlainText(shown));
    copiedOnce_ = true;
    if (result_.get() == &shown)
        copied_ = result_;
    else
        copied_.reset();
    offered_ = mime;
    CopyingToClipboard = true;
    QGuiApplication::clipboard()->setMimeData(mime, QClipboard::Clipboard);
    CopyingToClipboard = false;
}

void TPelbar::ShowBalloon(const QString& text, int msecs) {
    balloons_->Show(BalloonTitle, text, msecs);
}

void TPelbar::lblUsageClick() {
    ShowBalloon(Usage, UsageBalloonMsecs);
}

void TPelbar::chkAutoClick() {
    const bool allowed = chkAuto->isChecked();
    trayIcon->setIcon(allowed ? allowedIcon : forbiddenIcon);
    setWindowIcon(allowed ? allowedIcon : forbiddenIcon);
    trayIcon->setToolTip(allowed ? HintAllowed : HintForbidden);
}

void TPelbar::AutoProcessClick() {
    chkAuto->toggle();
} // chkAutoClick follows the toggle

void TPelbar::popTrayPopup() {
    showWindowAction->setText(IsShown() ? HideWindow : ShowWindow);
    autoProcessAction->setChecked(chkAuto->isChecked());
}

bool TPelbar::IsShown() const {
    return isVisible() && !isMinimized();
}

void TPelbar::HideToTray() {
    SavedWindowState = windowState() & ~Qt::WindowMinimized;
    if (tray_->Available())
        hide();
    else
        showMinimized(); // no tray to come back from: keep the task bar button
}

void TPelbar::ShowFromTray() {
    if (!IsShown()) {
        if (SavedWindowState & Qt::WindowFullScreen)
            showFullScreen();
        else if (SavedWindowState & Qt::WindowMaximized)
            showMaximized();
        else
            showNormal();
    }
    TWindowRaiser::BringToFront(this);
}

void TPelbar::ShowWindowClick() {
    if (IsShown())
        HideToTray();
    else
        ShowFromTray();
}

void TPelbar::TrayIconClick() {
    ShowWindowClick();
}

void TPelbar::ExitClick() {
    QCoreApplication::quit();
}

void TPelbar::ResetForm() {
    ShowFromTray();
}

void TPelbar::closeEvent(QCloseEvent* event) {
    event->ignore(); // only "退出(&X)" ends the program
    HideToTray();
}

void TPelbar::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange) return;
    const Qt::WindowStates old = static_cast<QWindowStateChangeEvent*>(event)->oldState();
    if (isMinimized() && !(old & Qt::WindowMinimized)) {
        SavedWindowState = old & ~Qt::WindowMinimized;
        // Minimising sends the window to the tray; hidden after the state change completes.
        if (tray_->Available())
            QTimer::singleShot(0, this, [this] {
                if (isMinimized()) hide();
            });
    } else if ((windowState() & Qt::WindowMaximized) && !(old & Qt::WindowMaximized)) {
        SavedWindowState = old & ~Qt::WindowMinimized;
    }
}

void TPelbar::ClipboardChanged() {
    if (CopyingToClipboard) return; // our own copy, reported while it is made
    if (handlingClipboard_) changedDuringPass_ = true;
    clipboardSettle_.start(); // a burst of changes is read once, when it settles
}

bool TPelbar::IsOwnCopy(const QMimeData* mime) const {
    if (CopyingToClipboard || watch_->OwnsClipboard()) return true;
    // Our result served back by another program (a clipboard manager keeping the content): our
    // text with our HTML. The same text copied again from its source has other HTML and is
    // formatted again; our HTML is written for the comparison only when the text matches.
    if (!mime || !copiedOnce_ || !mime->hasHtml() || qHash(mime->text()) != lastCopiedTextKey_)
        return false;
    const std::shared_ptr<const QTextDocument> copied = copied_.lock();
    if (!copied) return true; // the copied result is gone: its text is all that can be told
    return mime->html() == TRichTextBox::ClipboardHtml(*copied);
}

void TPelbar::ProcessClipboardChange() {
    TClipboardSituation situation;
    situation.Automatic = chkAuto->isChecked();
    situation.AppActive = activity_->IsActive();
    situation.Busy = Busy || handlingClipboard_;
    std::unique_ptr<QMimeData> offered;
    if (situation.Automatic && !situation.AppActive) {
        // Read once: what is judged is what gets formatted, even when the copying program quits
        // or another one copies meanwhile.
        offered = CopyPastableData(QGuiApplication::clipboard()->mimeData(QClipboard::Clipboard));
        situation.OwnCopy = IsOwnCopy(offered.get());
        situation.TextOffered = HoldsText(offered.get());
    }
    switch (DecideClipboardAction(situation)) {
    case TClipboardAction::Ignore:
        return;
    case TClipboardAction::RefuseBusy:
        ShowBalloon(StillBusy, BalloonMsecs);
        return;
    case TClipboardAction::Process:
        break;
    }
    handlingClipboard_ = true;
    changedDuringPass_ = false;
    const size_t processedKey = ContentKey(*offered);
    btnClearClick();
    // Undoing this paste would only give back the empty box; its undo record would hold an
    // entry for every paragraph of a long text.
    reSource->setUndoRedoEnabled(false);
    PasteIntoSource(offered.get());
    reSource->setUndoRedoEnabled(true);
    offered.reset(); // the source box holds the text now
    btnFormatClick();
    // A newer copy made during the pass stays on the clipboard; the result stays in the window,
    // for "复制到剪贴板".
    if (!NewerCopyOnClipboard(processedKey)) btnCopyClick();
    handlingClipboard_ = false;
}

// True when another program has put something other than the processed text on the clipboard
// since the round began. An empty clipboard (the copying program quit) or the same text offered
// again (a clipboard manager taking it over) is no newer copy: nothing is lost by the result.
bool TPelbar::NewerCopyOnClipboard(size_t processedKey) {
    // Changes that arrived during the pass's last steps are reported now.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    if (!changedDuringPass_) return false;
    const QMimeData* now = QGuiApplication::clipboard()->mimeData(QClipboard::Clipboard);
    if (!now || now->formats().isEmpty()) return false;
    const std::unique_ptr<QMimeData> copy = CopyPastableData(now);
    return !copy || ContentKey(*copy) != processedKey;
}
