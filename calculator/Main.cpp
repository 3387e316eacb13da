// The main window's frame: controls, menus, settings at creation and exit, window states.
#include "Main.h"

#include "AppPaths.h"
#include "AppWindows.h"
#include "CandidateItemDelegate.h"
#include "CompositionGrid.h"
#include "FormulaBox.h"
#include "FormulaFonts.h"
#include "FormulaItemDelegate.h"
#include "FormulaRichText.h"
#include "HelpWindow.h"
#include "Settings.h"
#include "Shell.h"
#include "ShippedFiles.h"
#include "Simple.h"
#include "Tray.h"
#include "chemlib.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>

const char* const TMainForm::Caption = "Zerafin 6.5.0";

namespace {

// The floor for both the restored size and the size the user drags to; ApplyLoadedSettings raises
// saved sizes below it.
constexpr int MinimumWidth = 538;
// The result panel's row of the Hill formula and the monoisotopic mass comes on top of the
// original 234, so the composition table keeps room for its rows.
constexpr int MinimumHeight = 234 + 36;
// Pixel sizes: the candidate list's formula font and the window's interface font.
constexpr int FormulaPixels = 16;
constexpr int WindowPixels = 12;

} // namespace

// The order matters. Controls and menus must exist before LoadSettings fills Settings, which
// ApplyLoadedSettings then applies to them (geometry, column widths, on-top). The tool windows and
// the shell come after that, and focus changes are followed last.
TMainForm::TMainForm(const QString& settingsPath, TExternalPrograms programs, QWidget* parent)
    : QMainWindow(parent), settingsPath_(settingsPath), programs_(std::move(programs)) {
    setWindowTitle(Caption);
    setObjectName("MainForm");
    setFont(ChineseUiFont(WindowPixels));
    setMinimumSize(MinimumWidth, MinimumHeight);
    CreateControls();
    CreateMenus();
    LoadSettings(settingsPath_.toStdString());
    ApplyLoadedSettings();
    CreateToolWindows();
    CreateShell();
    connect(qApp, &QApplication::focusChanged, this, &TMainForm::OnFocusChanged);
}

// simpleForm is deleted only after the save, because SaveAll calls its StoreLayout.
TMainForm::~TMainForm() {
    if (!saved_) SaveAll(true);
    delete simpleForm;
}

