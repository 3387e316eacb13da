// The desktop's calculator and the help page: outside programs that Zerafin only starts.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>

struct TExternalPrograms {
    // Finds a program on the PATH (empty when missing); replaceable in tests.
    std::function<QString(const QString&)> FindProgram;
    // Starts a program detached; false when it could not start.
    std::function<bool(const QString&)> StartProgram;
    // Opens a file with the desktop's default program.
    std::function<bool(const QString&)> OpenFile;

    static TExternalPrograms System();
};

// The calculators tried, first found wins.
extern const QStringList DesktopCalculators;

// The path of the calculator started, or empty when none is installed.
QString StartDesktopCalculator(const TExternalPrograms& programs);
