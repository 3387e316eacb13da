// Pelbar: turns the numbers of chemical formulas in copied text into subscripts and puts the
// result back on the clipboard as rich text. One copy per user; a second start shows the first.

#include "DisplayCheck.h"
#include "PelbarMain.h"
#include "SingleInstance.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>
#include <cstdio>

int main(int argc, char* argv[]) {
    if (!DisplayCheck::displayExpected(argc, argv)) {
        std::fputs(DisplayCheck::noDisplayMessage(), stderr);
        return 1;
    }
    DisplayCheck::preferX11(argc, argv);

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Pelbar"));
    QApplication::setDesktopFileName(QStringLiteral("pelbar"));
    QApplication::setQuitOnLastWindowClosed(false); // the window hides to the tray

    SingleInstance instance(SingleInstance::defaultDirectory());
    if (!instance.claim()) {
        if (instance.handOver()) return 0;
        // The running copy may have ended in between: then this start takes over.
        if (!instance.claim()) {
            std::fputs("Pelbar: 另一个 Pelbar 正在运行，但没有应答 / another Pelbar is running "
                       "but does not answer.\n",
                       stderr);
            return 1;
        }
    }

    // Qt's own dialogs (the font dialog) and context menus in Chinese, when installed.
    QTranslator qtTexts;
    if (qtTexts.load(QLocale(QLocale::Chinese, QLocale::China), QStringLiteral("qtbase"),
                     QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtTexts);

    TPelbar window;
    QObject::connect(&instance, &SingleInstance::showRequested, &window, &TPelbar::ResetForm);
    window.show();
    return QApplication::exec();
}