// Builds the input row, the result panel with its grid, and the floating candidate list. Then it
// hooks the input box's events, the button and the tab order.
void TMainForm::CreateControls() {
    auto* central = new QWidget(this);
    setCentralWidget(central);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->setSpacing(6);

    auto* inputRow = new QHBoxLayout;
    lblInput = new QLabel("分子式", central);
    reInput = MakeFormulaBox(central, false);
    reInput->setObjectName("reInput");
    reInput->document()->setUndoRedoEnabled(false); // every keystroke re-renders the text
    lblCResult = new QLabel("当前结果", central);
    edCResult = MakeResultBox(central);
    edCResult->setObjectName("edCResult");
    edCResult->setFixedWidth(129);
    // As tall as the input box, so the row lines up.
    edCResult->setFixedHeight(reInput->height());
    btnCalc = new QPushButton("计算(&C)", central);
    btnCalc->setObjectName("btnCalc");
    // Enter in the window activates the default button.
    btnCalc->setDefault(true);
    inputRow->addWidget(lblInput);
    inputRow->addWidget(reInput, 1);
    inputRow->addWidget(lblCResult);
    inputRow->addWidget(edCResult);
    inputRow->addWidget(btnCalc);
    layout->addLayout(inputRow);

    gpbResult = new QGroupBox("详细结果", central);
    auto* panel = new QGridLayout(gpbResult);
    panel->setContentsMargins(6, 4, 6, 6);
    panel->setHorizontalSpacing(6);
    panel->setVerticalSpacing(4);
    lblMole = new QLabel("分子式", gpbResult);
    reMole = MakeFormulaBox(gpbResult, true);
    reMole->setObjectName("reMole");
    lblSimple = new QLabel("最简式", gpbResult);
    reSimple = MakeFormulaBox(gpbResult, true);
    reSimple->setObjectName("reSimple");
    lblWeight = new QLabel("式量", gpbResult);
    edResult = MakeResultBox(gpbResult);
    edResult->setObjectName("edResult");
    edResult->setFixedHeight(reMole->height());
    // Beside the condensed formula and the weight: the forms other programs compare in.
    lblHill = new QLabel("Hill式", gpbResult);
    reHill = MakeFormulaBox(gpbResult, true);
    reHill->setObjectName("reHill");
    lblMonoisotopic = new QLabel("单同位素质量", gpbResult);
    edMonoisotopic = MakeResultBox(gpbResult);
    edMonoisotopic->setObjectName("edMonoisotopic");
    edMonoisotopic->setFixedHeight(reMole->height());
    strgResult = new TCompositionGrid(gpbResult);
    strgResult->setObjectName("strgResult");
    // Column 1 holds formulas and column 3 values. The formula row spans three columns, and the
    // grid takes the whole last row.
    panel->addWidget(lblMole, 0, 0);
    panel->addWidget(reMole, 0, 1, 1, 3);
    panel->addWidget(lblSimple, 1, 0);
    panel->addWidget(reSimple, 1, 1);
    panel->addWidget(lblWeight, 1, 2);
    panel->addWidget(edResult, 1, 3);
    panel->addWidget(lblHill, 2, 0);
    panel->addWidget(reHill, 2, 1);
    panel->addWidget(lblMonoisotopic, 2, 2);
    panel->addWidget(edMonoisotopic, 2, 3);
    panel->addWidget(strgResult, 3, 0, 1, 4);
    // The formula and value columns share extra width 3:2, and the grid's row takes the extra
    // height.
    panel->setColumnStretch(1, 3);
    panel->setColumnStretch(3, 2);
    panel->setRowStretch(3, 1);
    layout->addWidget(gpbResult, 1);

    // Floats over the panel, right under the input box (placed by SizeCandidateList).
    lstCorrect = new QListWidget(central);
    lstCorrect->setObjectName("lstCorrect");
    lstCorrect->setFont(FormulaFont(FormulaPixels));
    lstCorrect->setFrameShape(QFrame::Box);
    lstCorrect->setLineWidth(1); // a flat one-pixel frame: the list is count x 27 + 2 high
    // With uniform sizes the view takes one item's size for all of them, so a long list is not
    // measured item by item.
    lstCorrect->setUniformItemSizes(true);
    lstCorrect->setSelectionMode(QAbstractItemView::SingleSelection);
    lstCorrect->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    lstCorrect->setItemDelegate(new TCandidateItemDelegate(lstCorrect));
    lstCorrect->hide();
    // A click puts the reading into the box. A double click calculates as well, after its first
    // click has already taken the reading.
    connect(lstCorrect, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { TakeCandidate(lstCorrect->row(item)); });
    connect(lstCorrect, &QListWidget::itemDoubleClicked, this, [this] { btnCalcClick(); });
    // Each scroll step reruns DescribeShownCandidates, since the rows in view change.
    connect(lstCorrect->verticalScrollBar(), &QScrollBar::valueChanged, this,
            &TMainForm::DescribeShownCandidates);

    // Made from the boxes' fonts after those fonts are set.
    inputTemplate_ = MakeRenderTemplate(reInput->font());
    simpleTemplate_ = MakeRenderTemplate(reSimple->font());

    // Both are filtered: key events go to the box itself, mouse events to its viewport.
    reInput->installEventFilter(this);
    reInput->viewport()->installEventFilter(this);
    connect(reInput, &QTextEdit::textChanged, this, &TMainForm::reInputChange);
    connect(btnCalc, &QPushButton::clicked, this, &TMainForm::btnCalcClick);

    // Tab leads from the formula to its results, so the keyboard reaches every value.
    setTabOrder(reInput, edCResult);
    setTabOrder(edCResult, btnCalc);
    setTabOrder(btnCalc, reMole);
    setTabOrder(reMole, reSimple);
    setTabOrder(reSimple, edResult);
    setTabOrder(edResult, reHill);
    setTabOrder(reHill, edMonoisotopic);
    setTabOrder(edMonoisotopic, strgResult);
    reInput->setFocus();
}

