#pragma once
// Fakes of the desktop facilities, so that window tests decide what the desktop reports.

#include "AppActivity.h"
#include "Balloons.h"
#include "ClipboardWatch.h"
#include "TrayProbe.h"

#include <QList>
#include <QString>

class FakeClipboardWatch : public ClipboardWatch {
public:
    bool owns = false;
    bool ownsClipboard() const override { return owns; }
    void fire() { emit changed(); }
};

class FakeTrayProbe : public TrayProbe {
public:
    bool present = true;
    bool available() const override { return present; }
};

class FakeBalloons : public Balloons {
public:
    struct Shown {
        QString title;
        QString text;
        int msecs;
    };
    QList<Shown> shown;
    void show(const QString& title, const QString& text, int msecs) override {
        shown.append({title, text, msecs});
    }
    QStringList texts() const {
        QStringList out;
        for (const Shown& s : shown) out << s.text;
        return out;
    }
};

class FakeAppActivity : public AppActivity {
public:
    bool active = false;
    bool isActive() const override { return active; }
};
