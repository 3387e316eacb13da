#include "FormulaRuns.h"

namespace {

// What the character before a number says about it.
enum TState { StateOther = 0, StateClosing = 1, StateIsotope = -1 };

TState StateAfter(QChar c) {
    const char16_t u = c.unicode();
    if ((u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z')) return StateClosing;
    switch (u) {
    case u')':
    case u']':
    case u'}':
    case u'>':
        return StateClosing;
    case u'{':
        return StateIsotope;
    default:
        return StateOther;
    }
}

TRunRole RoleOf(TState state) {
    switch (state) {
    case StateClosing:
        return TRunRole::Count;
    case StateIsotope:
        return TRunRole::IsotopeMass;
    case StateOther:
        break;
    }
    return TRunRole::Coefficient;
}

} // namespace

QVector<TFormulaRun> SplitFormulaRuns(const QString& text) {
    QVector<TFormulaRun> runs;
    const int length = static_cast<int>(text.size());
    const QChar* chars = text.constData();
    TState state = StateOther;
    int i = 0;
    while (i < length) {
        const int start = i;
        if (IsFormulaNumberChar(chars[i])) {
            while (i < length && IsFormulaNumberChar(chars[i])) ++i;
            runs.push_back({start, i - start, RoleOf(state)});
        } else {
            for (; i < length && !IsFormulaNumberChar(chars[i]); ++i) state = StateAfter(chars[i]);
            runs.push_back({start, i - start, TRunRole::Plain});
        }
    }
    return runs;
}