void TMainForm::CreateMenus() {
    // Names each action as well as giving it a caption; the default shortcut leaves it without
    // one.
    auto add = [](QMenu* menu, const char* name, const QString& caption,
                  const QKeySequence& shortcut = {}) {
        QAction* action = menu->addAction(caption);
        action->setObjectName(name);
        action->setShortcut(shortcut);
        return action;
    };
    QMenu* fileMenu = menuBar()->addMenu("文件(&F)");
    fileMenu->setObjectName("fileMenu");
    compactModeAction = add(fileMenu, "compactModeAction", "切换到简易模式(&i)", Qt::Key_F9);
    fileMenu->addSeparator();
    historyAction = add(fileMenu, "historyAction", "历史记录...", Qt::Key_F4);
    fileMenu->addSeparator();
    onTopAction = add(fileMenu, "onTopAction", "总在前面(&A)");
    onTopAction->setCheckable(true);
    exitAction = add(fileMenu, "exitAction", "退出(&X)");

    QMenu* editMenu = menuBar()->addMenu("编辑(&E)");
    editMenu->setObjectName("editMenu");
    copyPlainTextAction = add(editMenu, "copyPlainTextAction", "复制全部到剪贴板（纯文本）");
    copyRichTextAction = add(editMenu, "copyRichTextAction", "复制全部到剪贴板（RTF格式）");
    expandShortNamesAction = add(editMenu, "expandShortNamesAction", "展开缩写内容(&E)");

    QMenu* toolsMenu = menuBar()->addMenu("工具(&T)");
    toolsMenu->setObjectName("toolsMenu");
    batchAction = add(toolsMenu, "batchAction", "批量计算...", Qt::Key_F3);
    unsaturationAction = add(toolsMenu, "unsaturationAction", "不饱和度计算...", Qt::Key_F11);
    isotopeAction = add(toolsMenu, "isotopeAction", "同位素分布...", Qt::Key_F12);
    toolsMenu->addSeparator();
    calculatorAction = add(toolsMenu, "calculatorAction", "数学计算器(&C)");
    toolsMenu->addSeparator();
    optionsAction = add(toolsMenu, "optionsAction", "选项(&O)...", Qt::Key_F10);

    QMenu* helpMenu = menuBar()->addMenu("帮助(&H)");
    helpMenu->setObjectName("helpMenu");
    helpAction = add(helpMenu, "helpAction", "帮助", Qt::Key_F1);
    helpMenu->addSeparator();
    aboutAction = add(helpMenu, "aboutAction", "关于(&A)...");

    connect(compactModeAction, &QAction::triggered, this, &TMainForm::CompactModeClick);
    connect(exitAction, &QAction::triggered, this, &TMainForm::ExitClick);
    connect(onTopAction, &QAction::triggered, this, &TMainForm::ToggleOnTop);
    connect(copyPlainTextAction, &QAction::triggered, this, &TMainForm::CopyPlainTextClick);
    connect(copyRichTextAction, &QAction::triggered, this, &TMainForm::CopyRichTextClick);
    connect(expandShortNamesAction, &QAction::triggered, this, &TMainForm::ExpandShortNamesClick);
    connect(calculatorAction, &QAction::triggered, this, &TMainForm::CalculatorClick);
    connect(helpAction, &QAction::triggered, this, &TMainForm::HelpClick);
    connect(optionsAction, &QAction::triggered, this, &TMainForm::OptionsClick);
    connect(aboutAction, &QAction::triggered, this, &TMainForm::AboutClick);
}

void TMainForm::ApplyLoadedSettings() {
    // The settings loader has already selected the weight set and the short-name switch.
    QRect frame(Settings.Left, Settings.Top, std::max(Settings.Width, MinimumWidth),
                std::max(Settings.Height, MinimumHeight));
    // The frame, trimmed by 40 pixels at its right and bottom, must meet a screen's usable area. A
    // window that touched a screen only by a sliver of its right or bottom edge is therefore not
    // put back there.
    bool onScreen = false;
    for (const QScreen* screen : QGuiApplication::screens())
        onScreen =
            onScreen || screen->availableGeometry().intersects(frame.adjusted(0, 0, -40, -40));
    // The size is restored even when the position is not.
    resize(frame.size());
    if (onScreen) move(frame.topLeft()); // a position on a screen that is gone is not restored
    strgResult->SetColumnWidths(Settings.GridWidth);
    ApplyTranslucency();
    ApplyOnTop();
}

void TMainForm::ApplyOnTop() {
    // The menu check follows the setting, so the menu and the window flag agree whether the change
    // came from the menu or from loaded settings.
    onTopAction->setChecked(Settings.OpOnTop);
    const bool visible = isVisible();
    setWindowFlag(Qt::WindowStaysOnTopHint, Settings.OpOnTop);
    if (visible) show(); // changing the flags hides the window
}

void TMainForm::ToggleOnTop() {
    Settings.OpOnTop = !Settings.OpOnTop;
    ApplyOnTop();
}

