/*
 * Keeps long formulas cheap by formatting only a window of characters around the view and moving
 * that window as the box scrolls or resizes. Render and SetFormula set the template and format
 * around the caret, FormatAround records the formatted range and whether the formula is only
 * partly formatted, and FollowView reformats when the view leaves that range. While partly
 * formatted, the box paints itself: PaintShownPart lays out only the characters in view again and
 * draws them over the line's own positions. It also runs its own blinking caret, restarted on
 * cursor moves, focus changes, keys and clicks. formatting_ blocks FollowView while a format or
 * scroll correction is under way, so neither sets off another round.
 */
#include "FormulaBox.h"

#include "FormulaFonts.h"
#include "FormulaRichText.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMimeData>
#include <QPaintEvent>
#include <QPainter>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyleHints>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextFragment>
#include <QTextLayout>

#include <algorithm>
#include <limits>

// Scrolling moves the formatted range over the view, and each cursor move turns the caret on at
// once.
TFormulaBox::TFormulaBox(QWidget* parent) : TPasteSafeTextEdit(parent) {
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, this, &TFormulaBox::FollowView);
    connect(this, &QTextEdit::cursorPositionChanged, this, &TFormulaBox::RestartCaret);
}

// characterCount counts the closing paragraph separator as well, so an empty box gives 0.
int TFormulaBox::Length() const {
    return document()->characterCount() - 1;
}

// Example: a 400-pixel viewport with a 10-pixel full stop gives narrowest 5, shown 81 and 2 × 81 +
// 64 = 226, which the minimum raises to 512. The floor of 2 pixels keeps a tiny font from making
// shown huge.
int TFormulaBox::HalfWindow() const {
    // No character of the box is narrower than half a full stop (small numbers included).
    const qreal narrowest = std::max<qreal>(2, QFontMetricsF(font()).horizontalAdvance(u'.') / 2);
    const int shown = static_cast<int>(viewport()->width() / narrowest) + 1;
    return std::max(MinimumHalfWindow, 2 * shown + 64);
}

// Example with HalfWindow 512: a 5000-character formula centred at 100 formats [0, 612), and
// centred at 4900 formats [4388, 5412), which is stored as [4388, 5000). A formula of 1024
// characters or fewer is formatted from 0 to the largest int, which is stored as [0, Length()).
void TFormulaBox::FormatAround(int centre) {
    const int half = HalfWindow();
    int from = 0, to = std::numeric_limits<int>::max();
    if (Length() > 2 * half) {
        from = std::max(0, centre - half);
        to = centre + half;
    }
    {
        // Formats and joined lines are not a change of the formula; the new layout may move the
        // scroll bar, which must not start another round.
        const QSignalBlocker blocker(this);
        const QScopedValueRollback<bool> busy(formatting_, true);
        FormatFormulaRichTextRange(*document(), template_, from, to);
    }
    formattedFrom_ = from;
    formattedTo_ = std::min(to, Length());
    // partly_ chooses between Qt's painting and PaintShownPart, and whether the caret is drawn by
    // this class.
    partly_ = formattedFrom_ > 0 || formattedTo_ < Length();
    // partly_ may just have changed, so the caret timer is started or stopped to match.
    RestartCaret();
    // Paints, caret moves and clicks measure the line; keep its shaping instead of redoing it.
    if (QTextLayout* layout = document()->firstBlock().layout()) layout->setCacheEnabled(true);
}

void TFormulaBox::Render(const QTextCharFormat& templ) {
    template_ = templ;
    rendered_ = true;
    // Anchor and position are taken before formatting and set back afterwards, clamped to the new
    // length, so the selection survives the reformat.
    const QTextCursor before = textCursor();
    const int anchor = before.anchor(), position = before.position();
    FormatAround(position);
    // Line breaks become "+" one for one, so the old positions still hold.
    const int length = Length();
    QTextCursor cursor(document());
    cursor.setPosition(std::min(anchor, length));
    cursor.setPosition(std::min(position, length), QTextCursor::KeepAnchor);
    setTextCursor(cursor);
    setCurrentCharFormat(templ);
    ensureCursorVisible();
}

void TFormulaBox::SetFormula(const QString& text, const QTextCharFormat& templ) {
    {
        // Blocked so that replacing the text emits neither textChanged nor cursorPositionChanged;
        // Render then restarts the caret itself through FormatAround.
        const QSignalBlocker blocker(this);
        setPlainText(text);
    }
    Render(templ);
}

std::unique_ptr<QTextDocument> TFormulaBox::RenderedDocument() const {
    // The clone is formatted whole, so the box's own partly formatted document is left as it is.
    std::unique_ptr<QTextDocument> copy(document()->clone());
    FormatFormulaRichText(*copy, template_);
    return copy;
}

