/*
 * Reads a formula, a charge, a resolution and an integer-mass choice, and shows the resulting
 * isotope pattern as a chart and a peak table. Each edit restarts a single-shot timer, and when
 * the timer fires, Calculate turns the controls into a request on this thread. Calculate then
 * copies any charge written in the text into the charge box, and either clears the display with a
 * message or hands the formula to the worker. The worker's Finished signal reaches ShowPattern,
 * which drops the smallest peaks and gives the same list to both the chart and the table. Every
 * outcome, whether pattern, error or empty input, ends by emitting Shown, and hiding the window
 * stops the timer and cancels the worker.
 */
#include "IsotopeForm.h"

#include "FormulaBox.h"
#include "FormulaFonts.h"
#include "FormulaRichText.h"
#include "IsotopeChartView.h"
#include "IsotopePeakModel.h"
#include "IsotopeRequest.h"
#include "IsotopeWorker.h"
#include "PlotImage.h"
#include "Prompts.h"
#include "WindowPlacement.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QSplitter>
#include <QStyle>
#include <QTableView>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Each edit restarts the timer, so keystrokes less than 150 ms apart lead to a single computation,
// 150 ms after the last one.
constexpr int PauseMs = 150;     // after the last keystroke, before computing
// SetWrittenCharge widens this range when the text carries a larger charge: a written 1200 makes
// it -1200..1200 until the charge is removed again.
constexpr int ChargeLimit = 999; // the control's range; a written charge may go beyond
constexpr double MaxResolution = 10;
// The width is also used to split the splitter: the chart gets StartWidth less the table's minimum
// width.
constexpr int StartWidth = 940; // the window's first size
constexpr int StartHeight = 580;

} // namespace

// The model, worker and timer are created in the initializer list because CreateControls hands
// model_ to the table and ends by calling ClearPattern, which uses it.
TfrmIsotope::TfrmIsotope(QWidget* parent)
    : QDialog(parent), model_(new TIsotopePeakModel(this)), worker_(new TIsotopeWorker(this)),
      pause_(new QTimer(this)) {
    setObjectName("frmIsotope");
    setWindowTitle(QStringLiteral("同位素分布"));
    // These flags give the dialog minimize and maximize buttons alongside the close button.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint |
                   Qt::WindowCloseButtonHint);
    setFont(ChineseUiFont(12));
    setSizeGripEnabled(true);
    CreateControls();

    // A single-shot timer means one pause leads to exactly one Calculate, however many edits came
    // before it.
    pause_->setSingleShot(true);
    pause_->setInterval(PauseMs);
    connect(pause_, &QTimer::timeout, this, &TfrmIsotope::Calculate);
    // The worker emits Finished on this thread and only for the newest request, so ShowPattern
    // never sees a superseded pattern.
    connect(worker_, &TIsotopeWorker::Finished, this, &TfrmIsotope::ShowPattern);
}

// The worker is a child object, and its destructor cancels and waits for the running computation
// before the dialog's members go away.
TfrmIsotope::~TfrmIsotope() = default;

