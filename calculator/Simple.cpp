// The compact bar: its controls, its input box, its keys, dragging, and the auto-hide at the top.
#include "Simple.h"

#include "FormulaBox.h"
#include "FormulaFonts.h"
#include "FormulaInput.h"
#include "FormulaRichText.h"
#include "Settings.h"
#include "Shell.h"
#include "chemlib.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QShortcut>
#include <QStyle>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>

const char* const TSimpleForm::Caption = "简易模式";

namespace {

constexpr int FormulaPixels = 16;
constexpr int BarFontPixels = 11;

QFont BarFont() {
    QFont font;
    font.setFamilies({QStringLiteral("Tahoma"), QStringLiteral("DejaVu Sans"),
                      QStringLiteral("Noto Sans CJK SC")});
    font.setPixelSize(BarFontPixels);
    return font;
}

// A typed character that is a control character other than CR: never part of a formula. Editing
// keys that carry one (Backspace, Tab moving the focus, Ctrl shortcuts) keep working.
bool IsTypedControlCharacter(const QKeyEvent& key) {
    if (key.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
    switch (key.key()) {
    case Qt::Key_Backspace:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
        return false;
    default:
        break;
    }
    const QString text = key.text();
    if (text.size() != 1) return false;
    const char16_t c = text[0].unicode();
    return c >= 1 && c <= 31 && c != 13;
}

// Where a saved position still puts the bar on a screen (a slid-up bar counts by its strip).
bool IsOnSomeScreen(const QPoint& topLeft) {
    const QRect strip(topLeft.x(), std::max(topLeft.y(), 0), TSimpleForm::BarWidth,
                      TSimpleAutoHide::VisibleStrip);
    for (const QScreen* screen : QGuiApplication::screens())
        if (screen->geometry().intersects(strip)) return true;
    return false;
}

} // namespace

TSimpleForm::TSimpleForm(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    setObjectName("SimpleForm");
    setWindowTitle(Caption);
    setFont(BarFont());
    setFixedSize(BarWidth, BarHeight);
    CreateControls();

    autoHideTimer = new QTimer(this);
    autoHideTimer->setInterval(PollMsecs);
    connect(autoHideTimer, &QTimer::timeout, this, &TSimpleForm::AutoHideTick);
    slideUpTimer = new QTimer(this);
    slideUpTimer->setInterval(SlideUpMsecs);
    connect(slideUpTimer, &QTimer::timeout, this, &TSimpleForm::SlideUp);

    auto* f9 = new QShortcut(QKeySequence(Qt::Key_F9), this);
    connect(f9, &QShortcut::activated, this, &TSimpleForm::CloseBar);

    const QPoint saved(Settings.SimpleLeft, Settings.SimpleTop);
    const TSettings defaults;
    move(IsOnSomeScreen(saved) ? saved : QPoint(defaults.SimpleLeft, defaults.SimpleTop));
    ApplyTranslucency();
}

TSimpleForm::~TSimpleForm() {
    CompactModeActive = false;
}

void TSimpleForm::CreateControls() {
    lblInput = new QLabel("分子式", this);
    lblInput->setGeometry(8, 12, 42, 14);
    reInput = MakeFormulaBox(this, false, FormulaPixels);
    reInput->setObjectName("reInput");
    reInput->setFixedHeight(25); // the bar is 35 px high
    reInput->setGeometry(51, 2, 185, 25);
    reInput->document()->setUndoRedoEnabled(false); // every keystroke re-renders the text
    lblCResult = new QLabel("当前结果", this);
    lblCResult->setGeometry(242, 12, 55, 14);
    edCResult = new QLineEdit(this);
    edCResult->setObjectName("edCResult");
    edCResult->setGeometry(298, 4, 127, 26);
    edCResult->setReadOnly(true);
    edCResult->setFont(FormulaFont(FormulaPixels));
    btnReturn = new QToolButton(this);
    btnReturn->setObjectName("btnReturn");
    btnReturn->setGeometry(427, 4, 28, 25);
    btnReturn->setIcon(style()->standardIcon(QStyle::SP_TitleBarMaxButton));
    btnReturn->setToolTip("返回完整模式");
    btnReturn->setAccessibleName("返回完整模式");
    connect(btnReturn, &QToolButton::clicked, this, &TSimpleForm::CloseBar);

    template_ = MakeRenderTemplate(reInput->font());
    reInput->installEventFilter(this);
    connect(reInput, &QTextEdit::textChanged, this, &TSimpleForm::reInputChange);
    setTabOrder(reInput, edCResult);
    setTabOrder(edCResult, btnReturn);
}

QString TSimpleForm::InputText() const {
    return reInput->toPlainText();
}

void TSimpleForm::SetInputText(const QString& text) {
    reInput->setPlainText(text);
}

void TSimpleForm::SelectAllInput() {
    QTextCursor cursor = reInput->textCursor();
    cursor.select(QTextCursor::Document);
    reInput->setTextCursor(cursor);
}

void TSimpleForm::reInputChange() {
    RenderFormulaInput(*reInput, template_);
    const QString text = InputText();
    const std::string raw = text.toStdString();
    const std::string expanded = chem::ExpandShortNames(raw);
    const bool typedAngles = chem::HasAngleBrackets(raw);
    const int code = chem::CheckFormula(expanded);
    // Unlike the main window, a weight of zero (the empty box among them) shows nothing.
    const double weight =
        code == 0 && !typedAngles && Settings.OpCalc ? chem::CalcFormulaWeight(expanded) : 0;
    if (weight > 0)
        edCResult->setText(
            QString::fromStdString(chem::FormatAmount(weight, AmountStyle(Settings))));
    else
        edCResult->clear();
    candidates.TextChanged(text, expanded, typedAngles, code);
}

void TSimpleForm::TakeCandidate(const QString& text) {
    SetInputText(text);
    SelectAllInput();
}

bool TSimpleForm::InputKeyPress(QKeyEvent* key) {
    const bool plain =
        !(key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier));
    switch (key->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Never a line break: Enter takes the most likely reading, once.
        if (const auto taken = candidates.Enter()) TakeCandidate(*taken);
        return true;
    case Qt::Key_Escape:
        reInput->clear();
        return true;
    case Qt::Key_Down:
    case Qt::Key_Up:
        if (!plain || candidates.Items().isEmpty()) return false;
        if (const auto taken = candidates.Walk(key->key() == Qt::Key_Down ? 1 : -1))
            TakeCandidate(*taken);
        return true;
    default:
        return IsTypedControlCharacter(*key);
    }
}

