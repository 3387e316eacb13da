/*
 * Gathers the bundled PNGs, one per listed size, into one icon.
 */
#include "AppIcon.h"

QIcon ZerafinIcon() {
    QIcon icon;
    for (int size : ZerafinIconSizes)
        icon.addFile(QStringLiteral(":/zerafin/zerafin-%1.png").arg(size), QSize(size, size));
    return icon;
}
