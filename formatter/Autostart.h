// "登录时自动启动": Pelbar's launcher in the user's autostart folder
// ($XDG_CONFIG_HOME/autostart/pelbar.desktop, usually ~/.config/autostart), written or removed.
#pragma once

#include <QString>

class QAction;
class QMenu;

class TAutostart {
public:
    // folder: the autostart folder; program: the program the launcher starts.
    TAutostart(QString folder, QString program);
    // The user's autostart folder and the running program.
    static TAutostart ForThisProgram();

    QString FilePath() const;
    // The launcher is there and the desktop would run it (not switched off by the user with
    // Hidden=true or X-GNOME-Autostart-enabled=false).
    bool Enabled() const;
    // Writes (whole, or not at all) or removes the launcher; false with the reason otherwise.
    bool SetEnabled(bool on, QString* error) const;

    // The launcher's text; the program quoted as the desktop's Exec key wants it.
    static QByteArray Entry(const QString& program);

private:
    QString folder_;
    QString program_;
};

// The tray menu's checkable item "登录时自动启动", its check read from the file whenever the menu
// opens; a failure is shown in a message box.
QAction* AddAutostartAction(QMenu& menu,
                            const TAutostart& autostart = TAutostart::ForThisProgram());
