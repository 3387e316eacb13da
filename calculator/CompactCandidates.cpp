/*
 * Keeps the compact bar's letter-case readings and which one Enter or the arrows give next.
 * TextChanged refills the list on each edit. taken_ records that the box now holds a reading, so
 * the edit this causes does not replace the list.
 */
#include "CompactCandidates.h"

#include "FormulaInput.h"

void TCompactCandidates::TextChanged(const QString& raw, const std::string& expanded,
                                     bool typedAngles, int code) {
    // After a reading was taken, an edit whose text equals the first reading apart from case keeps
    // the list and the index.
    if (!items_.isEmpty() && taken_ && raw.toUpper() == items_.first().toUpper()) return;
    taken_ = false;
    if ((code == 0 || code == 5) && !typedAngles) {
        const TCaseCandidates found = SearchCaseCandidates(expanded);
        items_ = found.items;
        index_ = found.best >= 0 ? found.best : 0;
    } else {
        items_.clear();
    }
}

std::optional<QString> TCompactCandidates::Enter() {
    if (taken_ || index_ < 0 || index_ >= items_.size()) return std::nullopt;
    taken_ = true;
    return items_[index_];
}

std::optional<QString> TCompactCandidates::Walk(int step) {
    if (items_.isEmpty()) return std::nullopt;
    const int count = static_cast<int>(items_.size());
    if (index_ < 0) index_ = count - 1;
    if (index_ >= count) index_ = 0;
    taken_ = true;
    const QString taken = items_[index_];
    // index_ may leave the range here; the next Walk wraps it, so Up from 0 continues with the
    // last reading.
    index_ += step;
    return taken;
}
