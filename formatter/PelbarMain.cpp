#include "PelbarMain.h"

#include "AppActivity.h"
#include "Balloons.h"
#include "ClipboardGate.h"
#include "ClipboardWatch.h"
#include "FormulaPass.h"
#include "FormulaScan.h"
#include "PelbarFonts.h"
#include "PelbarIcons.h"
#include "PelbarTexts.h"
#include "RichTextBox.h"
#include "RichTextMime.h"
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
#include <QWindowStateChangeEvent>
#include <chrono>

using namespace PelbarTexts;

namespace {

constexpr int kMargin = 8;    // around the window's content and between the boxes
constexpr int kButtonGap = 6; // between buttons of one row
constexpr auto kKeepAliveEvery = std::chrono::milliseconds(8);

// The given shim, or a real one made (and owned) here.
template <typename T, typename Make> T* Owned(T* given, std::unique_ptr<T>& owner, Make make) {
    if (given) return given;
    owner.reset(make());
    return owner.get();
}

// The text length as the user's editor counts it: every line break as CR LF.
int CountedLength(const QString& text) {
    int length = static_cast<int>(text.size());
    for (QChar c : text)
        if (FormulaChars::isLineBreak(c)) ++length;
    return length;
}

} // namespace

TPelbar::TPelbar(const PelbarShims& shims, QWidget* parent)
    : QWidget(parent), Image1(PelbarIcons::allowed()), Image2(PelbarIcons::forbidden()),
      Image3(PelbarIcons::busy()) {
    setWindowTitle(kCaption);
    setObjectName(QStringLiteral("TPelbar"));
    CreateControls();

    tray_ = Owned<TrayProbe>(shims.trayProbe, ownedTray_, [] { return new SystemTrayProbe; });
    CreateTray();
    balloons_ = Owned<Balloons>(shims.balloons, ownedBalloons_,
                                [this] { return new TrayBalloons(TrayIcon1, this); });
    watch_ = Owned<ClipboardWatch>(shims.clipboardWatch, ownedWatch_,
                                   [] { return new SystemClipboardWatch; });
    activity_ =
        Owned<AppActivity>(shims.appActivity, ownedActivity_, [] { return new SystemAppActivity; });

    clipboardSettle_.setSingleShot(true);
    clipboardSettle_.setInterval(kClipboardSettleMsecs);
    connect(&clipboardSettle_, &QTimer::timeout, this, &TPelbar::ProcessClipboardChange);
    connect(watch_, &ClipboardWatch::changed, this, &TPelbar::ClipboardChanged);
    connect(tray_, &TrayProbe::appeared, this, [this] {
        // Let the icon dock in the tray that came late.
        TrayIcon1->hide();
        TrayIcon1->show();
    });

    chkAutoClick();
    TrayIcon1->show();

    setMinimumSize(724, 216);
    resize(880, 480);
}

TPelbar::~TPelbar() {
    TrayIcon1->hide();
    // A watch given from outside may outlive the window: no more changes reported to it.
    disconnect(watch_, nullptr, this, nullptr);
}

void TPelbar::CreateControls() {
    setFont(PelbarFonts::ui(QApplication::font()));
    const QFont boxFont = PelbarFonts::textBox();

    Label1 = new QLabel(kSourceLabel, this);
    Label3 = new QLabel(this);
    Label3->setText(QStringLiteral("<a href=\"usage\" style=\"color:#0000ff;"
                                   "text-decoration:none\">%1</a>")
                        .arg(kUsageLabel));
    QFont small = font();
    small.setPointSizeF(font().pointSizeF() * 0.85);
    Label3->setFont(small);
    Label3->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    Label3->setFocusPolicy(Qt::TabFocus);      // reached by Tab, not focused by a click
    Label3->setCursor(Qt::PointingHandCursor); // the hand while the mouse is over the label
    Label3->setToolTip(kUsageLabel);
    connect(Label3, &QLabel::linkActivated, this, &TPelbar::Label3Click);

    reSource = new RichTextBox(this);
    reSource->setFont(boxFont);
    reSource->setTabChangesFocus(false); // Tab is text here
    Label1->setBuddy(reSource);

    Label2 = new QLabel(kTargetLabel, this);
    reTarget = new RichTextBox(this);
    reTarget->setFont(boxFont);
    reTarget->setReadOnly(true);
    reTarget->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    reTarget->setTabChangesFocus(true);
    Label2->setBuddy(reTarget);

    btnPaste = new QPushButton(kPaste, this);
    btnClear = new QPushButton(kClear, this);
    btnFont = new QPushButton(kFont, this);
    btnFormat = new QPushButton(kFormat, this);
    chkAuto = new QCheckBox(kAuto, this);
    chkAuto->setChecked(true); // on at every start; nothing stores it
    btnCopy = new QPushButton(kCopy, this);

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
    setTabOrder(btnCopy, Label3);
}

