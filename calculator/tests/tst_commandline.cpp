// Zerafin's command line: one formula list to open, made absolute against the start's working
// folder; everything else ends the start with the usage.
#include "CommandLine.h"

#include <QTest>

class TestCommandLine : public QObject {
    Q_OBJECT
private slots:
    // Each row gives the arguments without the program path, the expected absolute file, the exit
    // code, and a fragment of the message. Code -1 lets the start go on with no message, 0 is a
    // help request, and 2 is a mistake.
    void arguments_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("exitCode");
        // An empty fragment is found in any message, so those rows rest on the checks at the end
        // of the test.
        QTest::addColumn<QString>("message"); // a part of it
        const QString usage = "用法 / usage: Zerafin [文件 FILE]";
        // clang-format off
        QTest::newRow("nothing") << QStringList{} << "" << -1 << "";
        QTest::newRow("relative file") << QStringList{"list.txt"} << "/work/here/list.txt" << -1 << "";
        // Against /work/here, ".." drops "here" and "." drops out, which gives /work/a/list.txt.
        QTest::newRow("up a folder") << QStringList{"../a/./list.txt"} << "/work/a/list.txt" << -1 << "";
        QTest::newRow("absolute file") << QStringList{"/data/list.txt"} << "/data/list.txt" << -1 << "";
        QTest::newRow("spaces and Chinese") << QStringList{"化学式 列表 1.txt"} << "/work/here/化学式 列表 1.txt" << -1 << "";
        // After "--" no argument is read as an option, so names that start with a dash are files.
        QTest::newRow("after --, a name with a dash") << QStringList{"--", "-list.txt"} << "/work/here/-list.txt" << -1 << "";
        QTest::newRow("after --, --help is a name") << QStringList{"--", "--help"} << "/work/here/--help" << -1 << "";
        QTest::newRow("help") << QStringList{"--help"} << "" << 0 << usage;
        QTest::newRow("short help") << QStringList{"-h"} << "" << 0 << usage;
        // Help wins even after a file name, and no file is kept.
        QTest::newRow("help among files") << QStringList{"a.txt", "--help"} << "" << 0 << usage;
        QTest::newRow("unknown option") << QStringList{"-x"} << "" << 2 << "未知的选项 / unknown option: -x";
        // A long option with a value is still unknown.
        QTest::newRow("unknown long option") << QStringList{"--open=a.txt"} << "" << 2 << "unknown option: --open=a.txt";
        QTest::newRow("a lone dash") << QStringList{"-"} << "" << 2 << "unknown option: -";
        QTest::newRow("two files") << QStringList{"a.txt", "b.txt"} << "" << 2 << "只能打开一个文件 / only one file at a time";
        // An empty name is a mistake, not the same as giving no file.
        QTest::newRow("empty name") << QStringList{""} << "" << 2 << "empty file name";
        // clang-format on
    }
    void arguments() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, file);
        QFETCH(int, exitCode);
        QFETCH(QString, message);
        // ReadCommandLine is given the full list with the program path first, so each row leaves
        // that path out and it is added here.
        arguments.prepend("/usr/bin/Zerafin");
        // The working folder is passed in, so the expected paths do not depend on where the test
        // runs.
        const TCommandLine line = ReadCommandLine(arguments, "/work/here");
        QCOMPARE(line.File, file);
        QCOMPARE(line.ExitCode, exitCode);
        // On failure the whole message is printed.
        QVERIFY2(line.Message.contains(message), qPrintable(line.Message));
        if (exitCode > 0) { // the mistake first, then the usage
            QVERIFY(line.Message.startsWith("Zerafin: "));
            QVERIFY(line.Message.contains("用法 / usage:"));
        }
        if (exitCode < 0) QVERIFY(line.Message.isEmpty());
    }
};

// Qt Test runs these cases with a core application and no widgets.
QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_commandline.moc"
