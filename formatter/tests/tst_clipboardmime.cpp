// What Pelbar puts on the clipboard: plain text, HTML with real <sub>/<sup> and RTF, all without
// the final paragraph mark; escaping of both formats; fonts and colours inline; and the same
// HTML and RTF read back by LibreOffice, as a word processor would paste them.

#include "ClipboardMime.h"
#include "HtmlWriter.h"
#include "OffscreenTestMain.h"
#include "PelbarFonts.h"
#include "RichFixture.h"
#include "RtfWriter.h"
#include "StyledText.h"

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
    doc.setDefaultFont(PelbarFonts::textBox());
    doc.setPlainText(text);
    RunPass(doc);
}

std::unique_ptr<QMimeData> MimeOf(const QTextDocument& doc) {
    return std::unique_ptr<QMimeData>(ClipboardMime::fromDocument(doc));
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
    void finalParagraphMarkLeftOut_data();
    void finalParagraphMarkLeftOut();
    void rtfEscapes_data();
    void rtfEscapes();
    void htmlEscapes_data();
    void htmlEscapes();
    void fontsAndColoursInline();
    void selectionRange();
    void libreOfficeReadsSubscriptsFontsAndColours();
};

void ClipboardMimeTest::formulaInAllThreeForms() {
    QTextDocument doc;
    FormatPlain(doc, QStringLiteral("Fe2(SO4)3 Fe`3+"));
    const auto mime = MimeOf(doc);
    QCOMPARE(mime->text(), QStringLiteral("Fe2(SO4)3 Fe3+"));
    QCOMPARE(BareHtml(mime->html()),
             QStringLiteral("<p>Fe<sub>2</sub>(SO<sub>4</sub>)<sub>3</sub> Fe<sup>3+</sup></p>\n"));
    QVERIFY(mime->html().contains(u"font-family:'Courier New','Liberation Mono'"));
    QVERIFY(!mime->html().contains(QStringLiteral("vertical-align"))); // LibreOffice would drop it

    const QByteArray rtf = mime->data(QStringLiteral("text/rtf"));
    QVERIFY(rtf.startsWith("{\\rtf1\\ansi"));
    QVERIFY(rtf.contains("{\\fonttbl{\\f0\\fnil Courier New;}}"));
    QCOMPARE(RtfBody(rtf),
             QByteArray("\\pard\\plain\\ql {\\f0\\fs24\\cf0 Fe}{\\f0\\fs24\\cf0\\sub 2}"
                        "{\\f0\\fs24\\cf0 (SO}{\\f0\\fs24\\cf0\\sub 4}"
                        "{\\f0\\fs24\\cf0 )}{\\f0\\fs24\\cf0\\sub 3}"
                        "{\\f0\\fs24\\cf0  Fe}{\\f0\\fs24\\cf0\\super 3+}}\n"));
    for (const QString& type : ClipboardMime::rtfTypes()) QCOMPARE(mime->data(type), rtf);
}

void ClipboardMimeTest::finalParagraphMarkLeftOut_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("plain");
    QTest::addColumn<int>("paragraphs");
    QTest::newRow("one line") << "H2SO4"
                              << "H2SO4" << 1;
    QTest::newRow("two lines") << "NaCl\nH2O"
                               << "NaCl\nH2O" << 2;
    // The user's own line break at the end is text and stays; only the document's mark goes.
    QTest::newRow("own line break at end") << "H2O\n"
                                           << "H2O\n"
                                           << 2;
    QTest::newRow("empty") << ""
                           << "" << 1;
}

void ClipboardMimeTest::finalParagraphMarkLeftOut() {
    QFETCH(QString, text);
    QFETCH(QString, plain);
    QFETCH(int, paragraphs);
    QTextDocument doc;
    FormatPlain(doc, text);
    const auto mime = MimeOf(doc);
    QCOMPARE(mime->text(), plain);
    QCOMPARE(mime->html().count(QStringLiteral("<p ")), paragraphs);
    const QByteArray rtf = mime->data(QStringLiteral("text/rtf"));
    QCOMPARE(rtf.count("\\par\n"), paragraphs - 1);
    QVERIFY(rtf.endsWith("}}\n") || rtf.endsWith(" }\n")); // no \par before the closing brace
}

void ClipboardMimeTest::rtfEscapes_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("escaped");
    QTest::newRow("backslash") << "C:\\dir" << QByteArray("C:\\\\dir");
    QTest::newRow("braces") << "{13C}" << QByteArray("\\{13C\\}");
    QTest::newRow("Chinese") << "中" << QByteArray("\\u20013?");
    QTest::newRow("above 0x7fff") << "（" << QByteArray("\\u-248?");
    QTest::newRow("Latin-1") << "é" << QByteArray("\\u233?");
    QTest::newRow("outside the BMP") << "\U0001D465" << QByteArray("\\u-10187?\\u-9115?");
    QTest::newRow("tab") << "a\tb" << QByteArray("a\\tab b");
    QTest::newRow("no-break space") << "a\u00A0b" << QByteArray("a\\~b");
    QTest::newRow("line separator") << "a\u2028b" << QByteArray("a\\line b");
    QTest::newRow("picture dropped") << "a\uFFFCb" << QByteArray("ab");
}