void TPelbar::CreateTray() {
    PopupMenu1 = new QMenu(this);
    N1 = PopupMenu1->addAction(kHideWindow, this, &TPelbar::N1Click);
    N2 = PopupMenu1->addAction(kAuto, this, &TPelbar::N2Click);
    N2->setCheckable(true);
    PopupMenu1->addSeparator();
    X1 = PopupMenu1->addAction(kExit, this, &TPelbar::X1Click);
    PopupMenu1->setDefaultAction(N1);
    connect(PopupMenu1, &QMenu::aboutToShow, this, &TPelbar::PopupMenu1Popup);

    TrayIcon1 = new QSystemTrayIcon(this);
    TrayIcon1->setContextMenu(PopupMenu1);
    connect(TrayIcon1, &QSystemTrayIcon::activated, this,
            [this](QSystemTrayIcon::ActivationReason reason) {
                if (reason == QSystemTrayIcon::Trigger) TrayIcon1Click();
            });
}

// The two boxes share the width equally, 8 pixels apart and from the window's edges; labels sit
// above them and the buttons below.
void TPelbar::FormResize() {
    const int w = width();
    const int h = height();
    const int boxWidth = (w - 3 * kMargin) / 2;
    const int sourceLeft = kMargin;
    const int targetLeft = sourceLeft + boxWidth + kMargin;

    const int labelHeight = Label1->sizeHint().height();
    Label1->setGeometry(sourceLeft, kMargin, Label1->sizeHint().width(), labelHeight);
    const QSize usage = Label3->sizeHint();
    Label3->setGeometry(sourceLeft + boxWidth - usage.width(),
                        kMargin + labelHeight - usage.height(), usage.width(), usage.height());
    Label2->setGeometry(targetLeft, kMargin, Label2->sizeHint().width(), labelHeight);

    int buttonHeight = 0;
    for (QWidget* b : {static_cast<QWidget*>(btnPaste), static_cast<QWidget*>(btnCopy),
                       static_cast<QWidget*>(chkAuto)})
        buttonHeight = std::max(buttonHeight, b->sizeHint().height());
    const int buttonTop = h - kMargin - buttonHeight;
    const int boxTop = kMargin + labelHeight + 4;
    const int boxHeight = std::max(0, buttonTop - kMargin - boxTop);
    reSource->setGeometry(sourceLeft, boxTop, boxWidth, boxHeight);
    reTarget->setGeometry(targetLeft, boxTop, boxWidth, boxHeight);

    int x = sourceLeft;
    for (QPushButton* b : {btnPaste, btnClear, btnFont}) {
        b->setGeometry(x, buttonTop, b->sizeHint().width(), buttonHeight);
        x += b->sizeHint().width() + kButtonGap;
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
    reSource->insertClipboardData(QGuiApplication::clipboard()->mimeData(QClipboard::Clipboard));
    reSource->putCaretAtEnd();
}

void TPelbar::btnClearClick() {
    reSource->clear();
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
    const QStringList fallbacks = PelbarFonts::textBox().families();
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
    struct Piece {
        int start;
        int length;
        QTextCharFormat format;
    };
    std::vector<Piece> pieces;
    QTextDocument* doc = reSource->document();
    for (QTextBlock block = doc->begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it)
            pieces.push_back(
                {it.fragment().position(), it.fragment().length(), it.fragment().charFormat()});
    QTextCursor cursor(doc);
    cursor.beginEditBlock();
    for (Piece& piece : pieces) {
        useFont(piece.format);
        cursor.setPosition(piece.start);
        cursor.setPosition(piece.start + piece.length, QTextCursor::KeepAnchor);
        cursor.setCharFormat(piece.format);
    }
    cursor.endEditBlock();
    reSource->setFont(font); // the font of text typed from now on
    QTextCharFormat typing = reSource->currentCharFormat();
    useFont(typing);
    reSource->setCurrentCharFormat(typing);
}

void TPelbar::SetBusyLook(bool busy) {
    for (QWidget* control : std::initializer_list<QWidget*>{
             btnPaste, btnCopy, chkAuto, btnFont, btnClear, btnFormat, reSource, reTarget})
        control->setEnabled(!busy);
    N2->setEnabled(!busy);
    X1->setEnabled(!busy);
    if (busy) {
        TrayIcon1->setIcon(Image3);
        setWindowIcon(Image3);
        TrayIcon1->setToolTip(kHintBusy);
    }
}

void TPelbar::btnFormatClick() {
    if (Busy) return; // a click queued before the button was disabled
    Busy = true;
    const QPointer<QWidget> focused = QApplication::focusWidget();
    SetBusyLook(true);

    // The result is built aside and shown when complete: the box never shows a half-done text.
    QTextDocument* result = reSource->document()->clone(reTarget);
    result->setUndoRedoEnabled(false);
    const QString rawText = result->toRawText(); // read once: counted here, scanned by the pass
    if (CountedLength(rawText) > kLongTextLimit) ShowBalloon(kLongText, kBalloonMsecs);
    KeepAlivePacer pacer([] { QCoreApplication::processEvents(); }, kKeepAliveEvery);
    FormatFormulas(*result, rawText, pacer);

    // The box deletes the document it made itself; the ones made here are deleted here.
    QTextDocument* previous = reTarget->document();
    const bool madeHere = previous->parent() == reTarget;
    reTarget->setDocument(result);
    if (madeHere) previous->deleteLater();
    reTarget->putCaretAtEnd();

    SetBusyLook(false);
    if (focused && focused->isEnabled() && isActiveWindow()) focused->setFocus();
    Busy = false;
    chkAutoClick();
    ShowBalloon(kDone, kBalloonMsecs);
}

// The whole result, up to but not including the final paragraph mark. (Nothing is selected for
// it: selecting would scroll, and scrolling lays out the whole text at once.)
void TPelbar::btnCopyClick() {
    QMimeData* mime = BuildRichTextMime(*reTarget->document());
    CopyingToClipboard = true;
    lastCopiedHtml_ = mime->html();
    QGuiApplication::clipboard()->setMimeData(mime, QClipboard::Clipboard);
    CopyingToClipboard = false;
}

void TPelbar::ShowBalloon(const QString& text, int msecs) {
    balloons_->show(kBalloonTitle, text, msecs);
}

void TPelbar::Label3Click() {
    ShowBalloon(kUsage, kUsageBalloonMsecs);
}

void TPelbar::chkAutoClick() {
    const bool allowed = chkAuto->isChecked();
    TrayIcon1->setIcon(allowed ? Image1 : Image2);
    setWindowIcon(allowed ? Image1 : Image2);
    TrayIcon1->setToolTip(allowed ? kHintAllowed : kHintForbidden);
}

void TPelbar::N2Click() {
    chkAuto->toggle();
} // chkAutoClick follows the toggle

void TPelbar::PopupMenu1Popup() {
    N1->setText(IsShown() ? kHideWindow : kShowWindow);
    N2->setChecked(chkAuto->isChecked());
}

bool TPelbar::IsShown() const {
    return isVisible() && !isMinimized();
}

void TPelbar::HideToTray() {
    SavedWindowState = windowState() & ~Qt::WindowMinimized;
    if (tray_->available())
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
    WindowRaiser::bringToFront(this);
}

void TPelbar::N1Click() {
    if (IsShown())
        HideToTray();
    else
        ShowFromTray();
}

void TPelbar::TrayIcon1Click() {
    N1Click();
}

void TPelbar::X1Click() {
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
        if (tray_->available())
            QTimer::singleShot(0, this, [this] {
                if (isMinimized()) hide();
            });
    } else if ((windowState() & Qt::WindowMaximized) && !(old & Qt::WindowMaximized)) {
        SavedWindowState = old & ~Qt::WindowMinimized;
    }
}