bool TSimpleForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == reInput && event->type() == QEvent::KeyPress)
        return InputKeyPress(static_cast<QKeyEvent*>(event));
    return QWidget::eventFilter(watched, event);
}

void TSimpleForm::paintEvent(QPaintEvent* event) {
    QWidget::paintEvent(event);
    // A window without a frame: one line round it keeps it apart from what lies behind.
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::Mid));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

// Compact mode: on when the bar shows, off when it closes.

void TSimpleForm::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    CompactModeActive = true;
    emit Shown();
    autoHideTimer->start();
    if (testAttribute(Qt::WA_ShowWithoutActivating)) return; // back at the edge, unasked
    raise();
    activateWindow();
    reInput->setFocus();
}

void TSimpleForm::closeEvent(QCloseEvent* event) {
    event->accept();
    CloseBar();
}

void TSimpleForm::CloseBar() {
    const bool wasActive = CompactModeActive;
    CompactModeActive = false;
    autoHideTimer->stop();
    slideUpTimer->stop();
    autoHide_.Reset();
    hide();
    if (wasActive) emit Closed();
}

void TSimpleForm::HideBar() {
    autoHideTimer->stop();
    slideUpTimer->stop();
    autoHide_.Reset();
    hide();
}

void TSimpleForm::ShowBar() {
    autoHide_.Reset();
    const QRect screen = ScreenOfBar();
    // Asked for, the bar shows whole, not as the strip of a slid-up bar.
    if (IsDocked()) MoveTop(screen.top());
    show();
}

bool TSimpleForm::IsShownToUser() const {
    return isVisible() || autoHide_.HiddenAtEdge();
}

bool TSimpleForm::IsDocked() const {
    return TSimpleAutoHide::IsDocked(frameGeometry(), ScreenOfBar());
}

