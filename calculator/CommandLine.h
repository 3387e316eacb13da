// What Zerafin's command line asks for: nothing (show the window), a formula list to open in the
// batch window, or a mistake that ends the start with a usage line.
//
//   Zerafin [FILE]        FILE: a formula list, one formula per line
//   Zerafin -- FILE       for a FILE whose name starts with "-"
//   Zerafin --help | -h   the usage on standard output
//
// One file only: desktop launchers start the program once per file. Anything else (an unknown
// option, a second file, an empty name) is refused with the usage line, so that a mistyped
// option never opens a file of that name.
#pragma once

#include <QString>
#include <QStringList>

struct TCommandLine {
    // The file to open, absolute (made so against the working folder of this start, since a
    // running copy that takes it over works in another folder); empty: none.
    QString File;
    // -1: go on starting. Otherwise the start ends with this status after Message is printed
    // (on standard output for 0, on standard error otherwise).
    int ExitCode = -1;
    QString Message;
};

// arguments: the program's arguments, the program itself first (as QCoreApplication gives them,
// Qt's own options already taken out).
TCommandLine ReadCommandLine(const QStringList& arguments, const QString& workingFolder);

// "用法 / usage: Zerafin [文件 FILE]" and what it does, for --help and for mistakes.
QString CommandLineUsage();
