// The input row: rendering while typing, the live result and the letter-case candidates.
#include "Main.h"

#include "CandidateItemDelegate.h"
#include "FormulaInput.h"
#include "FormulaItemDelegate.h"
#include "FormulaPainter.h"
#include "FormulaReadings.h"
#include "Settings.h"
#include "chemlib.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QTextEdit>
#include <QWheelEvent>

QString TMainForm::InputText() const {
    return reInput->toPlainText();
}

void TMainForm::SetInputText(const QString& text) {
    reInput->setPlainText(text);
}

// Selecting the whole text means the next keystroke replaces the formula instead of extending it;
// the copy, expand and calculate commands all end with this.
void TMainForm::SelectAllInput() {
    QTextCursor cursor = reInput->textCursor();
    cursor.select(QTextCursor::Document);
    reInput->setTextCursor(cursor);
}

// The list's visibility is read before rendering and restored after, so reformatting the box
// leaves the candidate list shown or hidden exactly as it was.
void TMainForm::RenderInput() {
    const bool listVisible = lstCorrect->isVisible();
    RenderFormulaInput(*reInput, inputTemplate_);
    lstCorrect->setVisible(listVisible);
}

// Each change renders the box, updates the live weight, its tooltip and the fault's underline from
// a single reading, and finally decides whether the candidate list is rebuilt.
void TMainForm::reInputChange() {
    RenderInput();
    const QString text = InputText();
    const std::string raw = text.toStdString();
    // One reading serves the live result, the fault's mark and the candidate list.
    const TInputReading reading = ReadInput(raw);
    UpdateLiveResult(reading);
    MarkInputError(reading);
    edCResult->setToolTip(LiveResultTip(raw, reading, AmountStyle(Settings)));

    // A text set from the list keeps the list; the first other change rebuilds it.
    if (lstCorrect->count() > 0 && !ListHolds(text)) CandidateTaken = false;
    // A candidate being accepted closes the list: nothing to search for.
    if (acceptingCandidate_ || (CandidateTaken && lstCorrect->isVisible())) return;
    // Reached for ordinary typing, and for a taken candidate once the text no longer matches any
    // list item.
    OfferCandidates(raw, reading);
}

// Lengths are compared before the case-insensitive compare; for example "co" matches an item "CO"
// or "Co", but not "Co2".
bool TMainForm::ListHolds(const QString& text) const {
    for (int i = 0; i < lstCorrect->count(); ++i) {
        const QString item = lstCorrect->item(i)->text();
        if (item.size() == text.size() && item.compare(text, Qt::CaseInsensitive) == 0) return true;
    }
    return false;
}

// The live weight shows only with the live-calculation setting on, a non-empty expansion, no typed
// angle brackets and no fault; otherwise the field is cleared so no stale weight remains.
void TMainForm::UpdateLiveResult(const TInputReading& reading) {
    if (Settings.OpCalc && !reading.Expanded.empty() && !reading.TypedAngles && reading.Code == 0) {
        edCResult->setText(
            QString::fromStdString(chem::FormatAmount(LiveWeight(reading), AmountStyle(Settings))));
    } else {
        edCResult->clear();
    }
}

void TMainForm::MarkInputError(const TInputReading& reading) {
    // An extra selection, not a format: the text, its rendering and its undo stay untouched, and
    // the next change of the text replaces it.
    QList<QTextEdit::ExtraSelection> marks;
    // A negative start or an empty range adds no mark, so the empty list set below also clears a
    // previous underline.
    if (reading.ErrorFrom >= 0 && reading.ErrorTo > reading.ErrorFrom) {
        QTextEdit::ExtraSelection mark;
        mark.cursor = QTextCursor(reInput->document());
        mark.cursor.setPosition(reading.ErrorFrom);
        // The end is clamped because characterCount counts the closing paragraph separator: for
        // "H2O" it is 4, so the mark can reach position 3 at most.
        mark.cursor.setPosition(
            std::min(reading.ErrorTo, reInput->document()->characterCount() - 1),
            QTextCursor::KeepAnchor);
        mark.format.setUnderlineStyle(QTextCharFormat::WaveUnderline);
        mark.format.setUnderlineColor(Qt::red);
        marks << mark;
    }
    reInput->setExtraSelections(marks);
}

