/*
 * Derives the tray menu's captions and enabled items, and whether the icon click or NShow is
 * ignored, from which windows are showing.
 */
#include "TrayRules.h"

TTrayMenuState PopTrayState(const TTraySituation& s) {
    TTrayMenuState m;
    m.clipChecked = s.clipOn;
    m.showCaption = s.mainVisible || s.barVisible ? QStringLiteral("隐藏窗口(&P)")
                                                  : QStringLiteral("显示窗口(&P)");
    m.simpleCaption =
        s.compactMode ? QStringLiteral("切换到完整模式(&S)") : QStringLiteral("切换到简易模式(&S)");
    // The same windows that make the icon click ignored, the batch window included, disable the
    // window items.
    m.windowCommandsEnabled = !TrayClickIgnored(s);
    m.clipEnabled = !s.settings;
    return m;
}

bool TrayClickIgnored(const TTraySituation& s) {
    return s.settings || s.history || s.historyRTF || s.about || s.batch;
}

bool ShowCommandIgnored(const TTraySituation& s) {
    return s.settings || s.history || s.historyRTF || s.about;
}
