// Test helper: a tray icon and one balloon through TNotifier, on the session's bus.
// usage: desktop_notify_probe TITLE TEXT
// Waits (up to 15 s) for a tray, shows the icon and then the balloon, prints "shown 1" (or
// "shown 0" when there was nowhere to show it) and, when the balloon is clicked,
// "clicked TITLE|TEXT"; ends after the click, or after 60 s.
#include "Notifier.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPixmap>
#include <QSystemTrayIcon>
#include <QTimer>
#include <cstdio>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc < 3) {
        std::fputs("usage: desktop_notify_probe TITLE TEXT\n", stderr);
        return 64;
    }
    const QString title = QString::fromUtf8(argv[1]);
    const QString text = QString::fromUtf8(argv[2]);
    QPixmap picture(22, 22);
    picture.fill(Qt::darkGreen);
    QSystemTrayIcon icon{QIcon(picture)};
    TNotifier notifier(QStringLiteral("NotifyProbe"));
    notifier.SetTrayIcon(&icon);
    QObject::connect(&notifier, &TNotifier::Clicked, [](const QString& t, const QString& x) {
        std::printf("clicked %s|%s\n", t.toUtf8().constData(), x.toUtf8().constData());
        std::fflush(stdout);
        QCoreApplication::quit();
    });

    QElapsedTimer waited;
    waited.start();
    QTimer trayWait;
    QObject::connect(&trayWait, &QTimer::timeout, [&] {
        if (!QSystemTrayIcon::isSystemTrayAvailable() && waited.elapsed() < 15000) return;
        trayWait.stop();
        icon.show();
        // Let the icon dock before the balloon points at it.
        QTimer::singleShot(1000, [&] {
            std::printf("shown %d\n",
                        notifier.Show(title, text, TNotifier::TIcon::Information, 30000) ? 1 : 0);
            std::fflush(stdout);
        });
    });
    trayWait.start(100);
    QTimer::singleShot(60000, [] { QCoreApplication::exit(1); });
    return QApplication::exec();
}
