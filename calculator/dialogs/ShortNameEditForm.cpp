/*
 * The abbreviation editor dialog. On each show that is not spontaneous, FormShow copies
 * chem::ShortNameList and ShortValueList into VLEShort. All edits then stay in the grid until "确定"
 * runs CheckShortNameRows and replaces both lists together; "取消" leaves the lists untouched. The
 * row commands come from grid actions (context menu and shortcuts) and from two arrow buttons.
 * Each command commits any open edit first and then puts the focus back on a cell. The arrow
 * buttons are not in the layout; PlaceArrowButtons moves them beside the grid after each show and
 * resize.
 */
#include "ShortNameEditForm.h"

#include "CommonAbbreviations.h"
#include "DialogPlacement.h"
#include "FormulaFonts.h"
#include "NameValueGrid.h"
#include "ShortNameCellDelegate.h"
#include "ShortNameCheck.h"
#include "shortnames.h"

#include <QAction>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QShowEvent>
#include <QStyle>
#include <QToolButton>

#include <algorithm>

namespace {

constexpr int FormulaPixels = 16;
// The width kept free in layout column 1; PlaceArrowButtons centres the buttons within it.
constexpr int ArrowColumnWidth = 28;

QToolButton* MakeArrowButton(QWidget* parent, QStyle::StandardPixmap arrow, const QString& tip) {
    auto* button = new QToolButton(parent);
    button->setIcon(parent->style()->standardIcon(arrow));
    button->setIconSize(QSize(16, 16));
    button->setAutoRaise(true); // flat, as a speed button
    // With NoFocus, a click on an arrow leaves the focus, and the current cell, with the grid.
    button->setFocusPolicy(Qt::NoFocus);
    button->setToolTip(tip);
    button->setFixedSize(TfrmSNEdit::ArrowButtonSize, TfrmSNEdit::ArrowButtonSize);
    return button;
}

// Each action is added to the grid, so under Qt::ActionsContextMenu it is also an item of the
// grid's context menu.
QAction* MakeRowAction(QWidget* grid, const QString& text, const QKeySequence& key) {
    auto* action = new QAction(text, grid);
    action->setShortcut(key);
    action->setShortcutContext(Qt::WidgetShortcut); // not while a cell is being edited
    grid->addAction(action);
    return action;
}

} // namespace

