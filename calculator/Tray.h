// Zerafin in the notification area: the tray icon with its menu popTray, the balloons, and what a
// click on the icon or on a balloon does.
#pragma once

#include "TrayRules.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <QSystemTrayIcon>

#include <memory>
#include <utility>
#include <vector>

class QAction;
class QMenu;
class QTimer;
class TBalloonSender;
class TMainForm;
class TSimpleForm;
class TTrayProbe;

class TTray : public QObject {
    Q_OBJECT
public:
    TTray(TMainForm& main, TSimpleForm& bar);
    ~TTray() override;

    QSystemTrayIcon* trayIcon;
    QMenu* popTray;
    QAction* NShow;
    QAction* nSimple;
    QAction* nClip;
    QAction* historyAction;
    QMenu* nTool;
    QAction* batchAction;
    QAction* unsaturationAction;
    QAction* calculatorAction;
    QAction* optionsAction;
    QMenu* nHelp;
    QAction* helpAction;
    QAction* aboutAction;
    QAction* nExit;

    // Replace the platform pieces (tests use fakes). The sender's clicks are connected here.
    void SetBalloonSender(std::unique_ptr<TBalloonSender> sender);
    void SetTrayProbe(std::unique_ptr<TTrayProbe> probe);
    TBalloonSender& Balloons() const { return *balloons_; }

    // A tray is there to hold the icon (and so to hide the main window in).
    bool Available() const;

    // An information balloon ("Zerafin提示"); a click on it does nothing.
    void ShowHint(const QString& text);
    // The hint at start: it points at the icon, so it waits for a tray that shows up late.
    void ShowStartHint(const QString& text);
    // The balloon of a copied formula: a click on it calculates the formula in the main window.
    void ShowFormulaBalloon(const QString& formula, const QString& weight);

    // While a window of ours is hidden into the tray, the tray is looked for this often.
    static constexpr int TrayWatchMsecs = 2000;
    QTimer* trayWatch;
    // A tray that went away (a panel that quit or restarts) must not take the hidden window with
    // it: the main window comes back minimised on the task bar, the compact bar comes back. A
    // tray that comes only after the probe has given up looking gets the icon.
    void CheckTrayStillThere();

    // What is on screen now, for the menu and the clicks.
    TTraySituation Situation() const;

public slots:
    void TrayIconClick();
    void NShowClick();
    void nClipClick();
    void popTrayPopup();
    void BalloonClick(quint32 id);

private:
    void CreateMenu();
    void OnActivated(QSystemTrayIcon::ActivationReason reason);
    void OnTrayAppeared();
    // Shows or hides whichever window is the user's now; toForeground as the icon click does.
    void ToggleWindow(bool toForeground);

    TMainForm& main_;
    TSimpleForm& bar_;
    std::unique_ptr<TBalloonSender> balloons_;
    std::unique_ptr<TTrayProbe> probe_;
    QString pendingStartHint_;
    // The formulas of the balloons shown lately, by balloon id.
    QHash<quint32, QString> formulaBalloons_;
    // The items that open another window, each with the main-menu command it runs.
    std::vector<std::pair<QAction*, QAction*>> windowItems_;
};
