// The RTF as word processors read it: LibreOffice (headless) and unrtf, two readers written
// apart from ours, find each paragraph's alignment, the tab stops of a report's table, the
// document's tab interval, the subscripts, colours and Chinese text. Each part is skipped
// with a message when its reader is not installed.
#include "OffscreenTestMain.h"
#include "RtfWriter.h"
#include "StyledText.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextDocument>

using namespace Qt::StringLiterals;

namespace {

// Five paragraphs: centred, right, justified, a table line with four kinds of tab stop, and a
// left one with a blue subscript and Chinese followed by letters; the document's tab interval is
// 48 points.
void FillReport(QTextDocument& doc) {
    // Sizes are in pixels. At 96 dpi the 64-pixel tab interval is 64 × 72 / 96 = 48 points, and
    // the stops at 96, 192, 240 and 288 pixels become 72, 144, 180 and 216 points.
    QFont font;
    font.setFamilies({u"Courier New"_s, u"Liberation Mono"_s});
    font.setPixelSize(16);
    doc.setDefaultFont(font);
    QTextOption option = doc.defaultTextOption();
    option.setTabStopDistance(64);
    doc.setDefaultTextOption(option);
    QTextCursor cursor(&doc);
    QTextBlockFormat centred, right, justified, table;
    centred.setAlignment(Qt::AlignHCenter);
    right.setAlignment(Qt::AlignRight);
    justified.setAlignment(Qt::AlignJustify);
    table.setTabPositions({QTextOption::Tab(96, QTextOption::LeftTab),
                           QTextOption::Tab(192, QTextOption::RightTab),
                           QTextOption::Tab(240, QTextOption::CenterTab),
                           QTextOption::Tab(288, QTextOption::DelimiterTab, u'.')});
    cursor.setBlockFormat(centred);
    cursor.insertText(u"title"_s);
    cursor.insertBlock(right);
    cursor.insertText(u"right"_s);
    cursor.insertBlock(justified);
    cursor.insertText(u"justified text"_s);
    cursor.insertBlock(table);
    // Each tab moves the text to the next of the four stops in this paragraph's list.
    cursor.insertText(u"\tH\t2\t1.5\tx"_s);
    cursor.insertBlock(QTextBlockFormat());
    cursor.insertText(u"left H"_s, QTextCharFormat());
    QTextCharFormat count;
    count.setVerticalAlignment(QTextCharFormat::AlignSubScript);
    count.setForeground(QColor(0, 0, 255));
    cursor.insertText(u"2"_s, count);
    cursor.insertText(u"O 元素：Hx"_s, QTextCharFormat()); // a letter right after Chinese
}

// Fails if the file can't be opened or if fewer bytes than the RTF's size are written.
bool WriteReport(const QString& path) {
    QTextDocument doc;
    FillReport(doc);
    QFile file(path);
    const QByteArray rtf = WriteRtf(ReadStyledText(doc));
    return file.open(QIODevice::WriteOnly) && file.write(rtf) == rtf.size();
}

// Errors go straight to the test's own error output, so only standard output comes back. ok needs
// the program to finish in time, exit normally and return code 0. The output is returned even on
// failure, so it can go into the failure message.
QString Run(const QString& program, const QStringList& arguments, int msecs, bool* ok) {
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(program, arguments);
    *ok = p.waitForFinished(msecs) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace

class RichTextOfficeTest : public QObject {
    Q_OBJECT
private slots:
    // DESKTOP_OFFICE_READER names a Python script, run with --layout. It prints JSON keyed by file
    // name, with the tab interval and each paragraph's text, alignment and tabs. The limit is 200
    // seconds.
    void libreOfficeReadsAlignmentAndTabStops() {
        const QString python = QStandardPaths::findExecutable(u"python3"_s);
        if (QStandardPaths::findExecutable(u"soffice"_s).isEmpty() || python.isEmpty())
            QSKIP("LibreOffice (soffice) or python3 is not installed; the check needs both");
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString rtf = dir.filePath(u"report.rtf"_s);
        QVERIFY(WriteReport(rtf));
        bool ok = false;
        const QString output =
            Run(python, {QStringLiteral(DESKTOP_OFFICE_READER), u"--layout"_s, rtf}, 200000, &ok);
        QVERIFY2(ok, qPrintable(output));
        const QJsonObject file =
            QJsonDocument::fromJson(output.toUtf8()).object()["report.rtf"].toObject();
        QCOMPARE(file["default_tab_pt"].toDouble(), 48.0);
        const QJsonArray paragraphs = file["paragraphs"].toArray();
        QCOMPARE(paragraphs.size(), 5);
        QStringList texts, aligns;
        for (const QJsonValue& p : paragraphs) {
            texts << p["text"].toString();
            aligns << p["align"].toString();
        }
        // Tabs come back as characters, and the subscript run merges into "H2O".
        QCOMPARE(texts, QStringList({u"title"_s, u"right"_s, u"justified text"_s,
                                     u"\tH\t2\t1.5\tx"_s, u"left H2O 元素：Hx"_s}));
        QCOMPARE(aligns,
                 QStringList({u"center"_s, u"right"_s, u"justify"_s, u"left"_s, u"left"_s}));
        QStringList tabs;
        for (const QJsonValue& t : paragraphs[3]["tabs"].toArray())
            tabs << u"%1 %2"_s.arg(t["pt"].toDouble()).arg(t["type"].toString());
        // The pixel stops traced in pt; the delimiter stop on '.' is reported as "char".
        QCOMPARE(tabs, QStringList({u"72 left"_s, u"144 right"_s, u"180 center"_s, u"216 char"_s}));
        QVERIFY(paragraphs[4]["tabs"].toArray().isEmpty());
    }

    // unrtf turns the RTF into HTML on standard output, with a 30-second limit.
    void unrtfReadsAlignmentAndFormats() {
        const QString unrtf = QStandardPaths::findExecutable(u"unrtf"_s);
        if (unrtf.isEmpty()) QSKIP("unrtf is not installed (make deps installs it)");
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString rtf = dir.filePath(u"report.rtf"_s);
        QVERIFY(WriteReport(rtf));
        bool ok = false;
        const QString html = Run(unrtf, {u"--html"_s, rtf}, 30000, &ok);
        QVERIFY2(ok, qPrintable(html));
        // unrtf wraps a centred paragraph in <center>, others in <div align="...">.
        const auto textOf = [](QString markup) {
            return markup.remove(QRegularExpression(u"<[^>]*>"_s)).remove(u'\n').trimmed();
        };
        QStringList wrapped;
        // The non-greedy groups, with DotMatchesEverything, span lines. Group 1 holds a centred
        // block; groups 2 and 3 hold a div's alignment and its content. With exactly three matches
        // expected, the two left paragraphs must come out with neither wrapper.
        static const QRegularExpression block(
            uR"re(<center>(.*?)</center>|<div align="(\w+)">(.*?)</div>)re"_s,
            QRegularExpression::DotMatchesEverythingOption);
        for (auto it = block.globalMatch(html); it.hasNext();) {
            const auto m = it.next();
            wrapped << (m.hasCaptured(1) ? u"center:"_s + textOf(m.captured(1))
                                         : m.captured(2) + u':' + textOf(m.captured(3)));
        }
        QCOMPARE(wrapped,
                 QStringList({u"center:title"_s, u"right:right"_s, u"justify:justified text"_s}));
        // The subscript "2" must keep its blue colour, written as the tag pair shown.
        QVERIFY2(QRegularExpression(u"color=\"#0000ff\"><sub>2</sub>"_s).match(html).hasMatch(),
                 qPrintable(html));
        // The three non-ASCII characters after "O " appear as decimal character references,
        // followed straight by "Hx".
        QVERIFY2(html.contains(u"O &#20803;&#32032;&#65306;Hx"_s), qPrintable(html));
        // Courier New is the first family FillReport gives the document's font.
        QVERIFY(html.contains(u"face=\"Courier New\""_s));
    }
};

DESKTOP_OFFSCREEN_TEST_MAIN(RichTextOfficeTest)
#include "tst_richtextoffice.moc"
