/*
 * Edits custom weight set 0 in chem::AtomWeightSets in a two-column grid with one row per element:
 * a read-only symbol and an editable weight. Each show made by the program refills the grid from
 * set 0, so edits from a cancelled session are dropped. Default fills the grid from set 1. Load
 * and Save go through FileChooser and the EditorFiles helpers, and change only the grid. OK
 * commits any open cell editor and runs CheckCustomWeights. Only a check with no fault writes the
 * weights back into set 0.
 */
#include "CustomAW.h"

#include "CustomWeightCheck.h"
#include "DialogPlacement.h"
#include "FormulaFonts.h"
#include "NameValueGrid.h"
#include "elements.h"
#include "formats.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

const QString TfrmCustomAW::InvalidWeightMessage =
    QStringLiteral("您输入的原子量非法！\n\r是否装入默认值？");

TfrmCustomAW::TfrmCustomAW(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint) {
    setObjectName("frmCustomAW");
    setWindowTitle("自定义原子量");
    setFont(ChineseUiFont(12));

    // Names are read-only because CheckCustomWeights takes the element from the row position, not
    // the symbol, so an edited symbol would mislead without changing anything.
    VLECustomAW = new TNameValueGrid("元素", "原子量", this);
    VLECustomAW->setObjectName("VLECustomAW");
    VLECustomAW->setFont(FormulaFont(14));
    VLECustomAW->SetNamesReadOnly(true);
    VLECustomAW->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    VLECustomAW->verticalHeader()->setDefaultSectionSize(22);
    VLECustomAW->setFixedSize(260, 330);

    edSearch = new QLineEdit(this);
    edSearch->setObjectName("edSearch");
    edSearch->setPlaceholderText("原子序数或符号");
    edSearch->setToolTip("输入原子序数或元素符号，表格即转到该元素");
    btnSearch = new QPushButton("快速定位", this);
    btnSearch->setObjectName("btnSearch");
    // Being the default button, Search is pressed by Enter in the search field. edSearchChange has
    // already moved to the row by then, so pressing it only sends the focus there.
    btnSearch->setDefault(true);
    btnDefault = new QPushButton("默认", this);
    btnLoad = new QPushButton("装入(&L)...", this);
    btnSave = new QPushButton("保存(&S)...", this);
    btnOK = new QPushButton("确定", this);
    btnCancel = new QPushButton("取消", this);
    btnDefault->setObjectName("btnDefault");
    btnLoad->setObjectName("btnLoad");
    btnSave->setObjectName("btnSave");
    btnOK->setObjectName("btnOK");
    btnCancel->setObjectName("btnCancel");

    auto* side = new QVBoxLayout;
    side->addWidget(edSearch);
    side->addWidget(btnSearch);
    side->addSpacing(16);
    side->addWidget(btnDefault);
    side->addWidget(btnLoad);
    side->addWidget(btnSave);
    side->addStretch(1);
    side->addWidget(btnOK);
    side->addWidget(btnCancel);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->addWidget(VLECustomAW);
    layout->addLayout(side);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    setTabOrder(edSearch, btnSearch);
    setTabOrder(btnSearch, VLECustomAW);
    setTabOrder(VLECustomAW, btnDefault);
    setTabOrder(btnDefault, btnLoad);
    setTabOrder(btnLoad, btnSave);
    setTabOrder(btnSave, btnOK);
    setTabOrder(btnOK, btnCancel);

    // The grid follows every keystroke; the button does not locate anything itself.
    connect(edSearch, &QLineEdit::textChanged, this, &TfrmCustomAW::edSearchChange);
    connect(btnSearch, &QPushButton::clicked, this, &TfrmCustomAW::btnSearchClick);
    connect(btnDefault, &QPushButton::clicked, this, &TfrmCustomAW::btnDefaultClick);
    connect(btnLoad, &QPushButton::clicked, this, &TfrmCustomAW::btnLoadClick);
    connect(btnSave, &QPushButton::clicked, this, &TfrmCustomAW::btnSaveClick);
    connect(btnOK, &QPushButton::clicked, this, &TfrmCustomAW::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, &TfrmCustomAW::btnCancelClick);
    adjustSize();
}

void TfrmCustomAW::showEvent(QShowEvent* event) {
    // A window brought back from being minimised keeps what the user was editing.
    if (!event->spontaneous()) {
        FormShow();
        CentreOnScreen(*this);
    }
    QDialog::showEvent(event);
}

