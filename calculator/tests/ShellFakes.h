// Stand-ins for the tray's platform pieces: a balloon sender that records what it was asked to
// show, and a tray that is there or not as the test says.
#pragma once

#include "BalloonSender.h"
#include "TrayProbe.h"

#include <QList>
#include <QString>

struct TShownBalloon {
    quint32 id;
    QString title;
    QString text;
    int msecs;
};

class TFakeBalloonSender : public TBalloonSender {
    Q_OBJECT
public:
    QList<TShownBalloon> shown;

    quint32 Show(const QString& title, const QString& text, int msecs) override {
        shown.append({nextId_, title, text, msecs});
        return nextId_++;
    }
    // The user clicks the balloon with this id.
    void Click(quint32 id) { emit Clicked(id); }
    TShownBalloon Last() const {
        return shown.isEmpty() ? TShownBalloon{0, {}, {}, 0} : shown.last();
    }

private:
    quint32 nextId_ = 1;
};

class TFakeTrayProbe : public TTrayProbe {
    Q_OBJECT
public:
    explicit TFakeTrayProbe(bool available) : available_(available) {}
    bool Available() const override { return available_; }
    void Appear() {
        available_ = true;
        emit Appeared();
    }
    void GoAway() { available_ = false; }
    // A tray that comes after the probe has stopped looking: no signal.
    void ComeUnannounced() { available_ = true; }

private:
    bool available_;
};
