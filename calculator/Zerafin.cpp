// Zerafin's entry: one running copy per user, the main window, the message loop.
#include "AppPaths.h"
#include "Main.h"
#include "Settings.h"
#include "Shell.h"
#include "SingleInstance.h"
#include "TerminationSignals.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    // Without any display Qt would abort with a long message: say it in one line instead.
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY") &&
        !std::getenv("QT_QPA_PLATFORM")) {
        std::fprintf(stderr, "Zerafin: no display to show the window on (DISPLAY is not set). "
                             "For formulas on the command line use zerafin-calc.\n");
        return 1;
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName("Zerafin");
    QApplication::setApplicationDisplayName(TMainForm::Caption);
    QApplication::setApplicationVersion("6.5.0");
    QApplication::setQuitOnLastWindowClosed(false);

    TSingleInstance instance("zerafin");
    switch (instance.Start()) {
    case TSingleInstance::TRole::HandedOver:
    case TSingleInstance::TRole::Silent:
        return 0;
    case TSingleInstance::TRole::Primary:
        break;
    }

    // Read before any window exists: the run starts in the main window or in compact mode.
    const bool compact = ReadIsSimpleForm(SettingsFilePath().toStdString());
    TMainForm mainForm(SettingsFilePath());
    MainForm = &mainForm;
    QObject::connect(&instance, &TSingleInstance::ShowRequested, &mainForm, &TMainForm::ResetForm);
    TTerminationSignals termination;
    QObject::connect(&termination, &TTerminationSignals::Terminate, &mainForm,
                     &TMainForm::ExitClick);
    mainForm.ShowAtStart(compact);
    const int result = app.exec();
    MainForm = nullptr;
    return result;
}
