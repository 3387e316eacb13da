#include "NameAnimation.h"

#include <utility>

TNameAnimation::TNameAnimation(QString name) : name_(std::move(name)) {}

QString TNameAnimation::Initial() const {
    return name_.left(1);
}

QString TNameAnimation::Next() {
    const int length = static_cast<int>(name_.size());
    QString text;
    if (step_ < length) {
        // Two blanks stand for a character that is not shown, so each one keeps its place.
        for (int place = 0; place < length; ++place)
            text += place == step_ ? QString(name_[place]) : QStringLiteral("  ");
    } else {
        text = name_;
    }
    step_ = (step_ + 1) % (length + 1);
    return text;
}
