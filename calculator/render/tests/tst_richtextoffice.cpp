// An independent reader of the clipboard forms: LibreOffice loads the RTF and the HTML, and the
// subscripts, superscripts and colours must survive. Skipped without LibreOffice or python3.
#include "FormulaFonts.h"
#include "FormulaRichText.h"
#include "HtmlWriter.h"
#include "OffscreenTestMain.h"
#include "RtfWriter.h"
#include "StyledText.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextDocumentFragment>

using namespace Qt::StringLiterals;

namespace {

bool WriteFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    // Succeeds only when the file opens and every byte is written. The file is closed when it goes
    // out of scope.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace

class TestRichTextOffice : public QObject {
    Q_OBJECT
private slots:
    void wordProcessorKeepsTheLook() {
        const QString python = QStandardPaths::findExecutable(u"python3"_s);
        if (QStandardPaths::findExecutable(u"soffice"_s).isEmpty() || python.isEmpty())
            QSKIP("LibreOffice (soffice) or python3 is not installed; the check needs both");

        // Two paragraphs: every role, braces, a backslash and Chinese.
        QTextDocument document;
        const QTextCharFormat templ = MakeRenderTemplate(FormulaFont(16));
        document.setPlainText(u"CuSO4·5H2O"_s);
        // One template serves both paragraphs, so the fragment inserted below brings its
        // formatting along unchanged.
        FormatFormulaRichText(document, templ);
        QTextDocument second;
        second.setPlainText(u"{13C}O2\\2NaCl元素"_s);
        FormatFormulaRichText(second, templ);
        QTextCursor end(&document);
        end.movePosition(QTextCursor::End);
        end.insertBlock();
        // Inserting the second document as a fragment after a new block keeps its formatting,
        // which the two-paragraph result then covers.
        end.insertFragment(QTextDocumentFragment(&second));

        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString rtf = dir.filePath(u"formula-rtf.rtf"_s);
        const QString html = dir.filePath(u"formula-html.html"_s);
        QVERIFY(WriteFile(rtf, WriteRtf(ReadStyledText(document))));
        // The HTML text is stored as UTF-8 bytes.
        QVERIFY(WriteFile(html, WriteHtml(ReadStyledText(document)).toUtf8()));

        QProcess check;
        // The script's error output goes straight to the test's own error output, and only
        // standard output is kept for the checks.
        check.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        check.start(python, {QStringLiteral(ZERAFIN_OFFICE_READER), u"--marks"_s, rtf, html});
        QVERIFY(check.waitForStarted());
        // The script gets up to 170 s to finish.
        QVERIFY2(check.waitForFinished(170000), "LibreOffice did not finish");
        const QString output = QString::fromUtf8(check.readAllStandardOutput());
        QVERIFY2(check.exitCode() == 0, qPrintable(output));

        // The colours follow the numbers in order. The first paragraph gives 4, 5 and 2, and the
        // second gives 13, 2 and then the 2 after the backslash, which is a green coefficient.
        const QString colours = u"4:#0000ff 5:#008000 2:#0000ff 13:#ff0000 2:#0000ff 2:#008000"_s;
        for (const QString& name : {u"formula-rtf.rtf"_s, u"formula-html.html"_s}) {
            // Each file must read back as one line per paragraph, with _{} around the lowered
            // counts and ^{} around the raised isotope numbers. Coefficients appear only in the
            // colour line.
            const QString expected = name + u": CuSO_{4}·5H_{2}O\n"_s + name +
                                     u": {^{13}C}O_{2}\\2NaCl元素\n"_s + name + u" colours: "_s +
                                     colours + u'\n';
            QVERIFY2(output.contains(expected), qPrintable(output));
        }
    }
};

DESKTOP_OFFSCREEN_TEST_MAIN(TestRichTextOffice)
#include "tst_richtextoffice.moc"