TfrmSNEdit::TfrmSNEdit(QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    setObjectName("frmSNEdit");
    setWindowTitle("缩写设定");
    setFont(ChineseUiFont(12));
    setMinimumSize(MinimumWidth, MinimumHeight);

    VLEShort = new TNameValueGrid("缩写", "代替值", this);
    VLEShort->setObjectName("VLEShort");
    VLEShort->setFont(FormulaFont(FormulaPixels));
    VLEShort->setItemDelegate(new TShortNameCellDelegate(VLEShort));
    VLEShort->verticalHeader()->setDefaultSectionSize(RowHeight);
    VLEShort->verticalHeader()->setMinimumSectionSize(RowHeight);
    VLEShort->horizontalHeader()->setStretchLastSection(true);
    VLEShort->setColumnWidth(TNameValueGrid::NameColumn, NameColumnWidth);
    VLEShort->setColumnWidth(TNameValueGrid::ValueColumn, ValueColumnWidth);
    // eventFilter watches the grid's key presses so that Down on the last row can append a row.
    VLEShort->installEventFilter(this);
    VLEShort->setContextMenuPolicy(Qt::ActionsContextMenu);
    VLEShort->SetEmptyHint("右击或按 Insert 键添加缩写");

    insertRowAction = MakeRowAction(VLEShort, "插入一行", Qt::Key_Insert);
    deleteRowAction =
        MakeRowAction(VLEShort, "删除当前行", QKeySequence(Qt::CTRL | Qt::Key_Delete));
    moveUpAction = MakeRowAction(VLEShort, "上移", QKeySequence(Qt::CTRL | Qt::Key_Up));
    moveDownAction = MakeRowAction(VLEShort, "下移", QKeySequence(Qt::CTRL | Qt::Key_Down));

    spdbtnUp = MakeArrowButton(this, QStyle::SP_ArrowUp, "上移 (Ctrl+↑)");
    spdbtnUp->setObjectName("spdbtnUp");
    spdbtnDown = MakeArrowButton(this, QStyle::SP_ArrowDown, "下移 (Ctrl+↓)");
    spdbtnDown->setObjectName("spdbtnDown");

    btnClear = new QPushButton("全部清除(&C)", this);
    btnLoad = new QPushButton("装入(&L)...", this);
    btnSave = new QPushButton("保存(&S)...", this);
    btnLoadCommon = new QPushButton("载入常用缩写…", this);
    btnOK = new QPushButton("确定", this);
    btnCancel = new QPushButton("取消", this);
    btnClear->setObjectName("btnClear");
    btnLoad->setObjectName("btnLoad");
    btnSave->setObjectName("btnSave");
    btnLoadCommon->setObjectName("btnLoadCommon");
    btnLoadCommon->setToolTip("用随程序提供的常用基团、保护基、配体和溶剂缩写替换表中内容");
    btnOK->setObjectName("btnOK");
    btnCancel->setObjectName("btnCancel");
    btnOK->setDefault(true);

    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->addWidget(VLEShort, 0, 0);
    layout->setColumnMinimumWidth(1, ArrowColumnWidth); // the arrows float here, by the grid
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnClear);
    buttons->addWidget(btnLoad);
    buttons->addWidget(btnSave);
    buttons->addWidget(btnLoadCommon);
    buttons->addStretch(1);
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    layout->addLayout(buttons, 1, 0, 1, 2);
    layout->setRowStretch(0, 1);
    layout->setColumnStretch(0, 1);

    setTabOrder(VLEShort, btnClear);
    setTabOrder(btnClear, btnLoad);
    setTabOrder(btnLoad, btnSave);
    setTabOrder(btnSave, btnLoadCommon);
    setTabOrder(btnLoadCommon, btnOK);
    setTabOrder(btnOK, btnCancel);

    connect(spdbtnUp, &QToolButton::clicked, this, &TfrmSNEdit::spdbtnUpClick);
    connect(spdbtnDown, &QToolButton::clicked, this, &TfrmSNEdit::spdbtnDownClick);
    connect(moveUpAction, &QAction::triggered, this, &TfrmSNEdit::spdbtnUpClick);
    connect(moveDownAction, &QAction::triggered, this, &TfrmSNEdit::spdbtnDownClick);
    connect(insertRowAction, &QAction::triggered, this, &TfrmSNEdit::InsertRowClick);
    connect(deleteRowAction, &QAction::triggered, this, &TfrmSNEdit::DeleteRowClick);
    connect(btnClear, &QPushButton::clicked, this, &TfrmSNEdit::btnClearClick);
    connect(btnLoad, &QPushButton::clicked, this, &TfrmSNEdit::btnLoadClick);
    connect(btnSave, &QPushButton::clicked, this, &TfrmSNEdit::btnSaveClick);
    connect(btnLoadCommon, &QPushButton::clicked, this, &TfrmSNEdit::btnLoadCommonClick);
    connect(btnOK, &QPushButton::clicked, this, &TfrmSNEdit::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, &TfrmSNEdit::btnCancelClick);

    // No button text is ever cut off: the window grows to the row of buttons.
    for (QPushButton* button : {btnClear, btnLoad, btnSave, btnLoadCommon, btnOK, btnCancel})
        button->setMinimumWidth(button->sizeHint().width());
    // The start size is the larger of MinimumWidth + 36 and the layout's width, by MinimumHeight +
    // 58.
    resize(std::max(MinimumWidth + 36, sizeHint().width()), MinimumHeight + 58);
}

