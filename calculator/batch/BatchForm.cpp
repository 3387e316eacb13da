/*
 * Builds the batch dialog, with the formula table above the composition grid of its current row,
 * and hands each file load to a TBatchLoader that works in timer slices and reports back through
 * Progress, Finished and Failed. Every change of the current row, by the user or by code,
 * refreshes the grid through the selection model's signal. After each load, delete or clear, the
 * buttons and the caption's row count are brought back in step. Closing during a load sets
 * abandoning_, so the load that then ends adds no rows and shows no error.
 */
#include "BatchForm.h"

#include "BatchLoader.h"
#include "BatchTable.h"
#include "BatchTableModel.h"
#include "CompositionGrid.h"
#include "FillCompositionGrid.h"
#include "FormulaFonts.h"
#include "GridTabCopy.h"
#include "Prompts.h"
#include "TextFiles.h"
#include "WindowPlacement.h"
#include "chemlib.h"

#include <QClipboard>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The smallest size the user can shrink the dialog to; the first size, set in CreateControls, is
// larger.
constexpr int MinimumWidth = 542;
constexpr int MinimumHeight = 394;

} // namespace

TfrmBatch::TfrmBatch(QWidget* parent) : QDialog(parent) {
    setObjectName("frmBatch");
    setWindowTitle(QStringLiteral("批量计算"));
    setFont(TahomaUiFont(12));
    setMinimumSize(MinimumWidth, MinimumHeight);
    setSizeGripEnabled(true);
    loader_ = new TBatchLoader(this);
    CreateControls();
    UpdateButtonsAndCaption();
}

void TfrmBatch::CreateControls() {
    Model = new TBatchTableModel(this);
    strgdFormular = new TBatchTable(*Model, this);
    strgdFormular->setObjectName("strgdFormular");

    strgResult = new TCompositionGrid(this);
    strgResult->setObjectName("strgResult");
    // One width for each composition column; the array's size is tied to
    // TCompositionGrid::ColumnCount.
    const int widths[TCompositionGrid::ColumnCount] = {115, 108, 110, 100};
    strgResult->SetColumnWidths(widths);
    UseTabSeparatedCopy(*strgResult);

    btnLoad = new QPushButton(QStringLiteral("载入(&L)..."), this);
    btnDel = new QPushButton(QStringLiteral("删除此项(&D)"), this);
    btnClear = new QPushButton(QStringLiteral("清除(&C)"), this);
    btnSave = new QPushButton(QStringLiteral("保存(&S)..."), this);
    btnClose = new QPushButton(QStringLiteral("关闭(&X)"), this);
    btnLoad->setObjectName("btnLoad");
    btnDel->setObjectName("btnDel");
    btnClear->setObjectName("btnClear");
    btnSave->setObjectName("btnSave");
    btnClose->setObjectName("btnClose");

    pgbLoad = new QProgressBar(this);
    pgbLoad->setObjectName("pgbLoad");
    // QProgressBar shows %p as a percentage of its range, so the 0 to 1000 range set in LoadFile
    // still reads 0 to 100%.
    pgbLoad->setFormat(QStringLiteral("正在载入… %p%"));
    btnCancelLoad = new QPushButton(QStringLiteral("取消"), this);
    btnCancelLoad->setObjectName("btnCancelLoad");
    // Both stay hidden until a load has run for ProgressDelayMilliseconds, so a short load never
    // shows them.
    pgbLoad->hide();
    btnCancelLoad->hide();
    // With autoDefault off, Enter does not press whichever button happens to have the focus.
    for (QPushButton* button : {btnLoad, btnDel, btnClear, btnSave, btnClose, btnCancelLoad})
        button->setAutoDefault(false);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnLoad);
    buttons->addWidget(btnDel);
    buttons->addWidget(btnClear);
    buttons->addWidget(btnSave);
    buttons->addStretch(1);
    buttons->addWidget(btnClose);
    auto* progress = new QHBoxLayout;
    progress->addWidget(pgbLoad, 1);
    progress->addWidget(btnCancelLoad);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    // The spare height is shared 3 to 2 between the formula table and the composition grid.
    layout->addWidget(strgdFormular, 3);
    layout->addWidget(strgResult, 2);
    layout->addLayout(progress);
    layout->addLayout(buttons);
    resize(620, 480);

    setTabOrder(strgdFormular, strgResult);
    setTabOrder(strgResult, btnLoad);
    setTabOrder(btnLoad, btnDel);
    setTabOrder(btnDel, btnClear);
    setTabOrder(btnClear, btnSave);
    setTabOrder(btnSave, btnClose);

    // An invalid index, meaning no current row, becomes -1, which empties the grid's cells.
    connect(strgdFormular->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                ShowRowDetail(current.isValid() ? current.row() : -1);
            });
    connect(strgdFormular, &TBatchTable::DeletePressed, this, &TfrmBatch::btnDelClick);
    connect(strgdFormular, &TBatchTable::CopyPressed, this, &TfrmBatch::CopyCurrentRow);
    connect(btnLoad, &QPushButton::clicked, this, &TfrmBatch::btnLoadClick);
    connect(btnDel, &QPushButton::clicked, this, &TfrmBatch::btnDelClick);
    connect(btnClear, &QPushButton::clicked, this, &TfrmBatch::btnClearClick);
    connect(btnSave, &QPushButton::clicked, this, &TfrmBatch::btnSaveClick);
    connect(btnClose, &QPushButton::clicked, this, &TfrmBatch::reject);
    // Cancel emits Finished(true), so a cancelled load reaches LoadDone with the rows read so far.
    connect(btnCancelLoad, &QPushButton::clicked, loader_, &TBatchLoader::Cancel);
    connect(loader_, &TBatchLoader::Progress, this, &TfrmBatch::LoadProgress);
    connect(loader_, &TBatchLoader::Finished, this, &TfrmBatch::LoadDone);
    connect(loader_, &TBatchLoader::Failed, this, &TfrmBatch::LoadFailed);
}