// Geometry, grid widths and the compact bar's layout go into Settings first, then the four stores
// are written in order. && stops at the first failure, so the later stores are not written, and
// message is what gets shown.
bool TMainForm::SaveAll(bool quiet) {
    const std::string path = settingsPath_.toStdString();
    // A window minimised from the maximised state counts as maximised, judged by the state
    // changeEvent recorded before minimising.
    const bool maximised =
        isMaximized() || (isMinimized() && (SavedMainState & Qt::WindowMaximized));
    if (!maximised) {
        // normalGeometry gives the frame outside the maximised and minimised states; when it is
        // invalid, the current geometry is used.
        const QRect normal = normalGeometry().isValid() ? normalGeometry() : geometry();
        // The position comes from pos(), the outer frame's corner, while the size is the client
        // area's. This matches move() and resize() in ApplyLoadedSettings.
        Settings.Left = pos().x();
        Settings.Top = pos().y();
        Settings.Width = normal.width();
        Settings.Height = normal.height();
    }
    strgResult->GetColumnWidths(Settings.GridWidth);
    simpleForm->StoreLayout();
    std::string message;
    // The compact bar's keys first, as the bar is closed before the main window.
    const bool ok = SaveCompactBarLayout(path, &message) && SaveSettings(path, &message) &&
                    SaveMainWindowLayout(path, maximised, &message) &&
                    SaveUserTables(path, &message);
    // Set even when a store failed, so the destructor does not try again.
    saved_ = true;
    if (!ok && !quiet) QMessageBox::warning(this, "Zerafin", QString::fromStdString(message));
    return ok;
}

void TMainForm::ExitClick() {
    Terminate();
}

void TMainForm::Terminate() {
    // Saves with warnings shown, unlike the destructor's quiet save.
    SaveAll();
    // exit(), not quit(): quit() asks every window to close first, and ours only minimises.
    QApplication::exit(0);
}

void TMainForm::closeEvent(QCloseEvent* event) {
    // Only "退出(&X)" ends the program; the close box puts the window into the tray.
    event->ignore();
    HideToTray();
}

void TMainForm::changeEvent(QEvent* event) {
    if (event->type() == QEvent::WindowStateChange) {
        const auto* change = static_cast<QWindowStateChangeEvent*>(event);
        // Acts only on the step into minimised. The prior state is kept without its minimised bit,
        // so ResetForm and SaveAll can bring back a maximised window.
        if (isMinimized() && !(change->oldState() & Qt::WindowMinimized)) {
            SavedMainState = change->oldState() & ~Qt::WindowMinimized;
            // Minimised means into the tray when there is one; hidden once the change is done.
            if (tray && tray->Available())
                QTimer::singleShot(0, this, [this] {
                    if (isMinimized() && tray->Available()) hide();
                });
        }
    }
    QMainWindow::changeEvent(event);
}

void TMainForm::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    // The floating list sits outside any layout, so it follows the window's size only when it is
    // placed again here.
    if (lstCorrect->isVisible()) SizeCandidateList();
}

void TMainForm::ResetForm() {
    // Brings the main window to the front. It leaves compact mode and closes the other dialogs,
    // modal ones first. Then it restores the state saved at minimising, without the minimised bit.
    if (CompactModeActive) simpleForm->CloseBar();
    CloseAppWindows();
    // A window that was maximised before going to the tray comes back maximised.
    if (isMinimized() || !isVisible()) setWindowState(SavedMainState & ~Qt::WindowMinimized);
    show();
    raise();
    activateWindow();
}

void TMainForm::CalculatorClick() {
    // A nonempty result means a calculator was started. Otherwise the programs that were looked
    // for are listed.
    if (!StartDesktopCalculator(programs_).isEmpty()) return;
    QMessageBox::information(
        this, "提示", "没有找到计算器程序。请安装以下任意一个：\n" + DesktopCalculators.join("、"));
}

THelpWindow& TMainForm::HelpWindow() {
    // A window of its own (not modal), kept once made: every F1 raises the same one.
    if (!helpWindow_)
        helpWindow_ = new THelpWindow(ShippedFilePath("Zerafin.qch"),
                                      THelpWindow::DefaultCollectionPath(), this);
    return *helpWindow_;
}

void TMainForm::HelpClick() {
    QString error;
    // ShowHelp fills error when it fails, and the message is shown as it comes.
    if (!HelpWindow().ShowHelp(&error)) QMessageBox::warning(this, "提示", error);
}
