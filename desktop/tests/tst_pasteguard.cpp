// Pasting into the guarded text boxes: an offer without formats (what X11 hands out when nobody
// owns the clipboard) pastes nothing instead of crashing; real offers paste as before. A box that
// inserts in its own way sees only the copy, never the clipboard's offer.
#include "OffscreenTestMain.h"
#include "PasteGuard.h"

#include <QAction>
#include <QClipboard>
#include <QMenu>
#include <QMimeData>

#include <functional>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// An offer on the clipboard, described by the formats it carries.
enum class TOffer { Nothing, PlainText, HtmlAndText, ImageOnly };

// Builds a QMimeData holding only the formats the offer names. Nothing gives an object with no
// formats at all, the case the guard must survive. HtmlAndText carries both entries, so html() and
// text() differ. ImageOnly holds a single image/png entry and no text.
std::unique_ptr<QMimeData> MakeOffer(TOffer offer) {
    auto mime = std::make_unique<QMimeData>();
    switch (offer) {
    case TOffer::Nothing:
        break;
    case TOffer::PlainText:
        mime->setText(u"H2O"_s);
        break;
    case TOffer::HtmlAndText:
        mime->setHtml(u"<b>H<sub>2</sub>O</b>"_s);
        mime->setText(u"H2O"_s);
        break;
    case TOffer::ImageOnly:
        mime->setData(u"image/png"_s, QByteArray("\x89PNG", 4));
        break;
    }
    return mime;
}

void Offer(TOffer offer) {
    // release() hands ownership to the clipboard, which deletes the offer it held before; the test
    // never deletes it itself.
    QGuiApplication::clipboard()->setMimeData(MakeOffer(offer).release());
}

// The boxes under test, each holding "C" with the caret after it: a rich text box, one that takes
// plain text only, and a plain text box.
std::unique_ptr<QWidget> MakeBox(const QString& kind) {
    // "plain text edit" builds the plain box; every other kind builds a TPasteSafeTextEdit, with
    // rich text accepted only for "text edit". The caret sits after "C", so a paste of "H2O"
    // leaves "CH2O".
    std::unique_ptr<QWidget> box;
    if (kind == u"plain text edit"_s) {
        auto* edit = new TPasteSafePlainTextEdit;
        edit->setPlainText(u"C"_s);
        edit->moveCursor(QTextCursor::End);
        box.reset(edit);
    } else {
        auto* edit = new TPasteSafeTextEdit;
        edit->setAcceptRichText(kind == u"text edit"_s);
        edit->setPlainText(u"C"_s);
        edit->moveCursor(QTextCursor::End);
        box.reset(edit);
    }
    // Shown and focused, as a box the user types into would be.
    box->show();
    box->setFocus();
    return box;
}

// QPlainTextEdit and QTextEdit are separate Qt classes, neither derived from the other, so each
// needs its own cast.
QString PlainText(QWidget* box) {
    if (auto* plain = qobject_cast<QPlainTextEdit*>(box)) return plain->toPlainText();
    return qobject_cast<QTextEdit*>(box)->toPlainText();
}

// Covers four routes into a paste: two key chords, a direct call, and the standard context menu's
// paste action. An unknown way does nothing, so the box keeps "C".
void PasteBy(const QString& way, QWidget* box) {
    auto* plain = qobject_cast<QPlainTextEdit*>(box);
    auto* rich = qobject_cast<QTextEdit*>(box);
    if (way == u"Ctrl+V"_s) {
        QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
    } else if (way == u"Shift+Insert"_s) {
        QTest::keyClick(box, Qt::Key_Insert, Qt::ShiftModifier);
    } else if (way == u"paste()"_s) {
        plain ? plain->paste() : rich->paste();
    } else if (way == u"context menu"_s) {
        // createStandardContextMenu returns a menu the caller owns, hence the unique_ptr.
        std::unique_ptr<QMenu> menu(plain ? plain->createStandardContextMenu()
                                          : rich->createStandardContextMenu());
        for (QAction* action : menu->actions())
            if (action->objectName() == u"edit-paste"_s) action->trigger(); // off when no text
    }
}

} // namespace

