// The written report of the history: for every entry its formula, weight, condensed formula and
// element table laid out with TABs, then every number coloured by its role.
#pragma once

#include "formats.h"

#include <QStringList>

#include <string>
#include <vector>

class QByteArray;
class QTextDocument;

// The report's lines for the entries in list order, each entry's block ending with an empty line.
// Uses the active weight set and short names; withShortNames adds the short-name lines.
std::vector<std::string> HistoryReportLines(const std::vector<std::string>& entries,
                                            bool withShortNames, const chem::TAmountStyle& style);

// Replaces the document's content by the lines, one paragraph each. Numbers after a letter or a
// closing bracket are lowered and blue, numbers after "{" raised and red, every other number
// green (with the TABs between the green numbers of a table line); the rest keeps the
// document's default look, so a font given to the document later reaches the whole report.
// Quickest on a new document that no window shows yet.
void WriteColouredReport(QTextDocument& document, const std::vector<std::string>& lines);

// The document as a text file: UTF-8 without byte-order mark, paragraphs separated by CR LF.
QByteArray ReportPlainText(const QTextDocument& document);
