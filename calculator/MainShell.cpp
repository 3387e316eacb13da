// The main window in the background: hidden in the tray, compact mode, copied formulas and the
// balloon's click.
#include "Main.h"

#include "AppWindows.h"
#include "BalloonTexts.h"
#include "ClipboardFormula.h"
#include "ClipboardWatch.h"
#include "Setting.h"
#include "Settings.h"
#include "Shell.h"
#include "Simple.h"
#include "Tray.h"
#include "chemlib.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QMenuBar>

void TMainForm::CreateShell() {
    simpleForm = new TSimpleForm;
    connect(simpleForm, &TSimpleForm::Shown, this, &TMainForm::OnSimpleShown);
    connect(simpleForm, &TSimpleForm::Closed, this, &TMainForm::OnSimpleClosed);
    tray = new TTray(*this, *simpleForm);
    clipboardWatch = new TClipboardWatch(QApplication::clipboard(), this);
    connect(clipboardWatch, &TClipboardWatch::TextCopied, this, &TMainForm::ClipboardChanged);
    applicationActive_ = [] { return QApplication::activeWindow() != nullptr; };
}

void TMainForm::SetApplicationActiveCheck(std::function<bool()> check) {
    applicationActive_ = std::move(check);
}

void TMainForm::ShowAtStart(bool compact) {
    if (compact) {
        simpleForm->show();
        tray->ShowStartHint(CompactStartHintText);
        CompactHintShown = true;
    } else {
        show();
        tray->ShowStartHint(StartHintText);
    }
}

bool TMainForm::MainVisible() const {
    return isVisible() && !isMinimized();
}

void TMainForm::HideToTray() {
    if (MainVisible()) SavedMainState = windowState() & ~Qt::WindowMinimized;
    if (tray->Available())
        hide();
    else
        showMinimized();
}

void TMainForm::ShowSaved(bool toForeground) {
    setWindowState(SavedMainState & ~Qt::WindowMinimized);
    show();
    if (toForeground) {
        raise();
        activateWindow();
    }
}

void TMainForm::CompactModeClick() {
    if (CompactModeActive) {
        simpleForm->CloseBar();
        return;
    }
    StateBeforeCompact = windowState();
    hide();
    simpleForm->show();
    if (!CompactHintShown) {
        tray->ShowHint(CompactHintText);
        CompactHintShown = true;
    }
}

void TMainForm::SetContentEnabled(bool enabled) {
    // The controls and menus, not the window: Qt would disable the dialogs it owns along with
    // it, and the tray menu opens those in compact mode too.
    centralWidget()->setEnabled(enabled);
    menuBar()->setEnabled(enabled);
}

void TMainForm::OnSimpleShown() {
    // The bar is the user's window now; this one stays out of the way until the bar closes, and
    // its on-top state cannot be edited meanwhile.
    SetContentEnabled(false);
    if (settingForm_) settingForm_->chkOnTop->setEnabled(false);
    if (isVisible()) hide();
}

void TMainForm::OnSimpleClosed() {
    SetContentEnabled(true);
    if (settingForm_) settingForm_->chkOnTop->setEnabled(true);
    // A window that was minimised comes back normal.
    setWindowState(StateBeforeCompact & ~Qt::WindowMinimized);
    show();
    raise();
    activateWindow();
}

void TMainForm::ClipboardChanged(const QString& text) {
    const auto copied = QualifyClipboardText(text, Settings.Clip);
    if (!copied) return;
    tray->ShowFormulaBalloon(copied->formula, QString::fromStdString(chem::FormatAmount(
                                                  copied->weight, AmountStyle(Settings))));
    if (CompactModeActive && !applicationActive_()) simpleForm->PutFormula(copied->formula);
}

void TMainForm::ShowFormulaResult(const QString& formula) {
    if (CompactModeActive) simpleForm->CloseBar(); // brings this window back as it was
    CloseAppWindows();
    if (MainVisible()) {
        raise();
        activateWindow();
    } else {
        ShowSaved(true);
    }
    SetInputText(formula);
    btnCalcClick();
}
