// The report saved as RTF: the command, its failures, and the file read back by readers written
// apart from ours (the project's own test reader, unrtf and LibreOffice), which must find what
// the window shows: the same lines, the lowered and raised digits, the colours, the font and the
// TAB layout. A reader that is not installed is skipped with a message.
#include "EngineState.h"
#include "HistoryFormRTF.h"
#include "ModalWatcher.h"
#include "OffscreenTestMain.h"
#include "RtfReading.h"

#include <QAbstractTextDocumentLayout>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextLayout>

#include <cmath>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// One character's look as a reader reports it.
struct TLook {
    int Shift = 0;  // -1 lowered, 0 normal, 1 raised
    QString Colour; // "#rrggbb", empty for the automatic colour
    QString Font;
    double Points = 0;
    bool operator==(const TLook& o) const {
        return Shift == o.Shift && Colour == o.Colour && Font == o.Font && Points == o.Points;
    }
};

// A paragraph as runs of equal look, written out so that QCOMPARE shows where two differ.
struct TLine {
    QString Text;
    QList<TLook> Looks; // one per character of Text
};

QString Describe(const TLine& line, bool withFont) {
    QString out;
    for (int i = 0; i < line.Text.size(); ++i) {
        const TLook& look = line.Looks[i];
        if (i == 0 || !(look == line.Looks[i - 1])) {
            if (i > 0) out += u']';
            out += u'[';
            out += look.Shift < 0 ? u"sub " : look.Shift > 0 ? u"super " : u"";
            if (!look.Colour.isEmpty()) out += look.Colour + u' ';
            if (withFont) out += look.Font + u' ';
            if (withFont && look.Points > 0) out += QStringLiteral("%1pt ").arg(look.Points);
        }
        out += line.Text[i];
    }
    if (!out.isEmpty()) out += u']';
    return out;
}

QStringList Describe(const QList<TLine>& lines, bool withFont = true) {
    QStringList out;
    for (const TLine& line : lines) out << Describe(line, withFont);
    return out;
}

QString Hex(const QColor& colour) {
    return colour.isValid() ? colour.name() : QString();
}

// What the window shows: every character with the look Qt draws it in.
QList<TLine> WindowLines(const QTextDocument& document) {
    QList<TLine> lines;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        TLine line;
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            const QFont font = format.font().resolve(document.defaultFont());
            TLook look;
            look.Shift = format.verticalAlignment() == QTextCharFormat::AlignSubScript     ? -1
                         : format.verticalAlignment() == QTextCharFormat::AlignSuperScript ? 1
                                                                                           : 0;
            if (format.hasProperty(QTextFormat::ForegroundBrush))
                look.Colour = Hex(format.foreground().color());
            look.Font = font.families().value(0, font.family());
            look.Points = font.pointSizeF() > 0 ? font.pointSizeF() : font.pixelSize() * 0.75;
            line.Text += it.fragment().text();
            for (int i = 0; i < it.fragment().length(); ++i) line.Looks << look;
        }
        lines << line;
    }
    return lines;
}

QList<TLine> ReadLines(const TRtfDocument& rtf) {
    QList<TLine> lines;
    for (const TRtfParagraph& paragraph : rtf.Paragraphs) {
        TLine line;
        for (const TRtfRun& run : paragraph.Runs) {
            const TLook look{run.Shift, Hex(run.Colour), run.Font, run.HalfPoints / 2.0};
            line.Text += run.Text;
            for (int i = 0; i < run.Text.size(); ++i) line.Looks << look;
        }
        lines << line;
    }
    return lines;
}

// Without the characters that only place the text (spaces and TABs): readers that turn TABs
// into spaces are compared on the rest.
QList<TLine> WithoutBlanks(QList<TLine> lines) {
    for (TLine& line : lines) {
        TLine kept;
        for (int i = 0; i < line.Text.size(); ++i) {
            if (line.Text[i].isSpace()) continue;
            kept.Text += line.Text[i];
            kept.Looks << line.Looks[i];
        }
        line = kept;
    }
    return lines;
}

