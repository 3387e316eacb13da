// The compositing-manager check against a real X server (started by translucency_x11.py): no
// compositor at first, then this process claims the compositor's selection and lets it go.
#include "WindowTranslucency.h"

#include <QGuiApplication>
#include <QTest>
#include <QtGui/qguiapplication_platform.h>

#include <cstdlib>
#include <cstring>
#include <xcb/xcb.h>

class TranslucencyX11Test : public QObject {
    Q_OBJECT
private:
    xcb_connection_t* connection_ = nullptr;

    xcb_atom_t Atom(const char* name) {
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
            connection_, xcb_intern_atom(connection_, 0, std::strlen(name), name), nullptr);
        const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
        std::free(reply);
        return atom;
    }

private slots:
    void initTestCase() {
        if (QGuiApplication::platformName() != "xcb") QSKIP("needs an X server");
        auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
        QVERIFY(x11 && x11->connection());
        connection_ = x11->connection();
    }

    void followsTheCompositorsSelection() {
        QVERIFY(!DesktopShowsTranslucency()); // the test session runs no compositor

        // Play a compositing manager: own _NET_WM_CM_S0 with a window of our own.
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data;
        const xcb_window_t window = xcb_generate_id(connection_);
        xcb_create_window(connection_, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
        const xcb_atom_t selection = Atom("_NET_WM_CM_S0");
        xcb_set_selection_owner(connection_, window, selection, XCB_CURRENT_TIME);
        xcb_flush(connection_);
        QVERIFY(DesktopShowsTranslucency());

        xcb_set_selection_owner(connection_, XCB_WINDOW_NONE, selection, XCB_CURRENT_TIME);
        xcb_destroy_window(connection_, window);
        xcb_flush(connection_);
        QVERIFY(!DesktopShowsTranslucency());
    }
};

QTEST_MAIN(TranslucencyX11Test)
#include "tst_translucency_x11.moc"
