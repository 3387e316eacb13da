/*
 * Builds the text-mode history dialog and keeps its formula list and detail panes in step. Picking
 * a row runs lstHistoryClick, which recomputes that entry through the chem functions and fills the
 * formula boxes, the result box and the composition grid. Selection by program goes through
 * SelectRow, which blocks the list's signals, so deleting, moving, clearing and loading each
 * decide whether to refresh the details. UpdateButtonsAndCaption must follow any change in the
 * list's length, because the button states and the count in the title depend on it. The report
 * button hands the entries to the separate report window.
 */
#include "HistoryForm.h"

#include "CompositionGrid.h"
#include "FillCompositionGrid.h"
#include "FormulaBox.h"
#include "FormulaFonts.h"
#include "FormulaItemDelegate.h"
#include "FormulaList.h"
#include "FormulaRichText.h"
#include "GridTabCopy.h"
#include "HistoryFormRTF.h"
#include "ModalWindow.h"
#include "Prompts.h"
#include "Settings.h"
#include "TextFiles.h"
#include "chemlib.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr int MinimumWidth = 488;
constexpr int MinimumHeight = 240;
// The arrow buttons sit 11 px above and below the middle of the list.
constexpr int ArrowGap = 22;

} // namespace

TfrmHistory::TfrmHistory(TfrmHistoryRTF& report, QWidget* parent)
    : QDialog(parent), report_(report) {
    setObjectName("frmHistory");
    setWindowTitle(QStringLiteral("历史 - 文本模式"));
    setFont(ChineseUiFont(12));
    setMinimumSize(MinimumWidth, MinimumHeight);
    setSizeGripEnabled(true);
    CreateControls();
    // No row is current at the start, so the panes stay empty until the user picks an entry.
    SelectRow(-1);
    // The template is built from the formula box's font, so it can only be made after
    // CreateControls.
    template_ = MakeRenderTemplate(reHFormula->font());
    UpdateButtonsAndCaption();
}