// In each test that pastes into a box, the clipboard offer is placed before the paste is
// attempted.
class TestPasteGuard : public QObject {
    Q_OBJECT
private slots:
    // Three kinds times four ways times four offers gives 48 rows. Offers without usable text
    // expect "C" unchanged. Both text offers expect "CH2O": the caret follows "C", and the <b> and
    // <sub> markup leaves no trace in toPlainText().
    void pasteIntoEachBox_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("way");
        QTest::addColumn<int>("offer");
        QTest::addColumn<QString>("expected");
        const QStringList kinds = {u"text edit"_s, u"plain text edit"_s,
                                   u"text edit without rich text"_s};
        const QStringList ways = {u"Ctrl+V"_s, u"Shift+Insert"_s, u"paste()"_s, u"context menu"_s};
        for (const QString& kind : kinds) {
            for (const QString& way : ways) {
                // Each row name is the kind and the way, followed by the offer, e.g. "plain text
                // edit, Ctrl+V, image only".
                const QByteArray name = (kind + u", "_s + way).toUtf8();
                QTest::newRow((name + ", no formats").constData())
                    << kind << way << int(TOffer::Nothing) << u"C"_s;
                QTest::newRow((name + ", image only").constData())
                    << kind << way << int(TOffer::ImageOnly) << u"C"_s;
                QTest::newRow((name + ", plain text").constData())
                    << kind << way << int(TOffer::PlainText) << u"CH2O"_s;
                QTest::newRow((name + ", HTML and text").constData())
                    << kind << way << int(TOffer::HtmlAndText) << u"CH2O"_s;
            }
        }
    }
    void pasteIntoEachBox() {
        QFETCH(QString, kind);
        QFETCH(QString, way);
        QFETCH(int, offer);
        QFETCH(QString, expected);
        // The offer travels through the table as an int and is cast back to TOffer here.
        Offer(TOffer(offer));
        const std::unique_ptr<QWidget> box = MakeBox(kind);
        PasteBy(way, box.get());
        QCOMPARE(PlainText(box.get()), expected);
    }

    // A drop goes the same way as a paste; one that carries nothing usable drops nothing.
    void dropInsertsItsText_data() {
        // The box starts empty, so the expected text is exactly what the drop inserts, or nothing.
        QTest::addColumn<int>("offer");
        QTest::addColumn<QString>("expected");
        QTest::newRow("text") << int(TOffer::PlainText) << u"H2O"_s;
        QTest::newRow("HTML and text") << int(TOffer::HtmlAndText) << u"H2O"_s;
        QTest::newRow("nothing") << int(TOffer::Nothing) << QString();
        QTest::newRow("image only") << int(TOffer::ImageOnly) << QString();
    }
    void dropInsertsItsText() {
        QFETCH(int, offer);
        QFETCH(QString, expected);
        TPasteSafeTextEdit edit;
        edit.show();
        // The test owns the dropped data; both events only borrow it.
        const std::unique_ptr<QMimeData> mime = MakeOffer(TOffer(offer));
        const QPoint at = edit.viewport()->rect().center();
        // The drag enter is sent before the drop, in the same order as a real drag over the
        // viewport.
        QDragEnterEvent enter(at, Qt::CopyAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(edit.viewport(), &enter);
        QDropEvent drop(QPointF(at), Qt::CopyAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(edit.viewport(), &drop);
        QCOMPARE(edit.toPlainText(), expected);
    }

    // A box with an insertion of its own is handed the copy, and only when it holds something.
    void ownInsertionSeesOnlyTheCopy_data() {
        // received lists the formats of the one expected call, in the order the copy carries them;
        // an empty list means no call at all.
        QTest::addColumn<int>("offer");
        QTest::addColumn<QStringList>("received");
        QTest::newRow("nothing") << int(TOffer::Nothing) << QStringList();
        QTest::newRow("image only") << int(TOffer::ImageOnly) << QStringList();
        QTest::newRow("text") << int(TOffer::PlainText) << QStringList{u"text/plain"_s};
        QTest::newRow("HTML and text")
            << int(TOffer::HtmlAndText) << QStringList{u"text/html"_s, u"text/plain"_s};
    }
    void ownInsertionSeesOnlyTheCopy() {
        QFETCH(int, offer);
        QFETCH(QStringList, received);
        // Records each call to InsertPastedData, both the formats and the address, and never calls
        // the base version.
        class TRecordingBox : public TPasteSafeTextEdit {
        public:
            QList<QStringList> Received;
            const QMimeData* Seen = nullptr;

        protected:
            void InsertPastedData(const QMimeData& data) override {
                Received << data.formats();
                Seen = &data;
            }
        } box;
        box.show();
        box.setFocus();
        Offer(TOffer(offer));
        // Read after Offer, so this is the clipboard's own object; at 182 the box must have been
        // handed a different one.
        const QMimeData* offered = QGuiApplication::clipboard()->mimeData();
        QTest::keyClick(&box, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(box.Received.size(), received.isEmpty() ? 0 : 1);
        if (!received.isEmpty()) {
            QCOMPARE(box.Received.first(), received);
            QVERIFY(box.Seen != offered);
        }
        // The override inserts nothing, so any text here would mean the guard inserted the paste
        // itself.
        QCOMPARE(box.toPlainText(), QString()); // the box inserted nothing itself
    }

    // The copy outlives the offer: the clipboard may change while a long paste runs.
    void copyOutlivesTheOffer() {
        // setText replaces the clipboard's data, and the offer read here goes with it. The copy
        // must still hold both the text and the HTML.
        Offer(TOffer::HtmlAndText);
        const std::unique_ptr<QMimeData> copy =
            CopyPastableData(QGuiApplication::clipboard()->mimeData());
        QGuiApplication::clipboard()->setText(u"NaCl"_s); // the offer is deleted
        QVERIFY(copy);
        QCOMPARE(copy->text(), u"H2O"_s);
        QCOMPARE(copy->html(), u"<b>H<sub>2</sub>O</b>"_s);
    }

    void holdsText_data() {
        QTest::addColumn<QStringList>("formats");
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("holds");
        // The "-" row passes a null pointer instead of data.
        QTest::newRow("no data") << QStringList{u"-"_s} << QString() << false;
        QTest::newRow("no formats") << QStringList() << QString() << false;
        // A text format with empty data does not count as holding text.
        QTest::newRow("empty text") << QStringList{u"text/plain"_s} << QString() << false;
        QTest::newRow("empty HTML") << QStringList{u"text/html"_s} << QString() << false;
        QTest::newRow("text") << QStringList{u"text/plain"_s} << u"H2O"_s << true;
        QTest::newRow("HTML") << QStringList{u"text/html"_s} << u"<b>H2O</b>"_s << true;
        // A non-text format does not count, even with data in it.
        QTest::newRow("image") << QStringList{u"image/png"_s} << u"x"_s << false;
    }
    void holdsText() {
        QFETCH(QStringList, formats);
        QFETCH(QString, value);
        QFETCH(bool, holds);
        if (formats == QStringList{u"-"_s}) {
            QCOMPARE(HoldsText(nullptr), holds);
            return;
        }
        QMimeData data;
        // Every listed format gets the same value, encoded as UTF-8.
        for (const QString& format : formats) data.setData(format, value.toUtf8());
        QCOMPARE(HoldsText(&data), holds);
    }

    void copiesWhatABoxCanUse_data() {
        QTest::addColumn<QStringList>("offered");
        QTest::addColumn<QStringList>("copied");
        // The rows show that text formats keep their offered order and every image format is left
        // out.
        QTest::newRow("nothing") << QStringList() << QStringList();
        QTest::newRow("image only") << QStringList{u"image/png"_s} << QStringList();
        QTest::newRow("text") << QStringList{u"text/plain"_s} << QStringList{u"text/plain"_s};
        QTest::newRow("HTML first, image dropped")
            << QStringList{u"text/html"_s, u"image/png"_s, u"text/plain"_s}
            << QStringList{u"text/html"_s, u"text/plain"_s};
        QTest::newRow("Markdown stays first") << QStringList{u"text/markdown"_s, u"text/plain"_s}
                                              << QStringList{u"text/markdown"_s, u"text/plain"_s};
        QTest::newRow("Qt's rich text") << QStringList{u"application/x-qrichtext"_s}
                                        << QStringList{u"application/x-qrichtext"_s};
    }
    void copiesWhatABoxCanUse() {
        QFETCH(QStringList, offered);
        QFETCH(QStringList, copied);
        QMimeData source;
        for (const QString& format : offered) source.setData(format, "x");
        const std::unique_ptr<QMimeData> copy = CopyPastableData(&source);
        // A null copy and a copy without formats are both read as an empty list.
        QCOMPARE(copy ? copy->formats() : QStringList(), copied);
        // Each source value was "x", so any text in the copy must be "x" too.
        if (copy && copy->hasText()) QCOMPARE(copy->text(), u"x"_s);
    }

    // Copying from a null source gives no copy at all.
    void noSourceNoCopy() { QVERIFY(!CopyPastableData(nullptr)); }
};

DESKTOP_OFFSCREEN_TEST_MAIN(TestPasteGuard)
#include "tst_pasteguard.moc"
