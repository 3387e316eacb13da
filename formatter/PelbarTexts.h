#pragma once
// Every text the user sees, in one place, so that the window and its tests use the same strings.
// Line breaks inside hints and balloons are "\n": Linux tooltips and balloons draw a CR as a glyph.

#include <QString>

namespace PelbarTexts {

inline const QString kCaption = QStringLiteral("Pelbar");

inline const QString kSourceLabel = QStringLiteral("源文字");
inline const QString kUsageLabel = QStringLiteral("使用说明");
inline const QString kTargetLabel = QStringLiteral("格式化后");
inline const QString kPaste = QStringLiteral("从剪贴板粘贴");
inline const QString kClear = QStringLiteral("清除（左）");
inline const QString kFont = QStringLiteral("字体...");
inline const QString kFormat = QStringLiteral("格式化！");
inline const QString kAuto = QStringLiteral("自动处理剪贴板内容");
inline const QString kCopy = QStringLiteral("复制到剪贴板");

inline const QString kHideWindow = QStringLiteral("隐藏窗口");
inline const QString kShowWindow = QStringLiteral("显示窗口");
inline const QString kExit = QStringLiteral("退出(&X)");

inline const QString kHintAllowed = QStringLiteral("Pelbar\n自动处理剪贴板内容 - 允许");
inline const QString kHintForbidden = QStringLiteral("Pelbar\n自动处理剪贴板内容 - 禁止");
inline const QString kHintBusy = QStringLiteral("Pelbar\n处理中...");

inline const QString kBalloonTitle = QStringLiteral("提示");
inline const QString kUsage =
    QStringLiteral("程序自动识别普通数字以及下标，上标需用户手动标识\n"
                   "方法是在要变为上标的数字或正负号前加字符“`”（数字1左面的键），“`”会自动被删去");
inline const QString kLongText = QStringLiteral("剪贴板中内容较长，请耐心等待...");
inline const QString kDone = QStringLiteral("剪贴板处理完毕！");
inline const QString kStillBusy = QStringLiteral("上一处理尚未完成，请稍后再试！");

// Balloon times in milliseconds.
constexpr int kBalloonMsecs = 2000;
constexpr int kUsageBalloonMsecs = 5000;

} // namespace PelbarTexts
