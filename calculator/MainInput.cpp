// The input row: rendering while typing, the live result and the letter-case candidates.
#include "Main.h"

#include "FormulaInput.h"
#include "FormulaItemDelegate.h"
#include "FormulaPainter.h"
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

void TMainForm::SelectAllInput() {
    QTextCursor cursor = reInput->textCursor();
    cursor.select(QTextCursor::Document);
    reInput->setTextCursor(cursor);
}

void TMainForm::RenderInput() {
    const bool listVisible = lstCorrect->isVisible();
    RenderFormulaInput(*reInput, inputTemplate_);
    lstCorrect->setVisible(listVisible);
}

void TMainForm::reInputChange() {
    RenderInput();
    const QString text = InputText();
    const std::string raw = text.toStdString();
    const std::string expanded = chem::ExpandShortNames(raw);
    // One check serves the live result and the candidate list.
    const bool typedAngles = chem::HasAngleBrackets(raw);
    const int code = chem::CheckFormula(expanded);
    UpdateLiveResult(expanded, typedAngles, code);

    if (lstCorrect->count() > 0 && text.toUpper() != lstCorrect->item(0)->text().toUpper())
        CandidateTaken = false;
    // A candidate being accepted closes the list: nothing to search for.
    if (acceptingCandidate_ || (CandidateTaken && lstCorrect->isVisible())) return;
    OfferCandidates(expanded, typedAngles, code);
}

void TMainForm::UpdateLiveResult(const std::string& expanded, bool typedAngles, int code) {
    if (Settings.OpCalc && !expanded.empty() && !typedAngles && code == 0) {
        edCResult->setText(QString::fromStdString(
            chem::FormatAmount(chem::CalcFormulaWeight(expanded), AmountStyle(Settings))));
    } else {
        edCResult->clear();
    }
}

void TMainForm::OfferCandidates(const std::string& expanded, bool typedAngles, int code) {
    bool offered = false;
    if (!typedAngles) {
        switch (Settings.OpCorrect) {
        case 0:
            offered = code == 5;
            break; // "仅有错误时进行"
        case 1:
            offered = code == 0 || code == 5;
            break; // "总是进行"
        default:
            break; // "从不进行"
        }
    }
    if (!offered) {
        HideCandidates();
        return;
    }
    const TCaseCandidates found = SearchCaseCandidates(expanded);
    const QStringList& candidates = found.items;
    lstCorrect->clear();
    WidestCandidate = 0;
    // The widest estimate decides whether the list needs room for its horizontal scroll bar.
    for (const QString& candidate : candidates)
        WidestCandidate = std::max(WidestCandidate, EstimateFormulaRuns(candidate));
    lstCorrect->addItems(candidates);
    const int selected = found.best;
    lstCorrect->setCurrentRow(selected);
    if (selected < 0) lstCorrect->clearSelection();
    lstCorrect->setVisible(!candidates.isEmpty());
    if (lstCorrect->isVisible()) SizeCandidateList();
}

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
    lstCorrect->raise();
}

void TMainForm::HideCandidates() {
    lstCorrect->hide();
}

QListWidgetItem* TMainForm::SelectedCandidate() const {
    QListWidgetItem* item = lstCorrect->currentItem();
    return item && item->isSelected() ? item : nullptr;
}

void TMainForm::AcceptCandidate(const QListWidgetItem& item) {
    // Taken as typed with Shift slips mapped back to digits, then the list closes.
    const QString text = QString::fromStdString(chem::MapShiftedDigits(item.text().toStdString()));
    const QScopedValueRollback<bool> accepting(acceptingCandidate_, true);
    SetInputText(text);
    HideCandidates();
}

void TMainForm::TakeCandidate(int row) {
    if (row < 0 || row >= lstCorrect->count()) return;
    CandidateTaken = true;
    lstCorrect->setCurrentRow(row);
    SetInputText(lstCorrect->item(row)->text());
    reInput->setFocus();
    SelectAllInput();
}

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
        if (!lstCorrect->isVisible()) return modifiers != Qt::AltModifier;
        MoveCandidateSelection(key->key(), modifiers);
        return true;
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        if (!lstCorrect->isVisible()) return false;
        MoveCandidateSelection(key->key(), modifiers);
        return true;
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
        const int steps = wheel->angleDelta().y() / 120; // partial steps are dropped
        QScrollBar* bar = lstCorrect->verticalScrollBar();
        bar->setValue(bar->value() - steps * bar->singleStep());
    }
    return true; // the one-line box itself never scrolls by the wheel
}

void TMainForm::OnFocusChanged(QWidget* old, QWidget* now) {
    if (!lstCorrect->isVisible()) return;
    if (old == reInput && now != lstCorrect && now != btnCalc) HideCandidates();
    if (old == lstCorrect && now != reInput && now != btnCalc) HideCandidates();
}

bool TMainForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == reInput && event->type() == QEvent::KeyPress)
        return InputKeyPress(static_cast<QKeyEvent*>(event));
    if ((watched == reInput || watched == reInput->viewport()) && event->type() == QEvent::Wheel)
        return InputWheel(static_cast<QWheelEvent*>(event));
    return QMainWindow::eventFilter(watched, event);
}