// During a load every editing button is off; Delete, Clear and Save also need at least one row.
void TfrmBatch::UpdateButtonsAndCaption() {
    const bool loading = IsLoading();
    const bool hasRows = Model->RowCount() > 0;
    btnLoad->setEnabled(!loading);
    btnDel->setEnabled(hasRows && !loading);
    btnClear->setEnabled(hasRows && !loading);
    btnSave->setEnabled(hasRows && !loading);
    setWindowTitle(QStringLiteral("批量计算 - 共%1项").arg(Model->RowCount()));
}

void TfrmBatch::showEvent(QShowEvent* event) {
    // Only the first show centres the dialog; later shows keep the place the user left it at.
    if (!placed_) CentreOnScreen(*this);
    placed_ = true;
    UpdateButtonsAndCaption();
    QDialog::showEvent(event);
}

void TfrmBatch::ClearDetail() {
    strgResult->SetContentRows({});
}

void TfrmBatch::ShowRowDetail(int row) {
    // A row past the end is treated like -1.
    if (row < 0 || row >= Model->RowCount()) {
        // The header row is current: empty cells, the row count kept.
        for (int r = 1; r < strgResult->rowCount(); ++r)
            for (int c = 0; c < TCompositionGrid::ColumnCount; ++c)
                strgResult->SetCellText(r, c, QString());
        return;
    }
    const std::string& formula = Model->Row(row).Formula;
    // The grid gets both the expanded formula and the one stored in the row.
    const std::string expanded = chem::ExpandShortNames(formula);
    // No check here: a row whose short names changed since shows no element rows.
    chem::TElementCounts counts{}, masses{};
    chem::CountElements(expanded, counts, masses);
    FillCompositionGrid(*strgResult, counts, masses, expanded, formula);
}

bool TfrmBatch::IsLoading() const {
    return loader_->IsRunning();
}

bool TfrmBatch::LoadFile(const QString& path, TClearQuestion question) {
    // Refused while a load runs.
    if (IsLoading()) return false;
    QString error;
    // Start fails only when the file cannot be opened; a read error later arrives through Failed.
    if (!loader_->Start(path, &error)) {
        ShowReadError(path, error);
        return false;
    }
    // Kept for LoadFailed's message and LoadDone's question, which come after this method has
    // returned.
    loadingPath_ = path;
    clearQuestion_ = question;
    loadStarted_ = QDateTime::currentMSecsSinceEpoch();
    // The loader reports in permille: reading fills 0 to 500, computing 500 to 1000.
    pgbLoad->setRange(0, 1000);
    pgbLoad->setValue(0);
    UpdateButtonsAndCaption();
    return true;
}

void TfrmBatch::ShowReadError(const QString& path, const QString& error) {
    ShowFileReadError(this, path, error);
}

void TfrmBatch::LoadProgress(int permille) {
    pgbLoad->setValue(permille);
    // With the 300 ms delay, a load that ends sooner never shows the bar; the first report at or
    // after 300 ms shows it with the cancel button.
    if (!pgbLoad->isVisible() &&
        QDateTime::currentMSecsSinceEpoch() - loadStarted_ >= ProgressDelayMilliseconds) {
        pgbLoad->show();
        btnCancelLoad->show();
    }
}

