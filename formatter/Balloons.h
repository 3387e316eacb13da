#pragma once
// Short notices ("balloons") at the tray icon. Without a tray they appear as a tooltip over the
// window while it is shown, so that a click on "使用说明" still shows the usage text.

#include <QString>

class QSystemTrayIcon;
class QWidget;
class TrayProbe;

class Balloons {
public:
    virtual ~Balloons() = default;
    virtual void show(const QString& title, const QString& text, int msecs) = 0;
};

class TrayBalloons : public Balloons {
public:
    TrayBalloons(QSystemTrayIcon* icon, const TrayProbe* tray, QWidget* window);
    void show(const QString& title, const QString& text, int msecs) override;

private:
    QSystemTrayIcon* icon_;
    const TrayProbe* tray_;
    QWidget* window_;
};
