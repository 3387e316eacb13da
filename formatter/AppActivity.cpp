/*
 * True only while Qt reports the application state as active.
 */
#include "AppActivity.h"

#include <QGuiApplication>

bool TSystemAppActivity::IsActive() const {
    return QGuiApplication::applicationState() == Qt::ApplicationActive;
}
