// A QTest main on the offscreen platform, whatever the environment says: widget tests must not
// depend on the developer's display, nor on its resolution.
#pragma once

#include <QApplication>
#include <QTest>

#define DESKTOP_OFFSCREEN_TEST_MAIN(TestClass)                                                     \
    int main(int argc, char** argv) {                                                              \
        qputenv("QT_QPA_PLATFORM", "offscreen");                                                   \
        QApplication app(argc, argv);                                                              \
        app.setAttribute(Qt::AA_Use96Dpi, true);                                                   \
        TestClass test;                                                                            \
        return QTest::qExec(&test, argc, argv);                                                    \
    }
