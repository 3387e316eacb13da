/*
 * Parses the argument list into at most one absolute file path, a help request, or a refusal.
 * ReadCommandLine walks the arguments after the program's name. Options are recognised only before
 * a "--"; after it, every argument is taken as a file. Both Refuse and --help return with ExitCode
 * set, which tells the caller to stop starting.
 */
#include "CommandLine.h"

#include <QDir>

QString CommandLineUsage() {
    return QStringLiteral(
        "用法 / usage: Zerafin [文件 FILE]\n"
        "  打开 Zerafin；给出文件时，在“批量计算”窗口中载入这个化学式列表（每行一个化学式）。\n"
        "  Starts Zerafin; with a FILE, loads that formula list (one formula per line) into the\n"
        "  batch window. When Zerafin already runs, the running copy opens it.\n"
        "  Zerafin -- FILE   for a file whose name starts with \"-\"\n");
}

namespace {

TCommandLine Refuse(const QString& why) {
    TCommandLine line;
    // Status 2 marks a usage mistake, apart from 0 for --help.
    line.ExitCode = 2;
    line.Message = QStringLiteral("Zerafin: %1\n").arg(why) + CommandLineUsage();
    return line;
}

} // namespace

TCommandLine ReadCommandLine(const QStringList& arguments, const QString& workingFolder) {
    QStringList files;
    bool optionsEnd = false;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        // A second "--" after the first one is taken as a file name, since optionsEnd is already
        // set by then.
        if (!optionsEnd && argument == u"--") {
            optionsEnd = true;
        } else if (!optionsEnd && (argument == u"--help" || argument == u"-h")) {
            TCommandLine line;
            line.ExitCode = 0;
            line.Message = CommandLineUsage();
            return line;
        } else if (!optionsEnd && argument.startsWith(u'-')) {
            return Refuse(QStringLiteral("未知的选项 / unknown option: %1").arg(argument));
        } else if (argument.isEmpty()) {
            return Refuse(QStringLiteral("文件名为空 / empty file name"));
        } else {
            files << argument;
        }
    }
    // The count is checked only after the loop, so "a b --help" still returns the usage with
    // status 0, because the help branch returns as soon as it is reached.
    if (files.size() > 1)
        return Refuse(QStringLiteral("只能打开一个文件 / only one file at a time"));
    TCommandLine line;
    if (!files.isEmpty())
        line.File = QDir::cleanPath(QDir(workingFolder).absoluteFilePath(files[0]));
    return line;
}