// A partly formatted box formats exactly the selected range in a clone, so a copied part outside
// the formatted window still carries its formats.
QMimeData* TFormulaBox::createMimeDataFromSelection() const {
    if (!partly_) return TPasteSafeTextEdit::createMimeDataFromSelection();
    const QTextCursor selected = textCursor();
    std::unique_ptr<QTextDocument> copy(document()->clone());
    FormatFormulaRichTextRange(*copy, template_, selected.selectionStart(),
                               selected.selectionEnd());
    QTextCursor cursor(copy.get());
    cursor.setPosition(selected.selectionStart());
    cursor.setPosition(selected.selectionEnd(), QTextCursor::KeepAnchor);
    const QTextDocumentFragment fragment(cursor);
    auto* mime = new QMimeData;
    mime->setText(fragment.toPlainText());
    mime->setHtml(fragment.toHtml());
    return mime;
}

void TFormulaBox::resizeEvent(QResizeEvent* event) {
    TPasteSafeTextEdit::resizeEvent(event);
    // A new width changes HalfWindow and the characters in view, so the range may have to follow.
    FollowView();
}

void TFormulaBox::FollowView() {
    if (!rendered_ || formatting_) return;
    const int length = Length();
    const bool whole = length <= 2 * HalfWindow();
    // A formula that fits in the window but is not yet formatted whole, such as one the box has
    // just grown wide enough to take, is reformatted here.
    if (whole && formattedFrom_ == 0 && formattedTo_ >= length) return;

    QTextLayout* layout = document()->firstBlock().layout();
    if (!layout || layout->lineCount() == 0) return;
    QScrollBar* bar = horizontalScrollBar();
    const qreal origin = layout->position().x();
    // first and last are the cursor positions at the left and right edges of the viewport,
    // measured on the line's single line.
    const int first = layout->lineAt(0).xToCursor(bar->value() - origin);
    const int last = layout->lineAt(0).xToCursor(bar->value() - origin + viewport()->width());
    if (!whole && first >= formattedFrom_ && last <= formattedTo_) return;

    // Formats left of the view change the width of what lies before it: keep the first character
    // in view where it stands on screen.
    const qreal shownAt = layout->lineAt(0).cursorToX(first) + origin - bar->value();
    FormatAround((first + last) / 2);
    // Keeps the setValue below from calling FollowView again through valueChanged.
    const QScopedValueRollback<bool> busy(formatting_, true);
    layout = document()->firstBlock().layout();
    const qreal movedTo = layout->lineAt(0).cursorToX(first) + layout->position().x();
    bar->setValue(qRound(movedTo - shownAt));
}

// A box that is neither editable nor keyboard-selectable shows no caret even with focus.
bool TFormulaBox::ShowsCaret() const {
    return hasFocus() &&
           (textInteractionFlags() & (Qt::TextEditable | Qt::TextSelectableByKeyboard));
}

// The caret is on at once and the timer toggles it at half the flash time, so 1000 ms gives 500 ms
// on and 500 ms off. A flash time below 2 leaves it steady. When the formula is formatted whole,
// the timer stays stopped and Qt draws its own caret.
void TFormulaBox::RestartCaret() {
    caretBlink_.stop();
    caretOn_ = partly_ && ShowsCaret();
    const int flashTime = QGuiApplication::styleHints()->cursorFlashTime();
    if (caretOn_ && flashTime >= 2) caretBlink_.start(flashTime / 2, this);
    UpdateCaret();
}

void TFormulaBox::UpdateCaret() {
    // Only a strip around the caret, widened 2 pixels on each side, is repainted, so a blink
    // redraws a few characters rather than the line.
    if (partly_) viewport()->update(cursorRect().adjusted(-2, 0, 2, 0));
}

void TFormulaBox::timerEvent(QTimerEvent* event) {
    // Timers other than the caret's belong to the base class.
    if (event->timerId() != caretBlink_.timerId()) {
        TPasteSafeTextEdit::timerEvent(event);
        return;
    }
    // As Qt's own caret: hidden while text is selected, unless the style blinks it then.
    caretOn_ = !caretOn_;
    if (textCursor().hasSelection() &&
        !style()->styleHint(QStyle::SH_BlinkCursorWhenTextSelected, nullptr, this))
        caretOn_ = false;
    UpdateCaret();
}

void TFormulaBox::focusInEvent(QFocusEvent* event) {
    TPasteSafeTextEdit::focusInEvent(event);
    RestartCaret();
}

void TFormulaBox::focusOutEvent(QFocusEvent* event) {
    TPasteSafeTextEdit::focusOutEvent(event);
    RestartCaret();
}

void TFormulaBox::keyPressEvent(QKeyEvent* event) {
    // Called after the base class has handled the key, so the caret is solid after any key, even
    // one that leaves the cursor where it was.
    TPasteSafeTextEdit::keyPressEvent(event);
    RestartCaret();
}

void TFormulaBox::mousePressEvent(QMouseEvent* event) {
    TPasteSafeTextEdit::mousePressEvent(event);
    RestartCaret();
}

void TFormulaBox::paintEvent(QPaintEvent* event) {
    // Formatted whole: Qt's painting is used unchanged.
    if (!partly_) {
        TPasteSafeTextEdit::paintEvent(event);
        return;
    }
    PaintShownPart(event->rect());
}

