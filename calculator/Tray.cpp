/*
 * Owns the tray icon, its context menu and the balloons for hints and copied formulas, and acts on
 * the main window and the compact bar it is given. The menu's window items trigger the matching
 * main-menu actions and are switched on or off from them each time the menu opens. A timer keeps
 * watching the tray: it shows the icon once a tray appears and brings back a hidden main window or
 * bar while no tray holds the icon. Formula balloons are remembered by id, so a click on one hands
 * its formula to the main window.
 */
#include "Tray.h"

#include "AppWindows.h"
#include "BalloonSender.h"
#include "BalloonTexts.h"
#include "Main.h"
#include "Settings.h"
#include "Shell.h"
#include "Simple.h"
#include "TrayProbe.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QStyle>
#include <QTimer>

namespace {

// Kept for clicks on balloons still on screen; older ones are long gone.
constexpr int KeptFormulaBalloons = 32;

QIcon TrayIconImage() {
    const QIcon own = QApplication::windowIcon();
    // With no application window icon set, a standard style icon is used instead of the null one.
    return own.isNull() ? QApplication::style()->standardIcon(QStyle::SP_ComputerIcon) : own;
}

// An item that does what a main-menu command does, and is on only while that command is.
QAction* Mirror(QMenu* menu, const char* name, const QString& caption, QAction* command) {
    QAction* item = menu->addAction(caption);
    item->setObjectName(name);
    // Triggering the main-menu action runs its own handlers; the item's enabled state is set
    // separately, by popTrayPopup through windowItems_.
    QObject::connect(item, &QAction::triggered, command, &QAction::trigger);
    return item;
}

} // namespace

// Parented to the main window, so the tray object is deleted along with it.
TTray::TTray(TMainForm& main, TSimpleForm& bar) : QObject(&main), main_(main), bar_(bar) {
    trayIcon = new QSystemTrayIcon(TrayIconImage(), this);
    trayIcon->setToolTip(TMainForm::Caption);
    CreateMenu();
    trayIcon->setContextMenu(popTray);
    connect(trayIcon, &QSystemTrayIcon::activated, this, &TTray::OnActivated);
    // Both setters use trayIcon, so they must run after it is created: the sender wraps it, and
    // the probe may show it at once.
    SetBalloonSender(std::make_unique<TNotifierBalloonSender>(*trayIcon));
    SetTrayProbe(std::make_unique<TSystemTrayProbe>());
    trayWatch = new QTimer(this);
    trayWatch->setInterval(TrayWatchMsecs);
    connect(trayWatch, &QTimer::timeout, this, &TTray::CheckTrayStillThere);
    // Runs for the tray's whole lifetime, calling CheckTrayStillThere every TrayWatchMsecs.
    trayWatch->start();
}

TTray::~TTray() {
    delete trayIcon; // before its menu, which has no parent widget
    delete popTray;
}

void TTray::CreateMenu() {
    popTray = new QMenu;
    popTray->setObjectName("popTray");
    NShow = popTray->addAction("显示窗口(&P)");
    NShow->setObjectName("NShow");
    popTray->setDefaultAction(NShow);
    nSimple = popTray->addAction("切换到简易模式(&S)");
    nSimple->setObjectName("nSimple");
    popTray->addSeparator();
    nClip = popTray->addAction("监视剪贴板(&C)");
    nClip->setObjectName("nClip");
    nClip->setCheckable(true);
    popTray->addSeparator();
    historyAction = Mirror(popTray, "historyAction", "历史记录...", main_.historyAction);
    nTool = popTray->addMenu("工具(&T)");
    nTool->setObjectName("nTool");
    batchAction = Mirror(nTool, "batchAction", "批量计算...", main_.batchAction);
    unsaturationAction =
        Mirror(nTool, "unsaturationAction", "不饱和度计算...", main_.unsaturationAction);
    nTool->addSeparator();
    calculatorAction = Mirror(nTool, "calculatorAction", "数学计算器", main_.calculatorAction);
    optionsAction = Mirror(popTray, "optionsAction", "选项(&O)", main_.optionsAction);
    popTray->addSeparator();
    nHelp = popTray->addMenu("帮助(&H)");
    nHelp->setObjectName("nHelp");
    helpAction = Mirror(nHelp, "helpAction", "帮助主题", main_.helpAction);
    helpAction->setShortcut(Qt::Key_F1);
    nHelp->addSeparator();
    aboutAction = Mirror(nHelp, "aboutAction", "关于(&A)...", main_.aboutAction);
    popTray->addSeparator();
    // Each item is paired with its main-menu command so that popTrayPopup enables it only while
    // the command is enabled; calculatorAction and helpAction are not in this list, so the popup
    // never switches them off.
    windowItems_ = {{historyAction, main_.historyAction},
                    {batchAction, main_.batchAction},
                    {unsaturationAction, main_.unsaturationAction},
                    {optionsAction, main_.optionsAction},
                    {aboutAction, main_.aboutAction}};
    nExit = popTray->addAction("退出(&X)");
    nExit->setObjectName("nExit");

    connect(popTray, &QMenu::aboutToShow, this, &TTray::popTrayPopup);
    connect(NShow, &QAction::triggered, this, &TTray::NShowClick);
    connect(nSimple, &QAction::triggered, &main_, &TMainForm::CompactModeClick);
    connect(nClip, &QAction::triggered, this, &TTray::nClipClick);
    connect(nExit, &QAction::triggered, &main_, &TMainForm::ExitClick);
}

