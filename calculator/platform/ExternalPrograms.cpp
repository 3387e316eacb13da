/*
 * Connects the program's outside actions to Qt: finding executables on the PATH, starting them
 * detached and opening files with the desktop's default program. StartDesktopCalculator goes
 * through these replaceable functions, so tests can swap them.
 */
#include "ExternalPrograms.h"

#include <QDesktopServices>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

const QStringList DesktopCalculators = {"gnome-calculator", "kcalc",        "galculator",
                                        "mate-calc",        "qalculate-qt", "xcalc"};

TExternalPrograms TExternalPrograms::System() {
    TExternalPrograms programs;
    programs.FindProgram = [](const QString& name) { return QStandardPaths::findExecutable(name); };
    programs.StartProgram = [](const QString& path) { return QProcess::startDetached(path, {}); };
    programs.OpenFile = [](const QString& path) {
        return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
    };
    return programs;
}

QString StartDesktopCalculator(const TExternalPrograms& programs) {
    for (const QString& name : DesktopCalculators) {
        const QString path = programs.FindProgram(name);
        // A program that is found but fails to start falls through to the next name.
        if (!path.isEmpty() && programs.StartProgram(path)) return path;
    }
    return {};
}
