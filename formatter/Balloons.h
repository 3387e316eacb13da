#pragma once
// Short notices ("balloons"): through the desktop's notification service, or at the tray icon.
// With neither they appear as a tooltip over the window while it is shown, so that a click on
// "使用说明" still shows the usage text.

#include "Notifier.h"

#include <QString>

class QSystemTrayIcon;
class QWidget;

class TBalloons {
public:
    virtual ~TBalloons() = default;
    virtual void Show(const QString& title, const QString& text, int msecs) = 0;
};

class TTrayBalloons : public TBalloons {
public:
    TTrayBalloons(QSystemTrayIcon* icon, QWidget* window);
    void Show(const QString& title, const QString& text, int msecs) override;

private:
    TNotifier notifier_;
    QWidget* window_;
};
