// Where Zerafin finds the files it ships with (manual, version history): beside the program in
// the build tree or an unpacked copy, else in the installed tree the program runs from
// (PREFIX/bin/Zerafin beside PREFIX/share/zerafin and PREFIX/share/doc/zerafin), so any PREFIX
// and DESTDIR work without paths compiled in.
#pragma once

#include <QString>

// The first existing one of programFolder/name, programFolder/../share/zerafin/name and
// programFolder/../share/doc/zerafin/name; programFolder/name when there is none, so a message
// names the place a user looks first.
QString FindShippedFile(const QString& programFolder, const QString& name);

// The same for the running program.
QString ShippedFilePath(const QString& name);

// The program runs from an installed tree (programFolder/../share/zerafin exists). Such a
// folder belongs to the system, also when it is writable (root), so the settings never go there.
bool RunsInstalled(const QString& programFolder);
