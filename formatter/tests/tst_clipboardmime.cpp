// What Pelbar puts on the clipboard: plain text, HTML with real <sub>/<sup> and RTF for a
// formatted text and for a selection of it, and the same HTML and RTF read back by LibreOffice,
// as a word processor would paste them. Text that came without a font names none, so it takes
// the font of the document it is pasted into. (The writers' escaping, fonts, colours and
// paragraph marks are tested with the desktop library.)

#include "OffscreenTestMain.h"
#include "PelbarFonts.h"
#include "RichFixture.h"
#include "RichTextBox.h"
#include "RichTextMime.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMimeData>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextDocument>
#include <memory>

using namespace RichFixture;

namespace {

void FormatPlain(QTextDocument& doc, const QString& text) {
    doc.setDefaultFont(PelbarFonts::TextBox());
    doc.setPlainText(text);
    RunPass(doc);
}

std::unique_ptr<QMimeData> MimeOf(const QTextDocument& doc) {
    return std::unique_ptr<QMimeData>(TRichTextBox::ClipboardData(doc));
}

// The HTML with styles and spans dropped, so that the structure can be compared as text.
QString BareHtml(const QString& html) {
    QString bare = html;
    bare.remove(QRegularExpression(QStringLiteral(" style=\"[^\"]*\"")));
    bare.remove(QRegularExpression(QStringLiteral("</?span>")));
    const int start = bare.indexOf(QStringLiteral("<!--StartFragment-->")) + 20;
    return bare.mid(start, bare.indexOf(QStringLiteral("<!--EndFragment-->")) - start);
}

// The RTF after its font and colour tables.
QByteArray RtfBody(const QByteArray& rtf) {
    return rtf.mid(rtf.indexOf("\\pard"));
}

QString RunMark(const QString& pos) {
    return pos == u"sub" ? QStringLiteral("_") : pos == u"super" ? QStringLiteral("^") : ".";
}

} // namespace

class ClipboardMimeTest : public QObject {
    Q_OBJECT
private slots:
    void formulaInAllThreeForms();
    void selectionRange();
    void libreOfficeReadsSubscriptsFontsAndColours();
};

void ClipboardMimeTest::formulaInAllThreeForms() {
    QTextDocument doc;
    FormatPlain(doc, QStringLiteral("Fe2(SO4)3 Fe`3+"));
    const auto mime = MimeOf(doc);
    QCOMPARE(mime->text(), QStringLiteral("Fe2(SO4)3 Fe3+"));
    // Plain text in the box's font: no font named anywhere, no span needed.
    QCOMPARE(BareHtml(mime->html()),
             QStringLiteral("<p>Fe<sub>2</sub>(SO<sub>4</sub>)<sub>3</sub> Fe<sup>3+</sup></p>"));
    QVERIFY(mime->html().contains(
        QStringLiteral("white-space:pre-wrap\">Fe<sub>2</sub>(SO<sub>4</sub>)<sub>3</sub> ")));
    QVERIFY(!mime->html().contains(QStringLiteral("font-family")));
    QVERIFY(!mime->html().contains(QStringLiteral("font-size")));
    QVERIFY(!mime->html().contains(QStringLiteral("vertical-align"))); // LibreOffice would drop it

    const QByteArray rtf = mime->data(QStringLiteral("text/rtf"));
    QVERIFY(rtf.startsWith("{\\rtf1\\ansi"));
    QVERIFY(rtf.contains("{\\fonttbl}"));
    QVERIFY(!rtf.contains("\\deff"));
    QCOMPARE(RtfBody(rtf), QByteArray("\\pard\\plain\\ql {\\cf0 Fe}{\\cf0\\sub 2}{\\cf0 (SO}"
                                      "{\\cf0\\sub 4}{\\cf0 )}{\\cf0\\sub 3}{\\cf0  Fe}"
                                      "{\\cf0\\super 3+}}\n"));
    for (const QString& type : RichTextRtfTypes()) QCOMPARE(mime->data(type), rtf);
}

void ClipboardMimeTest::selectionRange() {
    // Ctrl+C in the result box copies just the selection, in the same three forms.
    QTextDocument doc;
    FormatPlain(doc, QStringLiteral("NaCl\nH2SO4\nKCl"));
    const std::unique_ptr<QMimeData> mime(TRichTextBox::ClipboardData(doc, 5, 9));
    QCOMPARE(mime->text(), QStringLiteral("H2SO"));
    QCOMPARE(BareHtml(mime->html()), QStringLiteral("<p>H<sub>2</sub>SO</p>"));
}

