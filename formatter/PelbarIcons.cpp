/*
 * Each call loads a fresh icon from the Qt resource path under ":/pelbar".
 */
#include "PelbarIcons.h"

QIcon PelbarIcons::Allowed() {
    return QIcon(QStringLiteral(":/pelbar/pelbar-allowed.png"));
}
QIcon PelbarIcons::Forbidden() {
    return QIcon(QStringLiteral(":/pelbar/pelbar-forbidden.png"));
}
QIcon PelbarIcons::Busy() {
    return QIcon(QStringLiteral(":/pelbar/pelbar-busy.png"));
}
