// The about box's name animation: the characters of the name one at a time, each at its own
// place, then the whole name.
#pragma once

#include <QString>

class TNameAnimation {
public:
    explicit TNameAnimation(QString name);

    // What shows before the first tick: the name's first character.
    QString Initial() const;
    // The text for this tick; moves on to the next step.
    QString Next();
    int Step() const { return step_; }

private:
    QString name_;
    int step_ = 0; // 0..length; length shows the whole name
};