void TfrmBatch::LoadFailed(const QString& error) {
    pgbLoad->hide();
    btnCancelLoad->hide();
    // Drops any rows and releases the loader's text.
    loader_->TakeRows();
    UpdateButtonsAndCaption();
    if (!abandoning_) ShowReadError(loadingPath_, error); // the table stays as it was
    // Cleared so that the next load shows its errors again.
    abandoning_ = false;
    emit LoadFinished();
}

void TfrmBatch::LoadDone(bool) {
    pgbLoad->hide();
    btnCancelLoad->hide();
    // Taken in every case, so the loader's text is released even when the rows are dropped.
    std::vector<TBatchRow> rows = loader_->TakeRows();
    if (abandoning_) { // the window was closed during the load: the table stays as it was
        abandoning_ = false;
        UpdateButtonsAndCaption();
        emit LoadFinished();
        return;
    }
    // A cancelled load keeps what it had read: the question and the rows follow as usual.
    const bool ask = clearQuestion_ == TClearQuestion::Always || Model->RowCount() > 0;
    if (ask &&
        AskYesNo(this, QStringLiteral("提示"), QStringLiteral("是否清空当前列表？"), false)) {
        Model->Clear(); // the current row goes with it
        ClearDetail();
    }
    // After a No the new rows follow the present ones.
    Model->AppendRows(std::move(rows));
    // A row that becomes current shows its composition (the current-row signal); one that stays
    // current keeps what it shows.
    if (Model->RowCount() > 0 && strgdFormular->CurrentRow() < 0) strgdFormular->SetCurrentRow(0);
    UpdateButtonsAndCaption();
    emit LoadFinished();
}

void TfrmBatch::btnLoadClick() {
    const QString path = ChooseOpenFile(this, QStringLiteral("Zerafin - 请选择源文件"),
                                        TextFileFilter(), QStringLiteral("txt"));
    // Nothing is loaded when the chosen path is empty.
    if (!path.isEmpty()) LoadFile(path);
}

void TfrmBatch::reject() {
    if (IsLoading()) { // closing stops the load; nothing of it is added
        // Set before Cancel, because Cancel emits Finished at once and LoadDone must already see
        // the flag.
        abandoning_ = true;
        loader_->Cancel();
    }
    QDialog::reject();
}

void TfrmBatch::btnDelClick() {
    const int c = strgdFormular->CurrentRow();
    // Nothing happens during a load or without a current row.
    if (IsLoading() || c < 0 || Model->RowCount() == 0) return;
    Model->RemoveRow(c);
    if (Model->RowCount() == 0) {
        strgdFormular->SetCurrentRow(-1);
        ClearDetail();
    } else {
        // The row that takes the deleted one's place becomes current and shows its composition.
        const int next = std::min(c, Model->RowCount() - 1);
        strgdFormular->SetCurrentRow(next);
        // Setting a current row with the same number may not emit currentRowChanged, so the grid
        // is refreshed here directly.
        ShowRowDetail(next);
    }
    UpdateButtonsAndCaption();
}

void TfrmBatch::btnClearClick() {
    if (IsLoading()) return;
    if (AskYesNo(this, QStringLiteral("提示"), QStringLiteral("是否清空当前列表？"), false)) {
        Model->Clear();
        ClearDetail();
    }
    UpdateButtonsAndCaption();
}

bool TfrmBatch::SaveFile(const QString& path, QString* error) {
    // The model's whole text is written in one piece; a failure is reported through error.
    return WriteWholeFile(path, Model->FileText(), error);
}

void TfrmBatch::btnSaveClick() {
    // Checked here as well as through the disabled button.
    if (Model->RowCount() == 0) return;
    const QString path = ChooseSaveFile(this, QStringLiteral("Zerafin－批量计算－选择目标文件"),
                                        TextFileFilter(), QStringLiteral("txt"));
    if (path.isEmpty()) return;
    QString error;
    if (!SaveFile(path, &error)) {
        ShowFileSaveError(this, path, error);
        return;
    }
    // The message shows the absolute path with the platform's separators.
    ShowInformation(this, QStringLiteral("已成功保存到\n\"%1\"！")
                              .arg(QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath())));
}

void TfrmBatch::CopyCurrentRow() {
    const int row = strgdFormular->CurrentRow();
    // Without a current row the clipboard keeps what it held.
    if (row < 0) return;
    QGuiApplication::clipboard()->setText(Model->RowText(row));
}
