// Pasting into the formula box, which takes plain text only: an offer without formats (what X11
// hands out when nobody owns the clipboard) or without text pastes nothing; text pastes as typed.
#include "FormulaBox.h"
#include "OffscreenTestMain.h"

#include <QAction>
#include <QClipboard>
#include <QMenu>
#include <QMimeData>

#include <memory>

using namespace Qt::StringLiterals;

// Every way of pasting runs against the same four clipboard offers, and only offers that carry
// text/plain are expected to change the box.
class TestFormulaBoxPaste : public QObject {
    Q_OBJECT
private slots:
    // Four ways times four offers gives sixteen rows; each row name joins the way and the offer,
    // so a failing row shows both at once.
    void pasteByEachWay_data() {
        QTest::addColumn<QString>("way");
        QTest::addColumn<QStringList>("formats");
        QTest::addColumn<QString>("expected");
        const QStringList ways = {u"Ctrl+V"_s, u"Shift+Insert"_s, u"paste()"_s, u"context menu"_s};
        for (const QString& way : ways) {
            const QByteArray name = way.toUtf8();
            QTest::newRow((name + ", no formats").constData()) << way << QStringList() << u"C"_s;
            QTest::newRow((name + ", image only").constData())
                << way << QStringList{u"image/png"_s} << u"C"_s;
            QTest::newRow((name + ", plain text").constData())
                << way << QStringList{u"text/plain"_s} << u"CH2O"_s;
            QTest::newRow((name + ", HTML and text").constData())
                << way << QStringList{u"text/html"_s, u"text/plain"_s} << u"CH2O"_s;
        }
    }
    void pasteByEachWay() {
        QFETCH(QString, way);
        QFETCH(QStringList, formats);
        QFETCH(QString, expected);
        // The mime data is handed to the clipboard by setMimeData, which takes ownership of it, so
        // it is not deleted here.
        auto* mime = new QMimeData;
        for (const QString& format : formats) {
            if (format == u"text/plain"_s)
                mime->setText(u"H2O"_s);
            else if (format == u"text/html"_s)
                mime->setHtml(u"<b>H<sub>2</sub>O</b>"_s);
            else
                mime->setData(format, QByteArray("\x89PNG", 4));
        }
        QGuiApplication::clipboard()->setMimeData(mime);

        TFormulaBox box;
        // With rich text refused, the HTML row must still paste only its plain text, "H2O", and
        // never the bold or subscript markup.
        box.setAcceptRichText(false);
        box.setPlainText(u"C"_s);
        // The caret sits after the existing "C", so a paste that works yields "CH2O" and one that
        // does nothing leaves "C".
        box.moveCursor(QTextCursor::End);
        box.show();
        box.setFocus();
        if (way == u"Ctrl+V"_s) {
            QTest::keyClick(&box, Qt::Key_V, Qt::ControlModifier);
        } else if (way == u"Shift+Insert"_s) {
            QTest::keyClick(&box, Qt::Key_Insert, Qt::ShiftModifier);
        } else if (way == u"paste()"_s) {
            box.paste();
        } else {
            // The caller owns the menu returned by createStandardContextMenu, so the unique_ptr
            // deletes it when this branch ends.
            const std::unique_ptr<QMenu> menu(box.createStandardContextMenu());
            for (QAction* action : menu->actions())
                if (action->objectName() == u"edit-paste"_s) action->trigger(); // off when no text
        }
        QCOMPARE(box.toPlainText(), expected);
    }
};

DESKTOP_OFFSCREEN_TEST_MAIN(TestFormulaBoxPaste)
#include "tst_formulaboxpaste.moc"