void TTray::SetBalloonSender(std::unique_ptr<TBalloonSender> sender) {
    balloons_ = std::move(sender);
    connect(balloons_.get(), &TBalloonSender::Clicked, this, &TTray::BalloonClick);
}

void TTray::SetTrayProbe(std::unique_ptr<TTrayProbe> probe) {
    probe_ = std::move(probe);
    connect(probe_.get(), &TTrayProbe::Appeared, this, &TTray::OnTrayAppeared);
    // The icon shows once there is a tray to hold it.
    if (probe_->Available()) trayIcon->show();
}

bool TTray::Available() const {
    // Only a tray that holds our icon can give the hidden window back.
    return probe_->Available() && trayIcon->isVisible();
}

void TTray::OnTrayAppeared() {
    trayIcon->show();
    // std::exchange hands over the waiting hint and clears it, so a start hint is shown once even
    // if the tray appears again later.
    if (!pendingStartHint_.isEmpty()) ShowHint(std::exchange(pendingStartHint_, QString()));
}

void TTray::CheckTrayStillThere() {
    // A tray that came after the probe stopped looking gets the icon now.
    if (!trayIcon->isVisible() && probe_->Available()) OnTrayAppeared();
    // Only a window the user cannot see counts: the main window hidden outside compact mode, or
    // the bar not shown in compact mode.
    const bool mainHidden = !CompactModeActive && !main_.isVisible();
    const bool barHidden = CompactModeActive && !bar_.IsShownToUser();
    if ((!mainHidden && !barHidden) || Available()) return;
    // With no tray to restore from, the main window comes back minimised, or the bar shows again
    // whole.
    if (mainHidden)
        main_.showMinimized();
    else
        bar_.ShowBar();
}

void TTray::ShowHint(const QString& text) {
    balloons_->Show(HintBalloonTitle, text, BalloonMsecs);
}

void TTray::ShowStartHint(const QString& text) {
    // A hint asked for before a tray holds the icon waits for OnTrayAppeared; a later request
    // replaces the waiting one.
    if (Available())
        ShowHint(text);
    else
        pendingStartHint_ = text;
}

void TTray::ShowFormulaBalloon(const QString& formula, const QString& weight) {
    const quint32 id = balloons_->Show(formula, FormulaBalloonText(weight), BalloonMsecs);
    formulaBalloons_.insert(id, formula);
    // Each new id drops the entry KeptFormulaBalloons before it, so id 40 removes id 8.
    formulaBalloons_.remove(id - KeptFormulaBalloons);
}

void TTray::BalloonClick(quint32 id) {
    // Only formula balloons are kept: a click on a hint, or on nothing of ours, does nothing.
    const auto found = formulaBalloons_.constFind(id);
    if (found == formulaBalloons_.constEnd()) return;
    main_.ShowFormulaResult(*found);
}

// Collects the clipboard setting, the mode, what is visible and which app windows are showing;
// PopTrayState, TrayClickIgnored and ShowCommandIgnored decide from this snapshot.
TTraySituation TTray::Situation() const {
    TTraySituation s;
    s.clipOn = Settings.Clip;
    s.compactMode = CompactModeActive;
    s.mainVisible = main_.MainVisible();
    s.barVisible = bar_.IsShownToUser();
    s.settings = IsShowing(TAppWindow::SettingForm);
    s.history = IsShowing(TAppWindow::frmHistory);
    s.historyRTF = IsShowing(TAppWindow::frmHistoryRTF);
    s.about = IsShowing(TAppWindow::AboutBox);
    s.batch = IsShowing(TAppWindow::frmBatch);
    return s;
}

void TTray::popTrayPopup() {
    const TTrayMenuState state = PopTrayState(Situation());
    nClip->setChecked(state.clipChecked);
    nClip->setEnabled(state.clipEnabled);
    NShow->setText(state.showCaption);
    nSimple->setText(state.simpleCaption);
    // The items of windows that are not built yet stay off with their main-menu commands.
    const bool on = state.windowCommandsEnabled;
    NShow->setEnabled(on);
    // The compact-mode item also follows the main window's own compact mode command.
    nSimple->setEnabled(on && main_.compactModeAction->isEnabled());
    for (const auto& [item, command] : windowItems_) item->setEnabled(on && command->isEnabled());
}

void TTray::OnActivated(QSystemTrayIcon::ActivationReason reason) {
    // Only a plain click toggles the window; the context menu comes from setContextMenu, and other
    // activation reasons are ignored.
    if (reason == QSystemTrayIcon::Trigger) TrayIconClick();
}

void TTray::TrayIconClick() {
    if (TrayClickIgnored(Situation())) return;
    ToggleWindow(true);
}

void TTray::NShowClick() {
    if (ShowCommandIgnored(Situation())) return;
    ToggleWindow(false);
}

// In compact mode only the bar is hidden or shown and compact mode stays on. Otherwise the main
// window goes to the tray or comes back in its saved state, raised only for the icon click and not
// for the menu item.
void TTray::ToggleWindow(bool toForeground) {
    if (CompactModeActive) {
        if (bar_.IsShownToUser())
            bar_.HideBar();
        else
            bar_.ShowBar();
    } else if (main_.MainVisible()) {
        main_.HideToTray();
    } else {
        main_.ShowSaved(toForeground);
    }
}

void TTray::nClipClick() {
    // Flips the setting that ClipboardChanged passes to QualifyClipboardText, then syncs the check
    // mark to it.
    Settings.Clip = !Settings.Clip;
    nClip->setChecked(Settings.Clip);
}
