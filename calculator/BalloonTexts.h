// The texts of Zerafin's balloons at the tray icon.
#pragma once

#include <QString>

// How long a balloon stays.
constexpr int BalloonMsecs = 5000;

// The title of the information balloons; a click on one of them does nothing.
inline const QString HintBalloonTitle = QStringLiteral("Zerafin提示");
// At start in the main window; at start in compact mode; on entering compact mode.
inline const QString StartHintText = QStringLiteral("您可以从这里切换到简易窗口模式。");
inline const QString CompactStartHintText =
    QStringLiteral("如果您看不到程序界面，可能是由于已经设置为简易窗口模式并处于自动隐藏状态，"
                   "您可以右键单击这个图标设置窗口模式，或者将鼠标移到屏幕最上方显示窗口。");
inline const QString CompactHintText = QStringLiteral(
    "如果您看不到简易模式窗口，可能是窗口已经自动隐藏，您可以将鼠标移到屏幕最上方显示窗口。");

// The text of a formula balloon (its title is the formula): the weight as shown, an empty line
// and the invitation to click.
inline QString FormulaBalloonText(const QString& weight) {
    return weight + QStringLiteral("\r\n\r\n点击此处获得详细结果...");
}