void TMainForm::OfferCandidates(const std::string& raw, const TInputReading& reading) {
    const TCandidateList found = BuildCandidateList(raw, reading, Settings.OpCorrect);
    // An empty result only hides the list; its old items stay until the next rebuild, so the
    // ListHolds check in the change handler still sees them.
    if (found.Items.isEmpty()) {
        HideCandidates();
        return;
    }
    lstCorrect->clear();
    // The widest estimate decides whether the list needs room for its horizontal scroll bar; a
    // weight of the usual length is reserved beside each reading.
    const QString typicalWeight =
        QString::fromStdString(chem::FormatAmount(1000, AmountStyle(Settings)));
    // The estimate reserves beside each reading the width of 1000 in the current number style.
    WidestCandidate = TCandidateItemDelegate::EstimateWidest(found.Items, typicalWeight);
    lstCorrect->addItems(found.Items);
    // Selected may be -1; the current row is then cleared of selection too, so SelectedCandidate
    // returns null and Enter calculates the typed text.
    lstCorrect->setCurrentRow(found.Selected);
    if (found.Selected < 0) lstCorrect->clearSelection();
    lstCorrect->setVisible(true);
    SizeCandidateList(); // and weighs the readings in view
}

void TMainForm::DescribeShownCandidates() {
    // Only the readings in view are weighed: a list of 1,000 long readings would hold every
    // keystroke for a tenth of a second.
    if (!lstCorrect->isVisible() || lstCorrect->count() == 0) return;
    // indexAt on the top-left pixel is invalid when no row is there; row() is then -1 and is
    // clamped to 0.
    const int first = std::max(lstCorrect->indexAt(QPoint(1, 1)).row(), 0);
    const QModelIndex lastShown =
        lstCorrect->indexAt(QPoint(1, lstCorrect->viewport()->height() - 2));
    // When the bottom pixel lies below the last row, the index is invalid and the last row is
    // used: with 3 items in a taller viewport, rows 0 to 2 are weighed.
    const int last = lastShown.isValid() ? lastShown.row() : lstCorrect->count() - 1;
    const chem::TAmountStyle style = AmountStyle(Settings);
    for (int row = first; row <= last && row < lstCorrect->count(); ++row) {
        QListWidgetItem* item = lstCorrect->item(row);
        // DescribedRole marks weighed rows so scrolling back over them does not weigh them again.
        if (item->data(TCandidateItemDelegate::DescribedRole).toBool()) continue;
        const TCandidateLook look = LookOfCandidate(item->text(), style);
        item->setData(TCandidateItemDelegate::DescribedRole, true);
        item->setData(TCandidateItemDelegate::WeightRole, look.WeightText);
        item->setData(TCandidateItemDelegate::CautionRole, look.Caution);
        if (look.Caution) item->setToolTip(look.CautionTip);
    }
}

// The list sits just below the input box, at its width. For example, with 5 items, a row height of
// 20 and a frame of 1, the height is 102, plus a scroll bar if the widest estimate plus 2 exceeds
// the width. It is capped by the room left in the window and kept at least one row high.
void TMainForm::SizeCandidateList() {
    const QPoint topLeft = reInput->mapTo(centralWidget(), QPoint(0, reInput->height()));
    const int width = reInput->width();
    const int extent = WidestCandidate + 2;
    const int itemHeight = TFormulaItemDelegate::ItemHeight;
    int height = lstCorrect->count() * itemHeight + 2 * lstCorrect->frameWidth();
    if (extent > width) height += lstCorrect->horizontalScrollBar()->sizeHint().height();
    const int listTopInWindow = reInput->mapTo(this, QPoint(0, reInput->height())).y();
    height = std::min(height, this->height() - listTopInWindow - 64 + menuBar()->height());
    lstCorrect->setGeometry(topLeft.x(), topLeft.y(), width, std::max(height, itemHeight + 2));
    // Raised so it is drawn over the result panel beneath the input row.
    lstCorrect->raise();
    lstCorrect
        ->doItemsLayout(); // the rows in view after a rebuild or a resize; scrolling keeps them
    DescribeShownCandidates();
}

void TMainForm::HideCandidates() {
    lstCorrect->hide();
}

QListWidgetItem* TMainForm::SelectedCandidate() const {
    QListWidgetItem* item = lstCorrect->currentItem();
    return item && item->isSelected() ? item : nullptr;
}

// Setting acceptingCandidate_ makes reInputChange skip the candidate search; the rollback restores
// the flag when this method returns.
void TMainForm::AcceptCandidate(const QListWidgetItem& item) {
    // Taken as typed with Shift slips mapped back to digits, then the list closes.
    const QString text = CandidateInputText(item.text());
    const QScopedValueRollback<bool> accepting(acceptingCandidate_, true);
    SetInputText(text);
    HideCandidates();
}

