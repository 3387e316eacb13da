#pragma once
// A QTest main on the offscreen platform, whatever the environment says: widget tests must not
// depend on the developer's display.

#include <QApplication>
#include <QTest>

#define ZERAFIN_OFFSCREEN_TEST_MAIN(TestClass)                                                     \
    int main(int argc, char** argv) {                                                              \
        qputenv("QT_QPA_PLATFORM", "offscreen");                                                   \
        QApplication app(argc, argv);                                                              \
        TestClass test;                                                                            \
        return QTest::qExec(&test, argc, argv);                                                    \
    }
