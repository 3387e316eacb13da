/*
 * Fakes of the clipboard watch, tray probe, balloon notifier and application-activity query. Each
 * overrides the facility's query or action and answers from a public field that a test sets.
 * TFakeBalloons records every notification in call order instead of showing it.
 */
#pragma once
// Fakes of the desktop facilities, so that window tests decide what the desktop reports.

#include "AppActivity.h"
#include "Balloons.h"
#include "ClipboardWatch.h"
#include "TrayProbe.h"

#include <QList>
#include <QString>

class TFakeClipboardWatch : public TClipboardWatch {
public:
    bool Owns = false;
    bool OwnsClipboard() const override { return Owns; }
    // Lets a test raise Changed whenever it likes, as if the clipboard had just changed.
    void Fire() { emit Changed(); }
};

class TFakeTrayProbe : public TTrayProbe {
public:
    bool Present = true;
    bool Available() const override { return Present; }
};

class TFakeBalloons : public TBalloons {
public:
    struct TShown {
        QString Title;
        QString Text;
        int Msecs;
    };
    QList<TShown> Shown;
    void Show(const QString& title, const QString& text, int msecs) override {
        Shown.append({title, text, msecs});
    }
    // Only the texts, in the order shown, so a test can compare the notifications with one list.
    QStringList Texts() const {
        QStringList out;
        for (const TShown& s : Shown) out << s.Text;
        return out;
    }
};

class TFakeAppActivity : public TAppActivity {
public:
    bool Active = false;
    bool IsActive() const override { return Active; }
};
