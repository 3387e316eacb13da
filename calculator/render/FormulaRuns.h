// The role of every number in a formula: count, isotope mass number or coefficient.
#pragma once

#include <QColor>
#include <QString>
#include <QVector>

enum class TRunRole { Plain, Count, IsotopeMass, Coefficient };

// The colour of a number by its role, wherever formulas are shown: counts blue, isotope mass
// numbers red, coefficients green. Plain runs have none of their own (an invalid colour): they
// keep the text colour of where they are shown.
QColor RoleColour(TRunRole role);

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

// The role a number takes from the character before it: a letter or a closing bracket makes it a
// count, "{" an isotope mass number, anything else (or the start) a coefficient.
inline TRunRole NumberRoleAfter(QChar c) {
    const char16_t u = c.unicode();
    if ((u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z')) return TRunRole::Count;
    switch (u) {
    case u')':
    case u']':
    case u'}':
    case u'>':
        return TRunRole::Count;
    case u'{':
        return TRunRole::IsotopeMass;
    default:
        return TRunRole::Coefficient;
    }
}

// Calls visit(run) for each run of SplitFormulaRuns, without building the list: the candidate
// list measures a thousand formulas on a keystroke.
template <class Visit> void ForEachFormulaRun(const QString& text, Visit&& visit) {
    const int length = static_cast<int>(text.size());
    const QChar* chars = text.constData();
    TRunRole numberRole = TRunRole::Coefficient;
    int i = 0;
    while (i < length) {
        const int start = i;
        if (IsFormulaNumberChar(chars[i])) {
            while (i < length && IsFormulaNumberChar(chars[i])) ++i;
            visit(TFormulaRun{start, i - start, numberRole});
        } else {
            while (i < length && !IsFormulaNumberChar(chars[i])) ++i;
            numberRole = NumberRoleAfter(chars[i - 1]);
            visit(TFormulaRun{start, i - start, TRunRole::Plain});
        }
    }
}

// Alternating runs of non-number and number characters, from the start, covering the whole text.
// A number's role follows the last non-number character before it (NumberRoleAfter).
// Non-number runs have the role Plain.
QVector<TFormulaRun> SplitFormulaRuns(const QString& text);
