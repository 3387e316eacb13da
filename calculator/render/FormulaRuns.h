// The role of every number in a formula: count, isotope mass number or coefficient.
#pragma once

#include <QString>
#include <QVector>

enum class TRunRole { Plain, Count, IsotopeMass, Coefficient };

struct TFormulaRun {
    int Start;
    int Length;
    TRunRole Role;
};

// "0".."9" and "."; a maximal sequence of them is one number.
inline bool IsFormulaNumberChar(QChar c) {
    const char16_t u = c.unicode();
    return (u >= u'0' && u <= u'9') || u == u'.';
}

// Alternating runs of non-number and number characters, from the start, covering the whole text.
// A number's role follows the last non-number character before it: a letter or a closing bracket
// makes it a count, "{" an isotope mass number, anything else (or the start) a coefficient.
// Non-number runs have the role Plain.
QVector<TFormulaRun> SplitFormulaRuns(const QString& text);
