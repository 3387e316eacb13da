#pragma once
// Every text the user sees, in one place, so that the window and its tests use the same strings.
// Line breaks inside hints and balloons are "\n": Linux tooltips and balloons draw a CR as a glyph.

#include <QString>

namespace PelbarTexts {

inline const QString Caption = QStringLiteral("Pelbar");

inline const QString SourceLabel = QStringLiteral("源文字");
inline const QString UsageLabel = QStringLiteral("使用说明");
inline const QString TargetLabel = QStringLiteral("格式化后");
inline const QString Paste = QStringLiteral("从剪贴板粘贴");
inline const QString Clear = QStringLiteral("清除（左）");
inline const QString Font = QStringLiteral("字体...");
inline const QString Format = QStringLiteral("格式化！");
inline const QString Auto = QStringLiteral("自动处理剪贴板内容");
inline const QString Copy = QStringLiteral("复制到剪贴板");

inline const QString HideWindow = QStringLiteral("隐藏窗口");
inline const QString ShowWindow = QStringLiteral("显示窗口");
inline const QString Exit = QStringLiteral("退出(&X)");

inline const QString HintAllowed = QStringLiteral("Pelbar\n自动处理剪贴板内容 - 允许");
inline const QString HintForbidden = QStringLiteral("Pelbar\n自动处理剪贴板内容 - 禁止");
inline const QString HintBusy = QStringLiteral("Pelbar\n处理中...");

inline const QString BalloonTitle = QStringLiteral("提示");
inline const QString Usage =
    QStringLiteral("程序自动识别普通数字以及下标，上标需用户手动标识\n"
                   "方法是在要变为上标的数字或正负号前加字符“`”（数字1左面的键），“`”会自动被删去");
inline const QString LongText = QStringLiteral("剪贴板中内容较长，请耐心等待...");
inline const QString Done = QStringLiteral("剪贴板处理完毕！");
inline const QString StillBusy = QStringLiteral("上一处理尚未完成，请稍后再试！");

// Balloon times in milliseconds.
constexpr int BalloonMsecs = 2000;
constexpr int UsageBalloonMsecs = 5000;

} // namespace PelbarTexts