void TfrmHistory::CreateControls() {
    lblHistory = new QLabel(QStringLiteral("您曾经详细计算过的化学式"), this);

    lstHistory = new QListWidget(this);
    lstHistory->setObjectName("lstHistory");
    lstHistory->setFont(FormulaFont(16));
    lstHistory->setSelectionMode(QAbstractItemView::SingleSelection);
    // Items are as wide as their formula's estimate, so the list scrolls sideways to the widest.
    lstHistory->setUniformItemSizes(false);
    lstHistory->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    lstHistory->setItemDelegate(new TFormulaItemDelegate(lstHistory));
    lstHistory->installEventFilter(this);
    lblHistory->setBuddy(lstHistory);

    spdbtnUp = new QToolButton(this);
    spdbtnUp->setObjectName("spdbtnUp");
    spdbtnUp->setArrowType(Qt::UpArrow);
    spdbtnUp->setAutoRaise(true);
    // The arrow buttons never take focus, so clicking one leaves the keyboard on the list, where
    // the Ctrl+arrow filter applies.
    spdbtnUp->setFocusPolicy(Qt::NoFocus);
    spdbtnUp->setToolTip(QStringLiteral("上移 (Ctrl+↑)"));
    spdbtnDown = new QToolButton(this);
    spdbtnDown->setObjectName("spdbtnDown");
    spdbtnDown->setArrowType(Qt::DownArrow);
    spdbtnDown->setAutoRaise(true);
    spdbtnDown->setFocusPolicy(Qt::NoFocus);
    spdbtnDown->setToolTip(QStringLiteral("下移 (Ctrl+↓)"));

    lblHFormula = new QLabel(QStringLiteral("化学式"), this);
    reHFormula = MakeFormulaBox(this, true);
    reHFormula->setObjectName("reHFormula");
    lblHSimple = new QLabel(QStringLiteral("最简式"), this);
    reHSimple = MakeFormulaBox(this, true);
    reHSimple->setObjectName("reHSimple");
    lblHResult = new QLabel(QStringLiteral("式量"), this);
    edHResult = MakeResultBox(this);
    edHResult->setObjectName("edHResult");
    edHResult->setFixedHeight(reHFormula->height());
    strgdHElement = new TCompositionGrid(this);
    strgdHElement->setObjectName("strgdHElement");
    UseTabSeparatedCopy(*strgdHElement);

    btnLoad = new QPushButton(QStringLiteral("载入(&C)..."), this);
    btnDel = new QPushButton(QStringLiteral("删除此项(&D)"), this);
    btnClear = new QPushButton(QStringLiteral("全部清除(&C)"), this);
    btnHSave = new QPushButton(QStringLiteral("生成报告(&R)"), this);
    btnClose = new QPushButton(QStringLiteral("关闭(&X)"), this);
    btnLoad->setObjectName("btnLoad");
    btnDel->setObjectName("btnDel");
    btnClear->setObjectName("btnClear");
    btnHSave->setObjectName("btnHSave");
    btnClose->setObjectName("btnClose");
    // No button is auto-default.
    for (QPushButton* button : {btnLoad, btnDel, btnClear, btnHSave, btnClose})
        button->setAutoDefault(false);

    auto* arrows = new QVBoxLayout;
    arrows->setSpacing(ArrowGap);
    // Stretches on both sides keep the pair centred against the list's height.
    arrows->addStretch(1);
    arrows->addWidget(spdbtnUp);
    arrows->addWidget(spdbtnDown);
    arrows->addStretch(1);
    auto* listRow = new QHBoxLayout;
    listRow->setSpacing(2);
    listRow->addWidget(lstHistory, 1);
    listRow->addLayout(arrows);
    auto* left = new QVBoxLayout;
    left->addWidget(lblHistory);
    left->addLayout(listRow, 1);

    auto* details = new QGridLayout;
    details->setHorizontalSpacing(6);
    details->setVerticalSpacing(4);
    details->addWidget(lblHFormula, 0, 0);
    details->addWidget(reHFormula, 0, 1, 1, 3);
    details->addWidget(lblHSimple, 1, 0);
    details->addWidget(reHSimple, 1, 1);
    details->addWidget(lblHResult, 1, 2);
    details->addWidget(edHResult, 1, 3);
    details->addWidget(strgdHElement, 2, 0, 1, 4);
    // Columns 1 and 3, the formula or simplest formula and the result, share extra width 3:2. The
    // grid's row takes all the extra height.
    details->setColumnStretch(1, 3);
    details->setColumnStretch(3, 2);
    details->setRowStretch(2, 1);

    auto* top = new QHBoxLayout;
    // The list side and the details share extra width 2:3.
    top->addLayout(left, 2);
    top->addLayout(details, 3);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnLoad);
    buttons->addWidget(btnDel);
    buttons->addWidget(btnClear);
    buttons->addWidget(btnHSave);
    buttons->addStretch(1);
    buttons->addWidget(btnClose);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addLayout(top, 1);
    layout->addLayout(buttons);
    resize(720, 420);

    setTabOrder(lstHistory, reHFormula);
    setTabOrder(reHFormula, reHSimple);
    setTabOrder(reHSimple, edHResult);
    setTabOrder(edHResult, strgdHElement);
    setTabOrder(strgdHElement, btnLoad);
    setTabOrder(btnLoad, btnDel);
    setTabOrder(btnDel, btnClear);
    setTabOrder(btnClear, btnHSave);
    setTabOrder(btnHSave, btnClose);

    // This fires when the current row moves to another row, by keyboard or by mouse; the lambda
    // below covers clicks on the row already current.
    connect(lstHistory, &QListWidget::currentRowChanged, this, &TfrmHistory::lstHistoryClick);
    // A click on the entry already selected shows it afresh, with the settings now in force.
    connect(lstHistory, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        if (lstHistory->row(item) == lstHistory->currentRow()) lstHistoryClick();
    });
    connect(spdbtnUp, &QToolButton::clicked, this, &TfrmHistory::spdbtnUpClick);
    connect(spdbtnDown, &QToolButton::clicked, this, &TfrmHistory::spdbtnDownClick);
    connect(btnLoad, &QPushButton::clicked, this, &TfrmHistory::btnLoadClick);
    connect(btnDel, &QPushButton::clicked, this, &TfrmHistory::btnDelClick);
    connect(btnClear, &QPushButton::clicked, this, &TfrmHistory::btnClearClick);
    connect(btnHSave, &QPushButton::clicked, this, &TfrmHistory::btnHSaveClick);
    // Close rejects the dialog, the same way Escape does.
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmHistory::AddEntry(const QString& formula) {
    lstHistory->addItem(formula);
}