void TfrmSNEdit::showEvent(QShowEvent* event) {
    // A window brought back from being minimised keeps what the user was editing.
    if (!event->spontaneous()) {
        FormShow();
        CentreOnScreen(*this);
    }
    QDialog::showEvent(event);
}

void TfrmSNEdit::FormShow() {
    TGridRows rows;
    // If the two lists differ in length, the extra entries are left out; for example, 5 names and
    // 4 values give 4 rows.
    const std::size_t count = std::min(chem::ShortNameList.size(), chem::ShortValueList.size());
    for (std::size_t i = 0; i < count; ++i)
        rows.push_back({QString::fromStdString(chem::ShortNameList[i]),
                        QString::fromStdString(chem::BareValue(chem::ShortValueList[i]))});
    VLEShort->SetRows(rows);
    VLEShort->setFocus();
    PlaceArrowButtons();
}

void TfrmSNEdit::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    PlaceArrowButtons();
}

void TfrmSNEdit::PlaceArrowButtons() {
    // Activating the layout first makes the grid geometry current, even on the first show before a
    // layout pass has run.
    layout()->activate();
    const QRect grid = VLEShort->geometry();
    // The up button's top sits 33 px above the grid's vertical middle, and the down button's top
    // sits 11 px below it.
    const int left = grid.right() + 1 + (ArrowColumnWidth - ArrowButtonSize) / 2;
    const int middle = grid.top() + grid.height() / 2;
    spdbtnUp->move(left, middle - 33);
    spdbtnDown->move(left, middle + 11);
}

bool TfrmSNEdit::eventFilter(QObject* watched, QEvent* event) {
    if (watched == VLEShort && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Only a plain Down on the last row is taken. With no rows, currentRow is -1 and rowCount
        // - 1 is -1, so Down inserts row 0.
        if (key->key() == Qt::Key_Down && key->modifiers() == Qt::NoModifier &&
            VLEShort->currentRow() == VLEShort->rowCount() - 1)
            return AppendRowOnDown();
    }
    return QDialog::eventFilter(watched, event);
}

bool TfrmSNEdit::AppendRowOnDown() {
    const int last = VLEShort->rowCount() - 1;
    // The key is still consumed, so Down on an empty last row does nothing.
    if (last >= 0 && VLEShort->Name(last).isEmpty() && VLEShort->Value(last).isEmpty())
        return true; // one empty row at the end is enough
    // currentColumn is -1 when no cell is current, and that falls back to the name column.
    const int column = std::max(VLEShort->currentColumn(), 0);
    VLEShort->InsertEmptyRow(last + 1);
    VLEShort->FocusCell(last + 1, column);
    return true;
}

void TfrmSNEdit::InsertRowClick() {
    // The new row goes before the current row, or at row 0 when no row is current.
    const int row = std::max(VLEShort->currentRow(), 0);
    VLEShort->InsertEmptyRow(row);
    VLEShort->FocusCell(row, TNameValueGrid::NameColumn);
}

void TfrmSNEdit::DeleteRowClick() {
    const int row = VLEShort->currentRow();
    if (row < 0) return;
    const int column = VLEShort->currentColumn();
    VLEShort->removeRow(row);
    if (VLEShort->rowCount() > 0)
        VLEShort->FocusCell(std::min(row, VLEShort->rowCount() - 1), column);
}

void TfrmSNEdit::spdbtnUpClick() {
    // The edit is committed before rows move, so text still being typed moves with its row.
    VLEShort->CommitEdit();
    const int row = VLEShort->currentRow();
    if (VLEShort->rowCount() < 2 || row < 1) return;
    const int column = VLEShort->currentColumn();
    VLEShort->SwapRows(row, row - 1);
    VLEShort->FocusCell(row - 1, column);
}

