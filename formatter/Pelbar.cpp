// Pelbar: turns the numbers of chemical formulas in copied text into subscripts and puts the
// result back on the clipboard as rich text. One copy per user; a second start shows the first.

#include "DisplayCheck.h"
#include "FreedMemory.h"
#include "PelbarMain.h"
#include "SingleInstance.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>
#include <cstdio>

int main(int argc, char* argv[]) {
    if (!DisplayCheck::DisplayExpected(argc, argv)) {
        std::fputs(DisplayCheck::NoDisplayMessage(), stderr);
        return 1;
    }
    DisplayCheck::PreferX11(argc, argv);
    KeepLargeBlocksApart(); // a long text's memory goes back when it is freed

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Pelbar"));
    QApplication::setDesktopFileName(QStringLiteral("pelbar"));
    QApplication::setQuitOnLastWindowClosed(false); // the window hides to the tray

    TSingleInstance instance(QStringLiteral("pelbar"));
    switch (const TSingleInstance::TRole role = instance.Start()) {
    case TSingleInstance::TRole::Primary:
        break;
    case TSingleInstance::TRole::HandedOver:
        return 0;
    case TSingleInstance::TRole::NoAnswer:
    case TSingleInstance::TRole::Refused:
        std::fprintf(stderr, "%s\n", qPrintable(TSingleInstance::Explain(role, "Pelbar")));
        return 1;
    }

    // Qt's own dialogs (the font dialog) and context menus in Chinese, when installed.
    QTranslator qtTexts;
    if (qtTexts.load(QLocale(QLocale::Chinese, QLocale::China), QStringLiteral("qtbase"),
                     QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtTexts);

    TPelbar window;
    QObject::connect(&instance, &TSingleInstance::ShowRequested, &window, &TPelbar::ResetForm);
    window.show();
    return QApplication::exec();
}
