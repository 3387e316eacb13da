#include "AppActivity.h"

#include <QGuiApplication>

bool SystemAppActivity::isActive() const {
    return QGuiApplication::applicationState() == Qt::ApplicationActive;
}