void ClipboardMimeTest::rtfEscapes() {
    QFETCH(QString, text);
    QFETCH(QByteArray, escaped);
    QTextDocument doc;
    doc.setDefaultFont(PelbarFonts::textBox());
    QTextCursor(&doc).insertText(text);
    const QByteArray body = RtfBody(WriteRtf(ReadStyledText(doc)));
    QCOMPARE(body, "\\pard\\plain\\ql {\\f0\\fs24\\cf0 " + escaped + "}}\n");
}

void ClipboardMimeTest::htmlEscapes_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("escaped");
    QTest::newRow("markup") << "<a&b>\""
                            << "&lt;a&amp;b&gt;&quot;";
    QTest::newRow("space run") << "a  b"
                               << "a &nbsp;b";
    QTest::newRow("leading space") << " x"
                                   << "&nbsp;x";
    QTest::newRow("line separator") << "a\u2028b"
                                    << "a<br>b";
    QTest::newRow("Chinese") << "中文"
                             << "中文";
    QTest::newRow("picture dropped") << "a\uFFFCb"
                                     << "ab";
}

void ClipboardMimeTest::htmlEscapes() {
    QFETCH(QString, text);
    QFETCH(QString, escaped);
    QTextDocument doc;
    QTextCursor(&doc).insertText(text);
    QCOMPARE(BareHtml(WriteHtml(ReadStyledText(doc))), "<p>" + escaped + "</p>\n");
}

void ClipboardMimeTest::fontsAndColoursInline() {
    QTextDocument doc;
    QTextCursor cursor(&doc);
    QTextCharFormat red;
    red.setFontFamilies({QStringLiteral("Liberation Serif")});
    red.setFontPointSize(14);
    red.setFontWeight(QFont::Bold);
    red.setForeground(QColor(255, 0, 0));
    red.setBackground(QColor(255, 255, 0));
    QTextCharFormat blueSub;
    blueSub.setFontFamilies({QStringLiteral("Noto Sans CJK SC")});
    blueSub.setFontPointSize(10);
    blueSub.setFontItalic(true);
    blueSub.setFontUnderline(true);
    blueSub.setForeground(QColor(0, 0, 255));
    blueSub.setVerticalAlignment(QTextCharFormat::AlignSubScript);
    cursor.insertText(QStringLiteral("Fe"), red);
    cursor.insertText(QStringLiteral("2"), blueSub);

    const auto mime = MimeOf(doc);
    const QString html = mime->html();
    QVERIFY2(html.contains(QStringLiteral(
                 "<span style=\"font-family:'Liberation Serif';font-size:14pt;font-weight:bold;"
                 "color:#ff0000;background-color:#ffff00\">Fe</span>")),
             qPrintable(html));
    QVERIFY2(html.contains(QStringLiteral(
                 "<span style=\"font-family:'Noto Sans CJK SC';font-size:10pt;font-style:italic;"
                 "text-decoration:underline;color:#0000ff\"><sub>2"
                 "</sub></span>")),
             qPrintable(html));

    const QByteArray rtf = mime->data(QStringLiteral("application/rtf"));
    QVERIFY(
        rtf.contains("{\\fonttbl{\\f0\\fnil Liberation Serif;}{\\f1\\fnil Noto Sans CJK SC;}}"));
    QVERIFY(rtf.contains("{\\colortbl;\\red255\\green0\\blue0;\\red255\\green255\\blue0;"
                         "\\red0\\green0\\blue255;}"));
    QVERIFY(rtf.contains("{\\f0\\fs28\\b\\cf1\\highlight2 Fe}"));
    QVERIFY(rtf.contains("{\\f1\\fs20\\i\\ul\\cf3\\sub 2}"));
}

void ClipboardMimeTest::selectionRange() {
    // Ctrl+C in the result box copies just the selection, in the same three forms.
    QTextDocument doc;
    FormatPlain(doc, QStringLiteral("NaCl\nH2SO4\nKCl"));
    const std::unique_ptr<QMimeData> mime(ClipboardMime::fromDocument(doc, 5, 9));
    QCOMPARE(mime->text(), QStringLiteral("H2SO"));
    QCOMPARE(BareHtml(mime->html()), QStringLiteral("<p>H<sub>2</sub>SO</p>\n"));
}

void ClipboardMimeTest::libreOfficeReadsSubscriptsFontsAndColours() {
    const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
    if (QStandardPaths::findExecutable(QStringLiteral("soffice")).isEmpty() || python.isEmpty())
        QSKIP("LibreOffice (soffice) or python3 is not installed: the check of the HTML and RTF "
              "by an independent reader is skipped");

    QTextDocument doc;
    doc.setDefaultFont(PelbarFonts::textBox());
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

    QProcess reader;
    reader.start(python, {QStringLiteral(PELBAR_LO_READ), rtfFile, htmlFile});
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
}

PELBAR_OFFSCREEN_TEST_MAIN(ClipboardMimeTest)
#include "tst_clipboardmime.moc"