void TPelbar::ClipboardChanged() {
    if (CopyingToClipboard) return; // our own copy, reported while it is made
    clipboardSettle_.start();       // a burst of changes is read once, when it settles
}

bool TPelbar::IsOwnCopy(const QMimeData* mime) const {
    if (CopyingToClipboard || watch_->ownsClipboard()) return true;
    // Our result served back by another program (a clipboard manager keeping the content).
    return mime && !lastCopiedHtml_.isEmpty() && mime->hasHtml() && mime->html() == lastCopiedHtml_;
}

void TPelbar::ProcessClipboardChange() {
    ClipboardSituation situation;
    situation.automatic = chkAuto->isChecked();
    situation.appActive = activity_->isActive();
    situation.busy = Busy || handlingClipboard_;
    if (situation.automatic && !situation.appActive) {
        const QMimeData* mime = QGuiApplication::clipboard()->mimeData(QClipboard::Clipboard);
        situation.ownCopy = IsOwnCopy(mime);
        situation.textOffered = mime && ((mime->hasText() && !mime->text().isEmpty()) ||
                                         (mime->hasHtml() && !mime->html().isEmpty()));
    }
    switch (DecideClipboardAction(situation)) {
    case ClipboardAction::Ignore:
        return;
    case ClipboardAction::RefuseBusy:
        ShowBalloon(kStillBusy, kBalloonMsecs);
        return;
    case ClipboardAction::Process:
        break;
    }
    handlingClipboard_ = true;
    btnClearClick();
    btnPasteClick();
    btnFormatClick();
    btnCopyClick();
    handlingClipboard_ = false;
}