// CandidateTaken is set before the text changes, so the change handler finds the text in the list
// and keeps the list open while the user steps through it.
void TMainForm::TakeCandidate(int row) {
    if (row < 0 || row >= lstCorrect->count()) return;
    CandidateTaken = true;
    lstCorrect->setCurrentRow(row);
    SetInputText(lstCorrect->item(row)->text());
    reInput->setFocus();
    SelectAllInput();
}

// Up from row 0, or with nothing selected, wraps to the last row; Down from the last row wraps to
// 0. PageUp and PageDown move 4 rows and stop at the ends, or jump to an end with Ctrl alone. For
// example, with 10 rows, PageDown from row 2 gives 6, and from row 8 gives 9.
void TMainForm::MoveCandidateSelection(int key, Qt::KeyboardModifiers modifiers) {
    const int count = lstCorrect->count();
    const int last = count - 1;
    const int current = SelectedCandidate() ? lstCorrect->currentRow() : -1;
    int row = current;
    const bool onlyCtrl = modifiers == Qt::ControlModifier;
    switch (key) {
    case Qt::Key_Up:
        row = current <= 0 ? last : current - 1;
        break;
    case Qt::Key_Down:
        row = current < 0 || current >= last ? 0 : current + 1;
        break;
    case Qt::Key_PageUp:
        row = onlyCtrl ? 0 : std::max(current - 4, 0);
        break;
    case Qt::Key_PageDown:
        row = onlyCtrl ? last : std::min(current + 4, last);
        break;
    default:
        return;
    }
    TakeCandidate(row);
    lstCorrect->scrollToItem(lstCorrect->item(row));
}

// Returns true when the key is consumed. Modifiers are masked to Shift, Ctrl and Alt so other
// flags cannot spoil the Ctrl-only test.
bool TMainForm::InputKeyPress(QKeyEvent* key) {
    const Qt::KeyboardModifiers modifiers =
        key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    switch (key->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        btnCalcClick();
        return true;
    case Qt::Key_Escape:
        if (lstCorrect->isVisible())
            HideCandidates();
        else
            reInput->clear();
        return true;
    case Qt::Key_Up:
    case Qt::Key_Down:
        // Without the list, Up and Down are swallowed unless Alt alone is held, in which case the
        // box receives the key.
        if (!lstCorrect->isVisible()) return modifiers != Qt::AltModifier;
        MoveCandidateSelection(key->key(), modifiers);
        return true;
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        if (!lstCorrect->isVisible()) return false;
        MoveCandidateSelection(key->key(), modifiers);
        return true;
    // Without the list, Space is not consumed and is typed normally.
    case Qt::Key_Space: {
        if (!lstCorrect->isVisible()) return false;
        if (const QListWidgetItem* candidate = SelectedCandidate()) {
            AcceptCandidate(*candidate);
            SelectAllInput();
        }
        return true; // with nothing selected the space is ignored
    }
    default:
        return false;
    }
}

bool TMainForm::InputWheel(QWheelEvent* wheel) {
    if (lstCorrect->isVisible() &&
        lstCorrect->rect().contains(lstCorrect->mapFromGlobal(wheel->globalPosition().toPoint()))) {
        // A standard notch is 120 units, so a delta of 240 moves the list up by two single steps.
        const int steps = wheel->angleDelta().y() / 120; // partial steps are dropped
        QScrollBar* bar = lstCorrect->verticalScrollBar();
        bar->setValue(bar->value() - steps * bar->singleStep());
    }
    return true; // the one-line box itself never scrolls by the wheel
}

void TMainForm::OnFocusChanged(QWidget* old, QWidget* now) {
    if (!lstCorrect->isVisible()) return;
    // The list stays open while focus moves among the input box, the list and the calculate
    // button; any other focus move hides it.
    if (old == reInput && now != lstCorrect && now != btnCalc) HideCandidates();
    if (old == lstCorrect && now != reInput && now != btnCalc) HideCandidates();
}

// Wheel events are filtered on the viewport as well as on the box itself, because a text edit
// receives them through its viewport.
bool TMainForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == reInput && event->type() == QEvent::KeyPress)
        return InputKeyPress(static_cast<QKeyEvent*>(event));
    if ((watched == reInput || watched == reInput->viewport()) && event->type() == QEvent::Wheel)
        return InputWheel(static_cast<QWheelEvent*>(event));
    return QMainWindow::eventFilter(watched, event);
}
