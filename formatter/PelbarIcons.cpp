#include "PelbarIcons.h"

QIcon PelbarIcons::allowed() {
    return QIcon(QStringLiteral(":/pelbar/pelbar-allowed.png"));
}
QIcon PelbarIcons::forbidden() {
    return QIcon(QStringLiteral(":/pelbar/pelbar-forbidden.png"));
}
QIcon PelbarIcons::busy() {
    return QIcon(QStringLiteral(":/pelbar/pelbar-busy.png"));
}
