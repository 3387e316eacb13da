// Pelbar's "登录时自动启动": the launcher written to and removed from an autostart folder, its
// Exec key for any program path, and the tray menu item that follows the file.
#include "Autostart.h"
#include "OffscreenTestMain.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

// Each test builds a TAutostart over a folder inside one temporary directory, so no launcher is
// written to the user's real autostart folder.
class TAutostartTest : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;

    // Two levels below the temporary directory, so enabling must create both the config folder and
    // the autostart folder inside it.
    QString Folder() const { return dir_.filePath("config/autostart"); }

    // An absent or unreadable launcher reads as an empty byte array.
    QByteArray ReadLauncher() const {
        QFile file(Folder() + "/pelbar.desktop");
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

private slots:
    void init() {
        QVERIFY(dir_.isValid());
        // The temporary directory lives as long as the test object, so each test first removes the
        // config tree the previous test left.
        QDir(dir_.filePath("config")).removeRecursively();
    }

    void enableWritesTheLauncherAndDisableRemovesIt() {
        const TAutostart autostart(Folder(), "/usr/bin/Pelbar");
        QVERIFY(!autostart.Enabled());
        QString error;
        QVERIFY2(autostart.SetEnabled(true, &error), qPrintable(error)); // folder made as needed
        QCOMPARE(autostart.FilePath(), Folder() + "/pelbar.desktop");
        QVERIFY(autostart.Enabled());
        const QByteArray text = ReadLauncher();
        QVERIFY(text.startsWith("[Desktop Entry]\n"));
        QVERIFY(text.contains("\nExec=/usr/bin/Pelbar\n"));
        QVERIFY(text.contains("\nType=Application\n"));
        // The byte comparison that follows shows that a second enable leaves the launcher exactly
        // as the first one wrote it.
        QVERIFY(autostart.SetEnabled(true, &error)); // again: still one launcher, the same
        QCOMPARE(ReadLauncher(), text);
        QVERIFY(autostart.SetEnabled(false, &error));
        QVERIFY(!QFile::exists(autostart.FilePath()));
        QVERIFY(!autostart.Enabled());
        // Disabling twice must also succeed, even though the second call finds no file.
        QVERIFY(autostart.SetEnabled(false, &error)); // nothing to remove is no failure
    }

    // Each row pairs a program path with the exact Exec line expected in the file. A path with a
    // blank is quoted. Inside the quotes, a dollar or a quote gets a backslash that is itself
    // escaped again, so "$" becomes \\$ and a quote becomes \\\". A percent is doubled.
    void execKeyForAnyProgramPath_data() {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QByteArray>("exec"); // as it stands in the file
        QTest::newRow("plain") << "/usr/bin/Pelbar" << QByteArray("Exec=/usr/bin/Pelbar");
        QTest::newRow("blank") << "/home/li ming/build/Pelbar"
                               << QByteArray("Exec=\"/home/li ming/build/Pelbar\"");
        QTest::newRow("dollar and quote")
            << "/tmp/a$b\"c/Pelbar" << QByteArray("Exec=\"/tmp/a\\\\$b\\\\\"c/Pelbar\"");
        QTest::newRow("percent, a field code otherwise")
            << "/tmp/100%/Pelbar" << QByteArray("Exec=/tmp/100%%/Pelbar");
        QTest::newRow("Chinese folder")
            << "/home/李明/Pelbar" << QString("Exec=/home/李明/Pelbar").toUtf8();
    }
    void execKeyForAnyProgramPath() {
        QFETCH(QString, program);
        QFETCH(QByteArray, exec);
        const QByteArray entry = TAutostart::Entry(program);
        // The surrounding newlines make this a whole-line match, so an Exec value with anything
        // extra fails the row.
        QVERIFY2(entry.contains("\n" + exec + "\n"), entry.constData());
        // The desktop's own validator agrees the launcher is well formed.
        const QString validator = QStandardPaths::findExecutable("desktop-file-validate");
        // When desktop-file-validate is not installed, only the text match above is checked.
        if (validator.isEmpty()) return;
        QFile file(dir_.filePath("pelbar.desktop"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(entry);
        file.close();
        QProcess check;
        check.start(validator, {file.fileName()});
        QVERIFY(check.waitForFinished());
        QCOMPARE(check.exitCode(), 0);
        // A zero exit code is not enough on its own: any "error" in the validator's output also
        // fails the row.
        QVERIFY2(!check.readAllStandardOutput().contains("error"), entry.constData());
    }

    // Each row is a line that desktop settings append to switch a launcher off while keeping the
    // file.
    void launcherSwitchedOffByTheUserCountsAsOff_data() {
        QTest::addColumn<QByteArray>("line");
        QTest::newRow("Hidden") << QByteArray("Hidden=true");
        QTest::newRow("GNOME") << QByteArray("X-GNOME-Autostart-enabled=false");
    }
    void launcherSwitchedOffByTheUserCountsAsOff() {
        QFETCH(QByteArray, line);
        const TAutostart autostart(Folder(), "/usr/bin/Pelbar");
        QString error;
        QVERIFY(autostart.SetEnabled(true, &error));
        QFile file(autostart.FilePath());
        QVERIFY(file.open(QIODevice::Append));
        file.write(line + "\n");
        file.close();
        // Enabled therefore depends on the launcher's contents, not just on the file existing.
        QVERIFY(!autostart.Enabled());
        // Choosing the item again switches it on again.
        QVERIFY(autostart.SetEnabled(true, &error));
        QVERIFY(autostart.Enabled());
        // Re-enabling rewrites the whole launcher, so the appended line is gone.
        QVERIFY(!ReadLauncher().contains(line));
    }

    void aFolderThatCannotBeMadeIsReported() {
        // The folder's parent is a regular file: nobody, root included, can make it.
        QFile blocker(dir_.filePath("config"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        const TAutostart autostart(Folder(), "/usr/bin/Pelbar");
        QString error;
        QVERIFY(!autostart.SetEnabled(true, &error));
        // The message must name the folder that could not be made.
        QVERIFY2(error.contains(Folder()), qPrintable(error));
        QVERIFY(!autostart.Enabled());
        // Removes the blocking file so the next test can create config again.
        QVERIFY(QFile::remove(dir_.filePath("config")));
    }

    void menuItemFollowsTheFile() {
        QMenu menu;
        const TAutostart autostart(Folder(), "/usr/bin/Pelbar");
        QAction* item = AddAutostartAction(menu, autostart);
        QCOMPARE(item->text(), QString("登录时自动启动"));
        QVERIFY(item->isCheckable());
        QVERIFY(!item->isChecked());
        // Triggering a checkable action toggles its check, and the file is expected to follow the
        // new state.
        item->trigger();
        QVERIFY(item->isChecked());
        QVERIFY(autostart.Enabled());
        // Removed behind Pelbar's back (another session, the desktop's settings): the check
        // follows when the menu opens.
        QVERIFY(QFile::remove(autostart.FilePath()));
        // Emitting aboutToShow stands in for opening the menu, which is when the item checks the
        // file again.
        emit menu.aboutToShow();
        QVERIFY(!item->isChecked());
        item->trigger();
        QVERIFY(autostart.Enabled());
        // A second trigger switches autostart off and removes the file.
        item->trigger();
        QVERIFY(!item->isChecked());
        QVERIFY(!QFile::exists(autostart.FilePath()));
    }
};

DESKTOP_OFFSCREEN_TEST_MAIN(TAutostartTest)
#include "tst_autostart.moc"