QStringList TfrmHistory::Entries() const {
    QStringList entries;
    entries.reserve(lstHistory->count());
    for (int i = 0; i < lstHistory->count(); ++i) entries << lstHistory->item(i)->text();
    return entries;
}

void TfrmHistory::UpdateButtonsAndCaption() {
    const int count = lstHistory->count();
    // Delete needs entries and a current row, while report and clear need only entries.
    btnDel->setEnabled(count > 0 && lstHistory->currentRow() >= 0);
    btnHSave->setEnabled(count > 0);
    btnClear->setEnabled(count > 0);
    setWindowTitle(QStringLiteral("历史 - 文本模式，共%1项").arg(count));
}

void TfrmHistory::showEvent(QShowEvent* event) {
    // Entries arrive only while the window is closed; the details are not recomputed here.
    UpdateButtonsAndCaption();
    QDialog::showEvent(event);
}

void TfrmHistory::ShowSelectedEntry() {
    const int row = lstHistory->currentRow();
    // This check also covers an empty list, where currentRow is -1.
    if (row < 0 || row >= lstHistory->count()) {
        reHFormula->clear();
        reHSimple->clear();
        edHResult->clear();
        // Row 0, the header, is kept; only the data rows are blanked.
        for (int r = 1; r < strgdHElement->rowCount(); ++r)
            for (int c = 0; c < TCompositionGrid::ColumnCount; ++c)
                strgdHElement->SetCellText(r, c, QString());
        return;
    }
    const std::string entry = lstHistory->item(row)->text().toStdString();
    // Short names are expanded for checking and counting, while the formula box shows the entry as
    // written.
    const std::string expanded = chem::ExpandShortNames(entry);
    // A short name the entry uses may have been removed or changed since: keep what is shown.
    if (chem::CheckFormula(expanded) != 0) return;
    // Value-initialised, so elements the formula lacks start at zero.
    chem::TElementCounts counts{}, masses{};
    chem::CountElements(expanded, counts, masses);
    // The amount style is read from the settings each time, so showing an entry again picks up
    // changed settings.
    const chem::TAmountStyle style = AmountStyle(Settings);
    edHResult->setText(
        QString::fromStdString(chem::FormatAmount(chem::SumElementValues(masses), style)));
    reHSimple->SetFormula(
        QString::fromStdString(chem::BuildCondensedFormula(counts, style.Precise)), template_);
    // The formula box and the grid get the entry through MapShiftedDigits, not in its expanded
    // form.
    const std::string shown = chem::MapShiftedDigits(entry);
    reHFormula->SetFormula(QString::fromStdString(shown), template_);
    FillCompositionGrid(*strgdHElement, counts, masses, expanded, shown);
}

void TfrmHistory::lstHistoryClick() {
    // Only the delete button depends on the selection, so only it is refreshed here.
    btnDel->setEnabled(lstHistory->count() > 0 && lstHistory->currentRow() >= 0);
    ShowSelectedEntry();
}

void TfrmHistory::SelectRow(int row) {
    // Selecting by program is no click: the callers decide what to show. Setting "no row" also
    // keeps the list from making its first entry current when it gets the focus: an entry is
    // shown only when the user picks it.
    const QSignalBlocker blocker(lstHistory);
    // The view's own setter: the list widget's would not tell the view a row was chosen.
    lstHistory->setCurrentIndex(row < 0 ? QModelIndex() : lstHistory->model()->index(row, 0));
    // The view keeps the selection apart from the current index, so the highlight is cleared on
    // its own.
    if (row < 0) lstHistory->clearSelection();
}