void TfrmIsotope::CreateControls() {
    lblInput = new QLabel(QStringLiteral("分子式"), this);
    reInput = MakeFormulaBox(this, false);
    reInput->setObjectName("reInput");
    reInput->document()->setUndoRedoEnabled(false); // every keystroke re-renders the text
    lblInput->setBuddy(reInput);
    // The template is built once from the box's font and reused by every Render call in
    // reInputChange and FillFrom.
    template_ = MakeRenderTemplate(reInput->font());

    lblCharge = new QLabel(QStringLiteral("电荷(&Z)"), this);
    spnCharge = new QSpinBox(this);
    spnCharge->setObjectName("spnCharge");
    spnCharge->setRange(-ChargeLimit, ChargeLimit);
    spnCharge->setToolTip(QStringLiteral(
        "离子的电荷数，0 为中性分子。\n分子式末尾写出的电荷（如 SO4^2-）优先，并显示在这里。"));
    lblCharge->setBuddy(spnCharge);

    lblResolution = new QLabel(QStringLiteral("分辨率(&R)"), this);
    spnResolution = new QDoubleSpinBox(this);
    spnResolution->setObjectName("spnResolution");
    spnResolution->setDecimals(4);
    // The resolution ranges from 0 to 10 u, with four decimals, a step of 0.001 and a starting
    // value of 0.01.
    spnResolution->setRange(0, MaxResolution);
    spnResolution->setSingleStep(0.001);
    spnResolution->setValue(0.01);
    spnResolution->setSuffix(QStringLiteral(" u"));
    spnResolution->setToolTip(
        QStringLiteral("m/z 相差小于此值的峰合并为一个峰；0 只合并质量相同的峰。"));
    lblResolution->setBuddy(spnResolution);
    chkNominal = new QCheckBox(QStringLiteral("整数质量(&N)"), this);
    chkNominal->setObjectName("chkNominal");
    chkNominal->setToolTip(QStringLiteral("每个整数质量合并为一个峰"));

    // Holds "computing", the peak count or an error; ShowMessage sets its colour and its "error"
    // property together.
    lblMessage = new QLabel(this);
    lblMessage->setObjectName("lblMessage");
    lblMessage->setWordWrap(true);
    lblMessage->setTextInteractionFlags(Qt::TextSelectableByMouse);

    chartView = new TIsotopeChartView(this);
    chartView->setMinimumSize(360, 260);
    tblPeaks = new QTableView(this);
    tblPeaks->setObjectName("tblPeaks");
    tblPeaks->setModel(model_);
    tblPeaks->setSelectionBehavior(QAbstractItemView::SelectRows);
    tblPeaks->setSelectionMode(QAbstractItemView::ExtendedSelection);
    tblPeaks->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tblPeaks->setFont(FormulaFont(13));
    tblPeaks->horizontalHeader()->setFont(ChineseUiFont(12));
    // Rows are the cell font's height plus 6 px, set once rather than measured per row.
    tblPeaks->verticalHeader()->setDefaultSectionSize(tblPeaks->fontMetrics().height() + 6);
    tblPeaks->verticalHeader()->setFont(FormulaFont(11));
    // Columns as wide as their widest likely text (a 1 MDa protein's m/z), fixed rather than
    // measured over every row: ten thousand rows are shown at once.
    const QFontMetrics cells(tblPeaks->font()), header(tblPeaks->horizontalHeader()->font());
    // The entries follow the column order of TIsotopePeakModel's enum, and the loop below reads
    // ColumnCount of them. The relative column takes the wider of its sample value and its header
    // text.
    const int widths[] = {cells.horizontalAdvance(QStringLiteral("0000000.00000")),
                          std::max(cells.horizontalAdvance(QStringLiteral("100.0000")),
                                   header.horizontalAdvance(TIsotopePeakModel::HeaderText(1))),
                          cells.horizontalAdvance(QStringLiteral("0.00000000"))};
    // The minimum width starts from six digits of row numbers plus the scroll bar and 4 px, and
    // each column then adds its width plus 14 px. For example, a base of 70 and widths of 100, 60
    // and 80 give 70 + 114 + 74 + 94 = 352.
    int tableWidth = QFontMetrics(tblPeaks->verticalHeader()->font())
                         .horizontalAdvance(QStringLiteral("000000")) +
                     style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 4;
    for (int column = 0; column < TIsotopePeakModel::ColumnCount; ++column) {
        tblPeaks->setColumnWidth(column, widths[column] + 14);
        tableWidth += widths[column] + 14;
    }
    // The last column absorbs any extra width when the splitter widens the table.
    tblPeaks->horizontalHeader()->setStretchLastSection(true);
    tblPeaks->setMinimumWidth(tableWidth);
    // The filters let eventFilter take Ctrl+C in the table and the chart, and Return in the
    // formula box (installed below).
    tblPeaks->installEventFilter(this);
    chartView->installEventFilter(this);

    btnCopy = new QPushButton(QStringLiteral("复制表格(&C)"), this);
    btnCopy->setObjectName("btnCopy");
    btnSave = new QPushButton(QStringLiteral("保存图片(&S)..."), this);
    btnSave->setObjectName("btnSave");
    btnClose = new QPushButton(QStringLiteral("关闭"), this);
    btnClose->setObjectName("btnClose");
    // With autoDefault off, no button becomes the default when focused, so Return never presses
    // one of them.
    for (QPushButton* button : {btnCopy, btnSave, btnClose}) button->setAutoDefault(false);

    // Context menus: the plot's and the table's commands.
    auto* resetZoom = new QAction(QStringLiteral("显示全部(&A)"), chartView);
    connect(resetZoom, &QAction::triggered, chartView, &TIsotopeChartView::ResetZoom);
    auto* savePicture = new QAction(QStringLiteral("保存图片(&S)..."), chartView);
    connect(savePicture, &QAction::triggered, this, &TfrmIsotope::SavePicture);
    auto* copyAll = new QAction(QStringLiteral("复制表格(&C)"), chartView);
    connect(copyAll, &QAction::triggered, this, &TfrmIsotope::CopyTable);
    // The plot's three commands are attached to the chart view; "copy table" also appears on the
    // table's menu.
    chartView->addActions({resetZoom, savePicture, copyAll});
    auto* copyRows = new QAction(QStringLiteral("复制选中的行(&C)"), tblPeaks);
    copyRows->setShortcut(QKeySequence::Copy);
    copyRows->setShortcutContext(Qt::WidgetShortcut); // Ctrl+C itself is handled in the filter
    connect(copyRows, &QAction::triggered, this, &TfrmIsotope::CopySelectedRows);
    auto* copyTable = new QAction(QStringLiteral("复制全部(&A)"), tblPeaks);
    connect(copyTable, &QAction::triggered, this, &TfrmIsotope::CopyTable);
    tblPeaks->addActions({copyRows, copyTable});
    // Right-clicking the table lists exactly its two actions.
    tblPeaks->setContextMenuPolicy(Qt::ActionsContextMenu);

    auto* controls = new QHBoxLayout;
    controls->addWidget(spnCharge);
    controls->addSpacing(12);
    controls->addWidget(lblResolution);
    controls->addWidget(spnResolution);
    controls->addWidget(chkNominal);
    controls->addStretch(1);

    auto* splitter = new QSplitter(Qt::Horizontal, this);
    splitter->setObjectName("splitter");
    splitter->addWidget(chartView);
    splitter->addWidget(tblPeaks);
    // Extra width is shared 3:1 between the chart and the table as the window grows.
    splitter->setStretchFactor(0, 3);
    splitter->setStretchFactor(1, 1);
    // Neither pane can be dragged to nothing; the table keeps the minimum width computed above.
    splitter->setChildrenCollapsible(false);
    splitter->setSizes({StartWidth - tableWidth, tableWidth});

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnCopy);
    buttons->addWidget(btnSave);
    buttons->addWidget(btnClose);

    // The charge label in column 0 is paired with a row of controls that begins with the charge
    // box, so the label lines up with the box it names.
    auto* top = new QGridLayout;
    top->addWidget(lblInput, 0, 0);
    top->addWidget(reInput, 0, 1);
    top->addWidget(lblCharge, 1, 0);
    top->addLayout(controls, 1, 1);
    top->setColumnStretch(1, 1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSpacing(6);
    layout->addLayout(top);
    layout->addWidget(lblMessage);
    layout->addWidget(splitter, 1);
    layout->addLayout(buttons);

    setTabOrder(reInput, spnCharge);
    setTabOrder(spnCharge, spnResolution);
    setTabOrder(spnResolution, chkNominal);
    setTabOrder(chkNominal, chartView);
    setTabOrder(chartView, tblPeaks);
    setTabOrder(tblPeaks, btnCopy);
    setTabOrder(btnCopy, btnSave);
    setTabOrder(btnSave, btnClose);
    // The minimum size is set after the first size, which is larger in both directions.
    resize(StartWidth, StartHeight);
    setMinimumSize(700, 440);

    reInput->installEventFilter(this);
    connect(reInput, &QTextEdit::textChanged, this, &TfrmIsotope::reInputChange);
    // userCharge_ records only values the user picks; SetWrittenCharge sets the box with signals
    // blocked, so a charge written in the text never overwrites the user's own choice.
    connect(spnCharge, qOverload<int>(&QSpinBox::valueChanged), this, [this](int value) {
        if (spnCharge->isEnabled()) userCharge_ = value;
        InputChanged();
    });
    // Resolution changes wait for the same pause as typing, since a spin box emits a value on
    // every step.
    connect(spnResolution, qOverload<double>(&QDoubleSpinBox::valueChanged), this,
            &TfrmIsotope::InputChanged);
    // Integer mass replaces the resolution, so the resolution box is disabled, and a toggle
    // computes at once without waiting for the pause.
    connect(chkNominal, &QCheckBox::toggled, this, [this](bool nominal) {
        spnResolution->setEnabled(!nominal);
        Calculate();
    });
    // Row numbers match peak indices because ShowPattern gives the chart and the model the same
    // list in the same order.
    connect(tblPeaks->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) { chartView->MarkPeak(current.row()); });
    // A negative index means no peak is hovered, and the table is left where it is.
    connect(chartView, &TIsotopeChartView::PeakHovered, this, [this](int index) {
        if (index >= 0) tblPeaks->scrollTo(model_->index(index, 0));
    });
    connect(btnCopy, &QPushButton::clicked, this, &TfrmIsotope::CopyTable);
    connect(btnSave, &QPushButton::clicked, this, &TfrmIsotope::SavePicture);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
    // F12 opens the window from the main window and closes it again, wherever the focus is.
    auto* close = new QShortcut(QKeySequence(Qt::Key_F12), this);
    close->setContext(Qt::WindowShortcut);
    connect(close, &QShortcut::activated, this, &QDialog::reject);
    // The window starts with an empty chart, an empty table and no message.
    ClearPattern();
}