void TfrmSNEdit::spdbtnDownClick() {
    VLEShort->CommitEdit();
    const int row = VLEShort->currentRow();
    // The last row has no row below it, and -1 means no current row.
    if (VLEShort->rowCount() < 2 || row < 0 || row >= VLEShort->rowCount() - 1) return;
    const int column = VLEShort->currentColumn();
    VLEShort->SwapRows(row, row + 1);
    VLEShort->FocusCell(row + 1, column);
}

void TfrmSNEdit::btnClearClick() {
    if (QMessageBox::question(this, "提示", "确认清除所有的缩写？",
                              QMessageBox::Yes | QMessageBox::No,
                              QMessageBox::No) == QMessageBox::Yes)
        VLEShort->SetRows({});
}

void TfrmSNEdit::btnLoadClick() {
    TGridRows rows;
    // The grid is replaced only when LoadGridRows returns true.
    if (LoadGridRows(this, FileChooser, "装入缩写设定", rows)) VLEShort->SetRows(rows);
}

void TfrmSNEdit::btnSaveClick() {
    // The edit is committed so the saved file includes text that is still in an open editor.
    VLEShort->CommitEdit();
    SaveGridRows(this, FileChooser, "保存缩写设定", VLEShort->Rows());
}

void TfrmSNEdit::btnLoadCommonClick() {
    VLEShort->CommitEdit();
    const TGridRows common = CommonAbbreviationRows();
    if (common.isEmpty()) {
        QMessageBox::critical(this, "错误", "程序中没有常用缩写表。");
        return;
    }
    const TGridRows rows = VLEShort->Rows();
    // Rows with neither name nor value don't count, so a grid of empty rows is replaced without
    // asking.
    const bool userRows = std::any_of(rows.begin(), rows.end(), [](const TGridRow& row) {
        return !row.Name.isEmpty() || !row.Value.isEmpty();
    });
    if (userRows && QMessageBox::question(
                        this, "提示", "载入常用缩写将替换表中现有的全部缩写，是否继续？",
                        QMessageBox::Yes | QMessageBox::No, QMessageBox::No) != QMessageBox::Yes)
        return;
    // Like every edit here, taken only by "确定".
    VLEShort->SetRows(common);
    // Row 0 exists here, because an empty common table returned above.
    VLEShort->FocusCell(0, TNameValueGrid::NameColumn);
}

void TfrmSNEdit::btnOKClick() {
    VLEShort->CommitEdit();
    // The lambda ignores the row number, so the same question is asked for each value that fails,
    // until the user answers No.
    const TShortNameCheck check = CheckShortNameRows(VLEShort->Rows(), [this](int) {
        return QMessageBox::warning(this, "警告", "您输入的缩写代替值中有不正确的项，是否继续？",
                                    QMessageBox::Yes | QMessageBox::No,
                                    QMessageBox::No) == QMessageBox::Yes;
    });
    switch (check.Fault) {
    case TShortNameFault::None:
        // Both lists are assigned together and in row order, so a name and its value share an
        // index.
        chem::ShortNameList = check.Names;
        chem::ShortValueList = check.Values;
        accept();
        return;
    case TShortNameFault::EmptyName:
        QMessageBox::critical(this, "错误", "缩写不能为空！");
        VLEShort->FocusCell(check.Row, TNameValueGrid::NameColumn);
        return;
    case TShortNameFault::AngleBracketName:
        QMessageBox::critical(this, "错误", "缩写中不能含有尖括号！");
        VLEShort->FocusCell(check.Row, TNameValueGrid::NameColumn);
        return;
    case TShortNameFault::RefusedValue:
        // No message is shown here, because the user has just declined the warning.
        VLEShort->FocusCell(check.Row, TNameValueGrid::ValueColumn);
        return;
    }
}

void TfrmSNEdit::btnCancelClick() {
    // Nothing is written back; the next FormShow reloads the grid from the lists.
    reject();
}