void TfrmHistory::btnDelClick() {
    const int k = lstHistory->currentRow();
    if (lstHistory->count() == 0 || k < 0) return;
    {
        const QSignalBlocker blocker(lstHistory);
        // The item is taken out while signals are blocked. Otherwise removing the current row
        // would emit currentRowChanged and show whatever row the list moved to.
        delete lstHistory->takeItem(k);
    }
    // The next entry takes the deleted one's place, and the last one moves up. For example,
    // deleting row 4 of 5 selects row 3, and deleting the only entry gives -1, no selection.
    SelectRow(std::min(k, lstHistory->count() - 1));
    // The details are shown explicitly, because SelectRow emits nothing.
    ShowSelectedEntry();
    UpdateButtonsAndCaption();
}

void TfrmHistory::btnClearClick() {
    if (!AskYesNo(this, QStringLiteral("提示"), QStringLiteral("确认清除历史记录？"), false))
        return;
    {
        const QSignalBlocker blocker(lstHistory);
        lstHistory->clear();
    }
    SelectRow(-1);
    ShowSelectedEntry();
    UpdateButtonsAndCaption();
}

// Only the texts are swapped and the items stay in place, so the caller must move the current row
// itself.
void TfrmHistory::SwapEntries(int a, int b) {
    QListWidgetItem* first = lstHistory->item(a);
    QListWidgetItem* second = lstHistory->item(b);
    const QString text = first->text();
    first->setText(second->text());
    second->setText(text);
}

void TfrmHistory::spdbtnUpClick() {
    const int k = lstHistory->currentRow();
    // Nothing happens at the top row or with no current row.
    if (lstHistory->count() < 2 || k <= 0) return;
    SwapEntries(k - 1, k);
    SelectRow(k - 1); // the details still show this entry: it moved with the selection
}

void TfrmHistory::spdbtnDownClick() {
    const int k = lstHistory->currentRow();
    // The last row cannot move down. For example, with 5 entries k must be at most 3.
    if (lstHistory->count() < 2 || k < 0 || k >= lstHistory->count() - 1) return;
    SwapEntries(k, k + 1);
    SelectRow(k + 1);
}

bool TfrmHistory::LoadFile(const QString& path) {
    QByteArray bytes;
    QString error;
    if (!ReadWholeFile(path, bytes, &error)) {
        ShowFileReadError(this, path, error);
        return false;
    }
    // The whole file is read, decoded and filtered before any question is asked, so a read failure
    // returns with the list untouched.
    const std::string text = DecodeFormulaListBytes(
        std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())));
    QStringList accepted;
    for (std::string_view line : SplitFormulaLines(text))
        if (AcceptFormulaLine(line))
            accepted << QString::fromUtf8(line.data(), static_cast<qsizetype>(line.size()));
    // The question comes only after the file has been read, so answering it cannot lose entries to
    // a file that fails to load.
    if (AskYesNo(this, QStringLiteral("提示"), QStringLiteral("是否清空当前列表？"), false)) {
        const QSignalBlocker blocker(lstHistory);
        lstHistory->clear();
        SelectRow(-1); // nothing selected; the details keep what they showed
    }
    // Appending leaves the current row where it was, and the details are not recomputed.
    lstHistory->addItems(accepted);
    UpdateButtonsAndCaption();
    return true;
}

void TfrmHistory::btnLoadClick() {
    const QString path = ChooseOpenFile(this, QStringLiteral("Zerafin - 请选择源文件"),
                                        TextFileFilter(), QStringLiteral("txt"));
    if (!path.isEmpty()) LoadFile(path);
}

void TfrmHistory::btnHSaveClick() {
    // The report window receives every entry in list order and is then shown modally over this
    // window.
    report_.SetReport(Entries());
    ShowModalLikeMain(report_, *this);
}

bool TfrmHistory::eventFilter(QObject* watched, QEvent* event) {
    if (watched == lstHistory && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // The keypad flag is dropped so that the Delete and arrow keys on the numeric keypad act
        // like the main ones.
        const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
        // Delete acts only without modifiers. The event is consumed so the list does not handle it
        // too.
        if (key->key() == Qt::Key_Delete && modifiers == Qt::NoModifier) {
            btnDelClick();
            return true;
        }
        if (modifiers == Qt::ControlModifier &&
            (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down)) {
            // Ctrl+Up and Ctrl+Down move the entry. The event is consumed so the list does not
            // also move its current row.
            key->key() == Qt::Key_Up ? spdbtnUpClick() : spdbtnDownClick();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