QString TfrmIsotope::InputText() const {
    return reInput->toPlainText();
}

const std::vector<chem::TIsotopePeak>& TfrmIsotope::ShownPeaks() const {
    return model_->Peaks();
}

// True only when no pause is counting down and no request is waiting for its result.
bool TfrmIsotope::Idle() const {
    return !pause_->isActive() && !worker_->Busy();
}

// The text is re-rendered with the template before the pause restarts, so formatting follows each
// keystroke while computing waits.
void TfrmIsotope::reInputChange() {
    reInput->Render(template_);
    InputChanged();
}

void TfrmIsotope::InputChanged() {
    pause_->start();
}

// The blocker keeps setPlainText from firing textChanged, so no pause starts; the text is rendered
// explicitly and computed at once.
void TfrmIsotope::FillFrom(const QString& formula) {
    {
        const QSignalBlocker blocker(reInput);
        reInput->setPlainText(formula);
    }
    reInput->Render(template_);
    reInput->moveCursor(QTextCursor::End);
    Calculate();
}

// Signals are blocked so setValue neither changes userCharge_ nor restarts the pause. For example,
// a written -1200 gives limit max(999, 1200) = 1200 and a disabled box showing -1200. Without a
// written charge the range returns to ±999 and the box shows userCharge_ again.
void TfrmIsotope::SetWrittenCharge(bool written, int charge) {
    const QSignalBlocker blocker(spnCharge);
    // A written charge may go beyond what the control offers for typing.
    const int limit = written ? std::max(ChargeLimit, std::abs(charge)) : ChargeLimit;
    spnCharge->setRange(-limit, limit);
    spnCharge->setValue(written ? charge : userCharge_);
    spnCharge->setEnabled(!written);
}