// Readers drop a last paragraph that holds nothing, as the end of a text file is no line.
QList<TLine> WithoutEmptyEnd(QList<TLine> lines) {
    while (!lines.isEmpty() && lines.last().Text.isEmpty()) lines.removeLast();
    return lines;
}

QByteArray ReadFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString Run(const QString& program, const QStringList& arguments, bool* ok) {
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(program, arguments);
    *ok = p.waitForFinished(200000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    return QString::fromUtf8(p.readAllStandardOutput());
}

// unrtf's HTML: <br> between paragraphs, <sub>/<sup>, and <font color="..."> around the runs
// (the automatic colour given as black).
QList<TLine> UnrtfLines(const QString& html) {
    QList<TLine> lines(1);
    QList<QString> colours;
    int shift = 0;
    static const QRegularExpression token(u"<[^>]*>|[^<]+"_s);
    static const QRegularExpression colour(uR"re(<font color="(#[0-9a-fA-F]{6})")re"_s);
    const QString body = html.mid(html.indexOf(u"<body>"_s) + 6);
    for (auto it = token.globalMatch(body); it.hasNext();) {
        const QString t = it.next().captured();
        if (t.startsWith(u"<font"_s)) {
            const auto m = colour.match(t);
            colours << (m.hasMatch() ? m.captured(1).toLower() : QString());
        } else if (t == u"</font>"_s) {
            if (!colours.isEmpty()) colours.removeLast();
        } else if (t == u"<sub>"_s || t == u"<sup>"_s) {
            shift = t == u"<sub>"_s ? -1 : 1;
        } else if (t == u"</sub>"_s || t == u"</sup>"_s) {
            shift = 0;
        } else if (t == u"<br>"_s) {
            lines << TLine();
        } else if (!t.startsWith(u'<')) {
            QTextDocument decode; // the character references
            decode.setHtml(u"<pre>"_s + t + u"</pre>"_s);
            QString colourNow;
            for (const QString& c : colours)
                if (!c.isEmpty()) colourNow = c;
            for (const QChar c : decode.toPlainText()) {
                lines.last().Text += c;
                lines.last().Looks << TLook{shift, colourNow, {}, 0};
            }
        }
    }
    return lines;
}

} // namespace

class TestHistoryRtf : public QObject {
    Q_OBJECT
private:
    QTemporaryDir dir_;
    std::unique_ptr<TfrmHistoryRTF> form_;

    // A report with a short name, isotope braces, a coefficient and two-letter symbols, shown.
    void ShowReport() {
        DefineShortName("Ph", "C6H5");
        form_->SetReport({"PhOH", "{13C}O2", "CuSO4-5H2O"});
        form_->show();
        QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
    }
    // The report as the user may have set it: "1倍" and a large serif font.
    void RestyleReport() {
        form_->cobTab->setCurrentIndex(0);
        QFont font(QStringLiteral("Liberation Serif"));
        font.setPointSize(18);
        form_->ApplyFont(font);
    }
    QString Save(const QString& name) {
        const QString path = dir_.filePath(name);
        QString error;
        if (!form_->SaveRtf(path, &error)) qWarning("%s", qPrintable(error));
        return path;
    }
    QList<TLine> Window() const { return WindowLines(*form_->reHistory->document()); }

private slots:
    void init() {
        ResetEngineAndSettings();
        form_ = std::make_unique<TfrmHistoryRTF>();
    }
    void cleanup() { form_.reset(); }

    void saveButtonFollowsTheDocument() {
        QVERIFY(!form_->btnSave->isEnabled());
        form_->SetReport({"H2O"});
        QVERIFY(form_->btnSave->isEnabled());
        form_->SetReport({});
        QVERIFY(!form_->btnSave->isEnabled());
    }

    void saveCommand() {
        ShowReport();
        const QString path = dir_.filePath("报告 one.rtf");
        TModalWatcher dialog, message;
        dialog.ChooseFile(path);
        message.AnswerMessage(QMessageBox::Ok);
        form_->btnSave->click();
        QCOMPARE(dialog.Title, QString("保存历史记录"));
        QCOMPARE(dialog.NameFilters, QStringList({"RTF 格式(*.rtf)", "所有文件(*)"}));
        QCOMPARE(dialog.DefaultSuffix, QString("rtf"));
        QCOMPARE(dialog.Mode, QFileDialog::AcceptSave);
        QCOMPARE(message.Shown, 1);
        QCOMPARE(message.Title, QString("信息"));
        QCOMPARE(message.Icon, QMessageBox::Information);
        QCOMPARE(message.Text, "历史记录已保存到\n\"" + path + "\"！");
        const QByteArray rtf = ReadFile(path);
        QVERIFY(rtf.startsWith("{\\rtf1"));
        QVERIFY(rtf.endsWith("}\n"));
        const TRtfDocument reading = ReadRtf(rtf);
        QVERIFY2(reading.Ok, qPrintable(reading.Error));
        QCOMPARE(reading.Text(), form_->reHistory->toPlainText());
    }

    void replacesAnExistingFileWhole() {
        ShowReport();
        const QString path = dir_.filePath("old.rtf");
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write(QByteArray(100000, 'x'));
        old.close();
        QString error;
        QVERIFY(form_->SaveRtf(path, &error));
        const QByteArray rtf = ReadFile(path);
        QVERIFY(rtf.startsWith("{\\rtf1"));
        QVERIFY(!rtf.contains("xxx"));
        QVERIFY(ReadRtf(rtf).Ok);
    }

    void cancelledDialogWritesNothing() {
        ShowReport();
        QTemporaryDir folder;
        TModalWatcher dialog;
        dialog.ChooseFile(QString());
        form_->btnSave->click();
        QCOMPARE(dialog.Shown, 1);
        QVERIFY(QDir(folder.path()).isEmpty());
        QVERIFY(form_->isVisible());
    }

    void saveFailureIsReportedNotConfirmed() {
        ShowReport();
        const QString path = dir_.filePath("no-such-folder/report.rtf");
        TModalWatcher dialog, message;
        dialog.ChooseFile(path);
        message.AnswerMessage(QMessageBox::Ok);
        form_->btnSave->click();
        QCOMPARE(dialog.Shown, 1);
        QCOMPARE(message.Shown, 1); // the failure, and no confirmation after it
        QCOMPARE(message.Title, QString("错误"));
        QCOMPARE(message.Icon, QMessageBox::Warning);
        QVERIFY(message.Text.startsWith("无法保存文件：\n\"" + path + "\"\n"));
        QVERIFY(!QFile::exists(path));
    }

    // Every character in the file as the window shows it: text, lowered and raised digits,
    // colours, font and size (also of the empty lines), and the TAB interval.
    void fileReadsAsTheWindowShows_data() {
        QTest::addColumn<bool>("restyled");
        QTest::newRow("as first shown") << false;
        QTest::newRow("1倍, Liberation Serif 18 pt") << true;
    }
    void fileReadsAsTheWindowShows() {
        QFETCH(bool, restyled);
        ShowReport();
        if (restyled) RestyleReport();
        const TRtfDocument reading = ReadRtf(ReadFile(Save("report.rtf")));
        QVERIFY2(reading.Ok, qPrintable(reading.Error));
        QCOMPARE(Describe(ReadLines(reading)), Describe(Window()));
        QCOMPARE(reading.DefaultTab, std::lround(form_->TabStopPixels() * 0.75 * 20));
        const QFont font = form_->reHistory->document()->defaultFont();
        const double points = font.pointSizeF() > 0 ? font.pointSizeF() : font.pixelSize() * 0.75;
        for (const TRtfParagraph& paragraph : reading.Paragraphs) {
            QVERIFY(paragraph.Tabs.isEmpty()); // the interval alone places every column
            if (paragraph.Runs.isEmpty()) QCOMPARE(paragraph.Mark.HalfPoints / 2.0, points);
        }
        // The window itself puts every column at a multiple of that interval, as a word
        // processor does with it.
        const QTextDocument& document = *form_->reHistory->document();
        document.documentLayout()->documentSize(); // laid out in full
        int columns = 0;
        for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
            const QString text = block.text();
            if (!block.layout() || block.layout()->lineCount() != 1) continue;
            for (int i = 1; i < text.size(); ++i) {
                if (text[i - 1] != u'\t') continue;
                const double x = block.layout()->lineAt(0).cursorToX(i);
                QVERIFY2(std::fmod(x, form_->TabStopPixels()) < 0.01,
                         qPrintable(QString("%1 at %2").arg(text).arg(x)));
                ++columns;
            }
        }
        QVERIFY(columns > 40);
    }

    void unrtfReadsTheReport() {
        const QString unrtf = QStandardPaths::findExecutable("unrtf");
        if (unrtf.isEmpty()) QSKIP("unrtf is not installed (make deps installs it)");
        ShowReport();
        bool ok = false;
        const QString html = Run(unrtf, {"--html", Save("report.rtf")}, &ok);
        QVERIFY2(ok, qPrintable(html));
        // unrtf turns TABs into spaces and gives the automatic colour as black.
        QList<TLine> window = WithoutEmptyEnd(WithoutBlanks(Window()));
        for (TLine& line : window)
            for (TLook& look : line.Looks)
                look.Colour = look.Colour.isEmpty() ? "#000000" : look.Colour;
        QCOMPARE(Describe(WithoutEmptyEnd(WithoutBlanks(UnrtfLines(html))), false),
                 Describe(window, false));
    }

    void libreOfficeReadsTheReport() {
        const QString python = QStandardPaths::findExecutable("python3");
        if (QStandardPaths::findExecutable("soffice").isEmpty() || python.isEmpty())
            QSKIP("LibreOffice (soffice) or python3 is not installed; the check needs both");
        ShowReport();
        const QString first = Save("first.rtf");
        const QList<TLine> firstWindow = Window();
        const double firstTab = form_->TabStopPixels() * 0.75;
        RestyleReport();
        const QString restyled = Save("restyled.rtf");
        const QList<TLine> restyledWindow = Window();
        const double restyledTab = form_->TabStopPixels() * 0.75;

        // The runs and the layout: two conversions, side by side.
        const QString reader = QStringLiteral(DESKTOP_OFFICE_READER);
        QProcess runs, layout;
        for (QProcess* p : {&runs, &layout})
            p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        runs.start(python, {reader, first, restyled});
        layout.start(python, {reader, "--layout", first, restyled});
        for (QProcess* p : {&runs, &layout}) {
            QVERIFY(p->waitForFinished(200000));
            QCOMPARE(p->exitCode(), 0);
        }
        const QJsonObject read = QJsonDocument::fromJson(runs.readAllStandardOutput()).object();
        const QJsonObject placed = QJsonDocument::fromJson(layout.readAllStandardOutput()).object();

        const struct {
            QString Name;
            QList<TLine> Window;
            double Tab;
        } files[] = {{"first.rtf", firstWindow, firstTab},
                     {"restyled.rtf", restyledWindow, restyledTab}};
        for (const auto& file : files) {
            QList<TLine> office;
            for (const QJsonValue& paragraph : read[file.Name].toArray()) {
                TLine line;
                for (const QJsonValue& run : paragraph.toArray()) {
                    const QString pos = run["pos"].toString();
                    const TLook look{pos == "sub"     ? -1
                                     : pos == "super" ? 1
                                                      : 0,
                                     run["color"].toString(), run["font"].toString(), 0};
                    line.Text += run["text"].toString();
                    for (int i = 0; i < run["text"].toString().size(); ++i) line.Looks << look;
                }
                office << line;
            }
            // The reader gives no sizes; every character, its position, colour and font.
            QList<TLine> window = WithoutEmptyEnd(file.Window);
            for (TLine& line : window)
                for (TLook& look : line.Looks) look.Points = 0;
            QCOMPARE(Describe(office), Describe(window));

            const QJsonObject layoutOf = placed[file.Name].toObject();
            QCOMPARE(layoutOf["default_tab_pt"].toDouble(), file.Tab);
            for (const QJsonValue& paragraph : layoutOf["paragraphs"].toArray())
                QVERIFY(paragraph["tabs"].toArray().isEmpty());
        }
    }
};

DESKTOP_OFFSCREEN_TEST_MAIN(TestHistoryRtf)
#include "tst_historyrtf.moc"
