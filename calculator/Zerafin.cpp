// Zerafin's entry: one running copy per user, the main window, the message loop.
#include "AppIcon.h"
#include "AppPaths.h"
#include "CommandLine.h"
#include "FormulaListOpener.h"
#include "Main.h"
#include "Settings.h"
#include "Shell.h"
#include "SingleInstance.h"
#include "TerminationSignals.h"

#include <QApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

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
    QApplication::setDesktopFileName("zerafin"); // its launcher, for the desktop's task bar
    // No display name: Qt would append it to every window title ("设置 — Zerafin 6.5.0").
    QApplication::setApplicationVersion("6.5.0");
    // The interface is Chinese whatever the locale, so Qt's own texts (message box and file
    // dialog buttons, edit menus) are too.
    QTranslator qtTexts;
    if (qtTexts.load(QLocale(QLocale::Chinese, QLocale::China), "qtbase", "_",
                     QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtTexts);
    QApplication::setQuitOnLastWindowClosed(false);
    QApplication::setWindowIcon(ZerafinIcon()); // the main window's and every dialog's

    // "Zerafin FILE" opens a formula list in the batch window, also in a copy already running.
    const TCommandLine commandLine =
        ReadCommandLine(QApplication::arguments(), QDir::currentPath());
    if (commandLine.ExitCode >= 0) {
        std::fputs(qPrintable(commandLine.Message), commandLine.ExitCode == 0 ? stdout : stderr);
        return commandLine.ExitCode;
    }

    TSingleInstance instance("zerafin");
    instance.AcceptCommands({TFormulaListOpener::Command});
    const TSingleInstance::TRole role =
        commandLine.File.isEmpty() ? instance.Start()
                                   : instance.Start(TFormulaListOpener::Command, commandLine.File);
    switch (role) {
    case TSingleInstance::TRole::Primary:
        break;
    case TSingleInstance::TRole::HandedOver:
        return 0;
    case TSingleInstance::TRole::NoAnswer:
    case TSingleInstance::TRole::Refused:
        std::fprintf(stderr, "%s\n", qPrintable(TSingleInstance::Explain(role, "Zerafin")));
        return 1;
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
    TFormulaListOpener formulaLists(*mainForm.frmBatch, mainForm, [&] { mainForm.ResetForm(); });
    QObject::connect(&instance, &TSingleInstance::Requested, &formulaLists,
                     &TFormulaListOpener::Request);
    if (!commandLine.File.isEmpty()) formulaLists.Open(commandLine.File);
    const int result = app.exec();
    MainForm = nullptr;
    return result;
}