void TfrmIsotope::Calculate() {
    // Stopping the timer keeps a pending pause from computing the same input a second time.
    pause_->stop();
    // userCharge_ is passed rather than the box's value, because the box may be showing a charge
    // written in the text.
    const TIsotopeRequest request = ReadIsotopeRequest(
        InputText(), userCharge_, spnResolution->value(), chkNominal->isChecked());
    // The charge box is updated before the empty and error checks, so a written charge shows even
    // when nothing is computed.
    SetWrittenCharge(request.ChargeWritten, request.Options.Charge);
    if (request.Empty || !request.Error.isEmpty()) {
        // Cancelling drops any older result, which would otherwise arrive later and replace the
        // cleared display.
        worker_->Cancel();
        ClearPattern();
        if (!request.Error.isEmpty()) ShowMessage(request.Error, true);
        emit Shown();
        return;
    }
    // The resolution is printed with up to six significant digits: 0.01 gives "分辨率 0.01 u".
    QString settings = chkNominal->isChecked()
                           ? QStringLiteral("整数质量")
                           : QStringLiteral("分辨率 %1 u").arg(spnResolution->value(), 0, 'g', 6);
    // The title is kept until ShowPattern, and since only the newest request's result arrives, it
    // always matches the pattern shown.
    pendingTitle_ = IsotopeTitleHtml(InputText().trimmed()) +
                    QStringLiteral("<span style=\"font-size:small\">　%1</span>").arg(settings);
    ShowMessage(QStringLiteral("正在计算……"), false);
    worker_->Start(request.Formula, request.Options);
}