void TSimpleForm::PutFormula(const QString& text) {
    if (!isVisible()) {
        autoHide_.Reset();
        show();
    }
    SetInputText(text);
    SelectAllInput();
    const QRect screen = ScreenOfBar();
    if (y() - screen.top() <= 1) MoveTop(screen.top() + TSimpleAutoHide::DockedMargin);
    // The new result stays in view for the full time before the bar slides up again.
    if (slideUpTimer->isActive()) slideUpTimer->start();
}

void TSimpleForm::StoreLayout() const {
    Settings.SimpleLeft = x();
    Settings.SimpleTop = y();
    Settings.isSimpleForm = CompactModeActive;
}

void TSimpleForm::ApplyTranslucency() {
    setWindowOpacity(Settings.OpBlend ? Settings.AlphaBlend / 255.0 : 1.0);
}

// Auto-hide.

QRect TSimpleForm::ScreenOfBar() const {
    // A slid-up bar has only its bottom strip on a screen.
    const QRect bar = frameGeometry();
    const QScreen* on = QGuiApplication::screenAt(QPoint(bar.center().x(), bar.bottom()));
    if (!on) on = screen();
    return on ? on->geometry() : QRect(0, 0, BarWidth, BarHeight);
}

void TSimpleForm::MoveTop(int top) {
    if (y() != top) move(x(), top);
}

void TSimpleForm::AutoHideTick() {
    if (!isVisible() && !autoHide_.HiddenAtEdge()) return;
    const QRect bar = frameGeometry();
    const QRect screen = ScreenOfBar();
    if (autoHide_.Idle(bar, screen)) return; // not docked: no need to ask where the pointer is
    TAutoHideView view;
    view.bar = bar;
    view.screen = screen;
    view.pointer = QCursor::pos();
    view.pointerOnBar = isVisible() && bar.contains(view.pointer);
    view.typing = isActiveWindow() && reInput->hasFocus();
    switch (autoHide_.Tick(view)) {
    case TAutoHideStep::None:
        break;
    case TAutoHideStep::ShowFully:
        slideUpTimer->stop();
        MoveTop(screen.top());
        break;
    case TAutoHideStep::StartSlideTimer:
        if (!slideUpTimer->isActive()) slideUpTimer->start();
        break;
    case TAutoHideStep::HideAtEdge:
        slideUpTimer->stop();
        hide();
        break;
    case TAutoHideStep::ShowAtEdge:
        MoveTop(screen.top());
        setAttribute(Qt::WA_ShowWithoutActivating, true);
        show();
        setAttribute(Qt::WA_ShowWithoutActivating, false);
        break;
    }
}

void TSimpleForm::SlideUp() {
    int top = 0;
    bool hideInstead = false;
    if (!autoHide_.SlideTop(frameGeometry(), ScreenOfBar(), &top, &hideInstead)) return;
    if (hideInstead) {
        slideUpTimer->stop();
        hide();
    } else {
        MoveTop(top);
    }
}

// Dragging from the background and the labels moves the bar; a double click there returns to
// the main window.

void TSimpleForm::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    dragging_ = false;
    pressGlobal_ = event->globalPosition().toPoint();
    pressOffset_ = pressGlobal_ - frameGeometry().topLeft();
    event->accept();
}

void TSimpleForm::mouseMoveEvent(QMouseEvent* event) {
    if (!(event->buttons() & Qt::LeftButton)) {
        QWidget::mouseMoveEvent(event);
        return;
    }
    const QPoint global = event->globalPosition().toPoint();
    if (!dragging_ && (global - pressGlobal_).manhattanLength() < QApplication::startDragDistance())
        return;
    // Moved by hand, not by the window manager: Qt 6.4 on X11 loses the first click after a
    // system move, and that would be a click into the bar's box.
    dragging_ = true;
    move(global - pressOffset_);
    event->accept();
}

void TSimpleForm::mouseReleaseEvent(QMouseEvent* event) {
    dragging_ = false;
    QWidget::mouseReleaseEvent(event);
}

void TSimpleForm::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        CloseBar();
    else
        QWidget::mouseDoubleClickEvent(event);
}
