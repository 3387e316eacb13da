// The compact bar's letter-case readings, never shown as a list: Enter takes the most likely one,
// Down and Up walk through them.
#pragma once

#include <QString>
#include <QStringList>

#include <optional>
#include <string>

class TCompactCandidates {
public:
    // After each change of the bar's text: raw as typed, its expansion, whether it holds typed
    // angle brackets and the expansion's check code. A text set from the readings themselves
    // keeps them.
    void TextChanged(const QString& raw, const std::string& expanded, bool typedAngles, int code);

    // Enter: the reading to put into the box, once; nothing when one was already taken or there
    // is none.
    std::optional<QString> Enter();
    // Down (step +1) and Up (step -1): the reading at the current index (wrapped into range),
    // then the index moves on. Nothing when there are no readings.
    std::optional<QString> Walk(int step);

    const QStringList& Items() const { return items_; } // CompactCandidates
    int Index() const { return index_; }                // CompactCandidateIndex
    bool Taken() const { return taken_; }               // CompactCandidateTaken

private:
    QStringList items_;
    int index_ = 0;
    bool taken_ = false;
};