void TfrmCustomAW::FormShow() {
    // The grid starts from the weights in force now, so Cancel leaves set 0 as it was.
    FillFromSet(0);
    edSearch->setFocus();
}

void TfrmCustomAW::FillFromSet(int set) {
    TGridRows rows;
    rows.reserve(chem::ElementCount);
    // Element numbers start at 1, so grid row r holds element r + 1; index 0 of the symbol and
    // weight tables is not read.
    for (int element = 1; element <= chem::ElementCount; ++element)
        rows.push_back({QString::fromUtf8(chem::ElementSymbols[element].data(),
                                          static_cast<int>(chem::ElementSymbols[element].size())),
                        QString::fromStdString(chem::FormatGeneral(
                            chem::AtomWeightSets[static_cast<std::size_t>(set)]
                                                [static_cast<std::size_t>(element)]))});
    VLECustomAW->SetRows(rows);
    // SetRows leaves the current cell in the name column; it is moved to the value, which is the
    // only editable cell.
    VLECustomAW->setCurrentCell(0, TNameValueGrid::ValueColumn);
}

void TfrmCustomAW::edSearchChange() {
    // For example, "26" gives row 25, and "fe" or "Fex" gives the row named Fe, because only the
    // first two characters are compared, upper-cased. Empty or unmatched text returns -1 and
    // leaves the grid where it is.
    const int row = LocateElementRow(edSearch->text(), VLECustomAW->Names());
    if (row < 0) return;
    VLECustomAW->setCurrentCell(row, TNameValueGrid::ValueColumn);
    VLECustomAW->scrollToItem(VLECustomAW->item(row, TNameValueGrid::ValueColumn),
                              QAbstractItemView::PositionAtCenter);
}

void TfrmCustomAW::btnSearchClick() {
    VLECustomAW->setFocus(Qt::OtherFocusReason);
}

void TfrmCustomAW::btnDefaultClick() {
    // No is the default answer, so a stray Enter does not overwrite the grid.
    if (QMessageBox::question(this, "提示", "确认装入默认值？", QMessageBox::Yes | QMessageBox::No,
                              QMessageBox::No) == QMessageBox::Yes)
        FillFromSet(1);
}

void TfrmCustomAW::btnLoadClick() {
    TGridRows rows;
    // LoadGridRows returns false on cancel or on a read error it has already reported, and the
    // grid then keeps its rows.
    if (!LoadGridRows(this, FileChooser, "装入自定义原子量", rows)) return;
    VLECustomAW->SetRows(rows);
    VLECustomAW->SetNamesReadOnly(true);
}

void TfrmCustomAW::btnSaveClick() {
    // Without this commit, a value still in an open cell editor would be missing from the rows
    // read next.
    VLECustomAW->CommitEdit();
    // Rows are saved as they stand, even when a weight is not valid; they are checked only on OK.
    SaveGridRows(this, FileChooser, "保存自定义原子量", VLECustomAW->Rows());
}

void TfrmCustomAW::btnOKClick() {
    VLECustomAW->CommitEdit();
    const TCustomWeightCheck check = CheckCustomWeights(VLECustomAW->Rows());
    switch (check.Fault) {
    case TCustomWeightCheck::TFault::None:
        // Slots 1 to ElementCount are copied one by one, so slot 0 of set 0 is left as it was.
        for (int element = 1; element <= chem::ElementCount; ++element)
            chem::AtomWeightSets[0][static_cast<std::size_t>(element)] =
                check.Weights[static_cast<std::size_t>(element)];
        accept();
        return;
    case TCustomWeightCheck::TFault::InvalidWeight:
        // Yes replaces the whole of set 0 with set 1 and closes. No keeps the dialog open with the
        // focus in the grid, so the user can correct the value.
        if (QMessageBox::critical(this, "错误", InvalidWeightMessage,
                                  QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes) {
            chem::AtomWeightSets[0] = chem::AtomWeightSets[1];
            accept();
            return;
        }
        VLECustomAW->setFocus(Qt::OtherFocusReason);
        return;
    case TCustomWeightCheck::TFault::MissingRow:
        // For example, after loading a 100-row file, the message reports 100 rows against 111
        // elements.
        QMessageBox::critical(
            this, "错误",
            QString("表中只有 %1 行原子量，少于 %2 种元素：请装入完整的列表，或按“默认”。")
                .arg(VLECustomAW->rowCount())
                .arg(chem::ElementCount));
        VLECustomAW->setFocus(Qt::OtherFocusReason);
        return;
    }
}

void TfrmCustomAW::btnCancelClick() {
    reject();
}