// Qt's own painting draws every character of the line, shown or not. Here the characters in view
// are laid out again on their own, with the document's formats, and drawn where the line has
// them; selection and caret as Qt draws them.
void TFormulaBox::PaintShownPart(const QRect& area) {
    const QTextBlock block = document()->firstBlock();
    const QTextLayout* layout = block.layout();
    if (!layout || layout->lineCount() == 0) return;
    const QTextLine line = layout->lineAt(0);
    const QPointF origin =
        layout->position() - QPointF(horizontalScrollBar()->value(), verticalScrollBar()->value());
    const int length = block.length() - 1;
    // One extra character on each side covers glyphs that reach into the area; for instance, an
    // area over characters 100 to 140 paints 99 to 141, clamped to the line.
    const int from =
        std::max(0, line.xToCursor(area.left() - origin.x(), QTextLine::CursorOnCharacter) - 1);
    const int to = std::min(
        length, line.xToCursor(area.right() + 1 - origin.x(), QTextLine::CursorOnCharacter) + 1);
    // With no characters to paint, only a caret could still need drawing.
    if (from >= to && !ShowsCaret()) return;

    // The part is laid out with the document's font and paint device, so its metrics match the
    // line it is drawn over.
    QTextLayout shown(block.text().mid(from, to - from), document()->defaultFont(),
                      document()->documentLayout()->paintDevice());
    QTextOption option = document()->defaultTextOption();
    option.setWrapMode(QTextOption::NoWrap);
    shown.setTextOption(option);
    QList<QTextLayout::FormatRange> formats;
    for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        const int start = fragment.position() - block.position();
        const int end = start + fragment.length();
        // Each fragment's format is clipped to [from, to) and shifted by from; a fragment over 90
        // to 105 with from at 99 becomes the range starting at 0 with length 6.
        if (end <= from) continue;
        if (start >= to) break;
        const int clippedStart = std::max(start, from);
        formats.append(
            {clippedStart - from, std::min(end, to) - clippedStart, fragment.charFormat()});
    }
    shown.setFormats(formats);
    shown.beginLayout();
    QTextLine shownLine = shown.createLine();
    // The width is far beyond any formula, so the part stays one line.
    shownLine.setLineWidth(1e9);
    shown.endLayout();

    // Where the line has these characters; on its baseline, which taller neighbours may lower.
    const QPointF at(origin.x() + line.cursorToX(from) - shownLine.cursorToX(0),
                     origin.y() + line.y() + line.ascent() - shownLine.ascent());

    QList<QTextLayout::FormatRange> selections;
    // Marks laid over the text (a fault's underline), as QTextEdit draws them on a whole line.
    for (const QTextEdit::ExtraSelection& mark : extraSelections()) {
        // Extra selections are clipped and shifted in the same way as the fragment formats.
        const int start = std::max(mark.cursor.selectionStart() - block.position(), from);
        const int end = std::min(mark.cursor.selectionEnd() - block.position(), to);
        if (start < end) selections.append({start - from, end - start, mark.format});
    }
    const QTextCursor cursor = textCursor();
    if (cursor.hasSelection()) {
        const int start = std::max(cursor.selectionStart() - block.position(), from);
        const int end = std::min(cursor.selectionEnd() - block.position(), to);
        if (start < end) {
            // Selection colours follow the focus: the active palette group with focus, the
            // inactive group without it.
            const QPalette::ColorGroup group = hasFocus() ? QPalette::Active : QPalette::Inactive;
            QTextCharFormat selected;
            selected.setBackground(palette().brush(group, QPalette::Highlight));
            selected.setForeground(palette().brush(group, QPalette::HighlightedText));
            selections.append({start - from, end - start, selected});
        }
    }

    QPainter painter(viewport());
    // Drawing is clipped to the area to be repainted.
    shown.draw(&painter, at, selections, QRectF(area));
    const int caret = cursor.position() - block.position();
    // The caret is drawn only in its on phase and inside the painted range; a caret at to, after
    // the last painted character, is still drawn.
    if (caretOn_ && ShowsCaret() && caret >= from && caret <= to) {
        painter.setPen(palette().color(QPalette::Text));
        shown.drawCursor(&painter, at, caret - from, cursorWidth());
    }
}

// Rich text is refused and both wrap modes are off, so the formula stays one line.
TFormulaBox* MakeFormulaBox(QWidget* parent, bool readOnly, int pixelSize) {
    auto* box = new TFormulaBox(parent);
    box->setFont(FormulaFont(pixelSize));
    box->setReadOnly(readOnly);
    box->setAcceptRichText(false);
    box->setLineWrapMode(QTextEdit::NoWrap);
    box->setWordWrapMode(QTextOption::NoWrap);
    box->setTabChangesFocus(true);
    box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    box->document()->setDocumentMargin(2);
    box->setFixedHeight(QFontMetrics(box->font()).height() + 14);
    return box;
}

QLineEdit* MakeResultBox(QWidget* parent, int pixelSize) {
    auto* box = new QLineEdit(parent);
    box->setReadOnly(true);
    box->setFont(FormulaFont(pixelSize));
    return box;
}
