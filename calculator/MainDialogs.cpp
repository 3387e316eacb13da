// The main window's dialogs: settings (and what it changes afterwards) and the about box.
#include "AboutForm.h"
#include "Main.h"
#include "ModalWindow.h"
#include "Setting.h"
#include "Settings.h"
#include "Shell.h"
#include "Simple.h"
#include "shortnames.h"

#include <QAction>

TSettingForm& TMainForm::SettingForm() {
    if (!settingForm_) settingForm_ = new TSettingForm(settingsPath_, this);
    return *settingForm_;
}

TAboutBox& TMainForm::AboutBox() {
    if (!aboutBox_)
        aboutBox_ =
            new TAboutBox(TAboutBox::ChangeLogFilePath(), TAboutBox::SystemUrlOpener(), this);
    return *aboutBox_;
}

void TMainForm::OptionsClick() {
    ShowModalLikeMain(SettingForm(), *this);
    ApplySettings();
}

void TMainForm::AboutClick() {
    ShowModalLikeMain(AboutBox(), *this);
}

void TMainForm::ApplyTranslucency() {
    // Shown opaque by desktops without a compositing manager; the setting is kept all the same.
    setWindowOpacity(Settings.OpBlend ? Settings.AlphaBlend / 255.0 : 1.0);
}

void TMainForm::ApplySettings() {
    ApplyTranslucency();
    simpleForm->ApplyTranslucency();
    // The bar is always on top and the dialog could not change the main window's state meanwhile:
    // the main window keeps its own until compact mode ends.
    if (!CompactModeActive) ApplyOnTop();
    chem::ShortNamesEnabled = Settings.OpShort;
}