void ClipboardMimeTest::libreOfficeReadsSubscriptsFontsAndColours() {
    const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
    if (QStandardPaths::findExecutable(QStringLiteral("soffice")).isEmpty() || python.isEmpty())
        QSKIP("LibreOffice (soffice) or python3 is not installed: the check of the HTML and RTF "
              "by an independent reader is skipped");

    QTextDocument doc;
    doc.setDefaultFont(PelbarFonts::TextBox());
    const QString source =
        QStringLiteral("Fe2(SO4)3 + NaOH\nFe`3+ and SO4`2- in C:\\dir {13C}O2, 硫酸H2SO4");
    Fill(doc, source);
    RunPass(doc);
    const auto mime = MimeOf(doc);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString rtfFile = dir.filePath(QStringLiteral("pelbar-rtf.rtf"));
    const QString htmlFile = dir.filePath(QStringLiteral("pelbar-html.html"));
    QFile rtf(rtfFile), html(htmlFile);
    QVERIFY(rtf.open(QIODevice::WriteOnly) && html.open(QIODevice::WriteOnly));
    rtf.write(mime->data(QStringLiteral("text/rtf")));
    html.write(mime->html().toUtf8());
    rtf.close();
    html.close();

    // A plain source: typed or copied as plain text, it names no font.
    QTextDocument plainDoc;
    FormatPlain(plainDoc, QStringLiteral("Add Fe2(SO4)3 to H2O. See Fig. 2"));
    const auto plainMime = MimeOf(plainDoc);
    const QString plainRtfFile = dir.filePath(QStringLiteral("plain-rtf.rtf"));
    const QString plainHtmlFile = dir.filePath(QStringLiteral("plain-html.html"));
    QFile plainRtf(plainRtfFile), plainHtml(plainHtmlFile);
    QVERIFY(plainRtf.open(QIODevice::WriteOnly) && plainHtml.open(QIODevice::WriteOnly));
    plainRtf.write(plainMime->data(QStringLiteral("text/rtf")));
    plainHtml.write(plainMime->html().toUtf8());
    plainRtf.close();
    plainHtml.close();

    QProcess reader;
    reader.start(python, {QStringLiteral(PELBAR_OFFICE_READER), rtfFile, htmlFile, plainRtfFile,
                          plainHtmlFile});
    QVERIFY(reader.waitForFinished(200000));
    QVERIFY2(reader.exitCode() == 0, reader.readAllStandardError().constData());
    const QJsonObject files = QJsonDocument::fromJson(reader.readAllStandardOutput()).object();

    // The expected reading: the characters of the result, their marks and the source looks.
    const QString marks = Marks(doc);
    QStringList wantText = PlainText(doc).split(u'\n');
    QList<QTextCharFormat> looks;
    for (int i = 0; i < source.size(); ++i)
        if (source[i] != u'`' && source[i] != u'\n') looks << Look(i);

    for (const QString& name :
         {QStringLiteral("pelbar-rtf.rtf"), QStringLiteral("pelbar-html.html")}) {
        const QJsonArray paragraphs = files.value(name).toArray();
        QCOMPARE(paragraphs.size(), wantText.size());
        QString gotMarks;
        int look = 0;
        for (int p = 0; p < paragraphs.size(); ++p) {
            QString text;
            for (const QJsonValue& v : paragraphs[p].toArray()) {
                const QJsonObject run = v.toObject();
                const QString runText = run.value(QStringLiteral("text")).toString();
                text += runText;
                gotMarks +=
                    RunMark(run.value(QStringLiteral("pos")).toString()).repeated(runText.size());
                for (int c = 0; c < runText.size(); ++c, ++look) {
                    QVERIFY2(look < looks.size(), qPrintable(name));
                    const QString where = name + u' ' + runText;
                    QCOMPARE(run.value(QStringLiteral("color")).toString(),
                             looks[look].foreground().color().name());
                    // Chinese goes to the Asian font slot; LibreOffice's HTML import drops the
                    // font of a run that is only a space, which shows nothing of it anyway.
                    if (runText[c].unicode() < 0x80 && !runText[c].isSpace())
                        QVERIFY2(run.value(QStringLiteral("font")).toString() ==
                                     looks[look].fontFamilies().toStringList().value(0),
                                 qPrintable(where));
                }
            }
            if (p + 1 < paragraphs.size()) gotMarks += u'\n';
            QVERIFY2(text == wantText[p], qPrintable(name + QStringLiteral(": ") + text));
        }
        QVERIFY2(gotMarks == marks, qPrintable(name + QStringLiteral(": ") + gotMarks +
                                               QStringLiteral(" != ") + marks));
    }

    // The plain source: subscripts and full stops as the pass made them, and no font of its
    // own anywhere, so the reader's document font applies.
    for (const QString& name :
         {QStringLiteral("plain-rtf.rtf"), QStringLiteral("plain-html.html")}) {
        const QJsonArray paragraphs = files.value(name).toArray();
        QCOMPARE(paragraphs.size(), 1);
        QString text, gotMarks;
        for (const QJsonValue& v : paragraphs[0].toArray()) {
            const QJsonObject run = v.toObject();
            const QString runText = run.value(QStringLiteral("text")).toString();
            text += runText;
            gotMarks +=
                RunMark(run.value(QStringLiteral("pos")).toString()).repeated(runText.size());
            QVERIFY2(run.value(QStringLiteral("font")).toString().isEmpty(),
                     qPrintable(name + u' ' + runText + u' ' +
                                run.value(QStringLiteral("font")).toString()));
        }
        QCOMPARE(text, QStringLiteral("Add Fe2(SO4)3 to H2O. See Fig. 2"));
        QCOMPARE(gotMarks, Marks(plainDoc));
    }
}

DESKTOP_OFFSCREEN_TEST_MAIN(ClipboardMimeTest)
#include "tst_clipboardmime.moc"