void TfrmIsotope::ShowPattern(const chem::TIsotopePattern& pattern) {
    if (pattern.Error != chem::TIsotopePatternError::None) {
        ClearPattern();
        ShowMessage(QString::fromStdString(chem::IsotopePatternMessage(pattern)), true);
        emit Shown();
        return;
    }
    std::vector<chem::TIsotopePeak> shown;
    shown.reserve(pattern.Peaks.size());
    // Peaks below IsotopeShownMinPercent of the largest are left out: a peak at 0.005 is dropped,
    // while one at 0.01 is kept.
    for (const chem::TIsotopePeak& peak : pattern.Peaks)
        if (peak.Relative >= IsotopeShownMinPercent) shown.push_back(peak);
    // The chart receives its copy before the list is moved into the model, so the two calls cannot
    // be swapped.
    chartView->SetPeaks(shown, pendingTitle_);
    model_->SetPeaks(std::move(shown));
    ShowMessage(
        QStringLiteral("共 %1 个峰（相对强度 ≥ %2%）。滚轮缩放 m/z，拖动框选放大，双击显示全部。")
            .arg(model_->rowCount())
            .arg(IsotopeShownMinPercent),
        false);
    emit Shown();
}

void TfrmIsotope::ClearPattern() {
    chartView->Clear();
    model_->SetPeaks({});
    ShowMessage(QString(), false);
}

// Besides the red colour, an "error" property is set, and the label's style is reset for ordinary
// messages.
void TfrmIsotope::ShowMessage(const QString& text, bool error) {
    lblMessage->setText(text);
    lblMessage->setStyleSheet(error ? QStringLiteral("color: #c00000;") : QString());
    lblMessage->setProperty("error", error);
}

void TfrmIsotope::CopyTable() {
    // With no peaks the clipboard is left untouched.
    if (model_->rowCount() == 0) return;
    QApplication::clipboard()->setText(model_->TabSeparated());
}

void TfrmIsotope::CopySelectedRows() {
    // With no selected rows the list stays empty, and TabSeparated then copies every row.
    if (model_->rowCount() == 0) return;
    QList<int> rows;
    for (const QModelIndex& index : tblPeaks->selectionModel()->selectedRows())
        rows.append(index.row());
    QApplication::clipboard()->setText(model_->TabSeparated(rows));
}

void TfrmIsotope::SavePicture() {
    if (model_->rowCount() == 0) {
        ShowInformation(this, QStringLiteral("没有可保存的同位素分布图。"));
        return;
    }
    // An empty path means the user cancelled, and nothing is reported.
    const QString path = ChoosePlotImageFile(this);
    if (path.isEmpty()) return;
    QString error;
    if (!SavePlotImage(*chartView, path, error))
        ShowFileError(this, QStringLiteral("无法保存图片：\n%1\n%2").arg(path, error));
}

void TfrmIsotope::showEvent(QShowEvent* event) {
    // The window is centred only when first shown; later showings keep wherever the user moved it.
    if (!placed_) CentreOnScreen(*this);
    placed_ = true;
    QDialog::showEvent(event);
}

void TfrmIsotope::hideEvent(QHideEvent* event) {
    // Nothing computes for a closed window; opening it again computes afresh.
    pause_->stop();
    // Cancelling only drops the result; a computation already running may continue until it
    // notices its flag.
    worker_->Cancel();
    QDialog::hideEvent(event);
}

// Return or Enter in the formula box computes at once and is consumed, so no line break enters the
// box; every other event continues to the dialog.
bool TfrmIsotope::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (watched == reInput && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
            Calculate(); // the box takes no line breaks
            return true;
        }
        if (watched == tblPeaks && key->matches(QKeySequence::Copy)) {
            CopySelectedRows(); // rather than the view's own copy of one cell
            return true;
        }
        if (watched == chartView && key->matches(QKeySequence::Copy)) {
            CopyTable();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
