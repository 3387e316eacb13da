// The history report: its text to the character, its colours, and the rich-text window around it.
#include "EngineState.h"
#include "FormatDescription.h"
#include "HistoryFormRTF.h"
#include "HistoryReport.h"
#include "ModalWatcher.h"
#include "OffscreenTestMain.h"

#include <QComboBox>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextEdit>

#include <memory>

namespace {

// The report's lines for the entries under the current settings, joined with "\n".
QString ReportText(const QStringList& entries) {
    // HistoryReportLines takes UTF-8 std::string entries, so each QString entry is converted
    // before the call. The result depends on the global Settings (OpShort and the amount style),
    // so a test must set Settings before calling this.
    std::vector<std::string> utf8;
    for (const QString& entry : entries) utf8.push_back(entry.toStdString());
    QStringList lines;
    for (const std::string& line :
         HistoryReportLines(utf8, Settings.OpShort, AmountStyle(Settings)))
        lines << QString::fromStdString(line);
    // Each entry's block ends with an empty line, so joining gives the trailing "\n". For two
    // entries, the blocks are separated by one blank line.
    return lines.join(u'\n');
}

// The exact report for H2O under default settings, with four decimals. Several tests reuse it,
// including the CRLF file checks. The percentages follow from the masses: 2.0159 / 18.0153 gives
// 11.1898%.
const QString WaterBlock = "化学式：H2O\t*H2O*\n"
                           "式量：18.0153\n"
                           "最简式：H2O\n"
                           "元素统计：\n"
                           "\t元素\t原子数\t元素质量\t质量分数\n"
                           "\tH \t2\t2.0159\t11.1898%\n"
                           "\tO \t1\t15.9994\t88.8102%\n";

QByteArray ReadFile(const QString& path) {
    QFile file(path);
    // On a failed open this returns a marker instead of an empty array, so a missing file cannot
    // match the expected bytes.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
}

} // namespace

class TestHistoryReport : public QObject {
    Q_OBJECT
private:
    QTemporaryDir dir_;
    // init recreates the form for every slot and cleanup destroys it. A font, tab choice or report
    // set in one test therefore never reaches the next.
    std::unique_ptr<TfrmHistoryRTF> form_;

private slots:
    void init() {
        // The engine and Settings are reset before the form is built. Short names and precision
        // set by an earlier slot would otherwise change this slot's expected text.
        ResetEngineAndSettings();
        form_ = std::make_unique<TfrmHistoryRTF>();
    }
    void cleanup() { form_.reset(); }

    void waterBlockToTheCharacter() { QCOMPARE(ReportText({"H2O"}), WaterBlock); }

    void twoEntriesToTheCharacter() {
        // The short name lets PhOH be checked as <C6H5>OH. The Ph row is listed after the elements
        // with its own mass, 77.1039 / 94.1112 = 81.9285%. It stays outside the element
        // percentages, which sum to 6.4261 + 76.5734 + 17.0005 = 100.
        DefineShortName("Ph", "C6H5");
        QCOMPARE(ReportText({"PhOH", "{13C}O2"}), QString("化学式：PhOH\t*<C6H5>OH*\n"
                                                          "式量：94.1112\n"
                                                          "最简式：C6H6O\n"
                                                          "元素统计：\n"
                                                          "\t元素\t原子数\t元素质量\t质量分数\n"
                                                          "\tH \t6\t6.0476\t6.4261%\n"
                                                          "\tC \t6\t72.0642\t76.5734%\n"
                                                          "\tO \t1\t15.9994\t17.0005%\n"
                                                          "\tPh <C6H5>\t1\t77.1039\t81.9285%\n"
                                                          "\n"
                                                          "化学式：{13C}O2\t*{13C}O2*\n"
                                                          "式量：45.0022\n"
                                                          "最简式：CO2\n"
                                                          "元素统计：\n"
                                                          "\t元素\t原子数\t元素质量\t质量分数\n"
                                                          "\tC \t1\t13.0034\t28.8950%\n"
                                                          "\tO \t2\t31.9988\t71.1050%\n"));
    }

    void settingsShapeTheNumbers_data() {
        QTest::addColumn<bool>("autoPrecise");
        QTest::addColumn<int>("precise");
        QTest::addColumn<bool>("opShort");
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("text");
        // With AutoPrecise off and Precise 2, masses and percentages get two decimals (0.50,
        // 4.03%). The count 0.5 keeps its general form.
        QTest::newRow("two decimals, counts stay general")
            << false << 2 << true << "CH0.5"
            << "化学式：CH0.5\t*CH0.5*\n式量：12.51\n最简式：CH0.5\n元素统计：\n"
               "\t元素\t原子数\t元素质量\t质量分数\n"
               "\tH \t0.5\t0.50\t4.03%\n\tC \t1\t12.01\t95.97%\n";
        // AutoPrecise on ignores Precise = 4 and prints every digit, for example 18.01528 and
        // 11.1898344072365%.
        QTest::newRow("general format") << true << 4 << true << "H2O"
                                        << "化学式：H2O\t*H2O*\n式量：18.01528\n最简式：H2O\n"
                                           "元素统计：\n\t元素\t原子数\t元素质量\t质量分数\n"
                                           "\tH \t2\t2.01588\t11.1898344072365%\n"
                                           "\tO \t1\t15.9994\t88.8101655927635%\n";
        // One-letter symbols are padded with a space ("H "), while Na and Cl fill the same two
        // places alone.
        QTest::newRow("two-letter symbols take no space")
            << false << 4 << true << "NaCl"
            << "化学式：NaCl\t*NaCl*\n式量：58.4425\n最简式：NaCl\n元素统计：\n"
               "\t元素\t原子数\t元素质量\t质量分数\n"
               "\tNa\t1\t22.9898\t39.3374%\n\tCl\t1\t35.4527\t60.6626%\n";
        // OpShort off drops the Ph row from the table, yet the checked form still shows <C6H5>H.
        QTest::newRow("no short-name line when switched off")
            << false << 4 << false << "PhH"
            << "化学式：PhH\t*<C6H5>H*\n式量：78.1118\n最简式：C6H6\n元素统计：\n"
               "\t元素\t原子数\t元素质量\t质量分数\n"
               "\tH \t6\t6.0476\t7.7423%\n\tC \t6\t72.0642\t92.2577%\n";
    }
    void settingsShapeTheNumbers() {
        QFETCH(bool, autoPrecise);
        QFETCH(int, precise);
        QFETCH(bool, opShort);
        QFETCH(QString, entry);
        QFETCH(QString, text);
        // Every row defines Ph, but only the PhH row uses it.
        DefineShortName("Ph", "C6H5");
        Settings.AutoPrecise = autoPrecise;
        Settings.Precise = precise;
        Settings.OpShort = opShort;
        QCOMPARE(ReportText({entry}), text);
    }

    // An entry whose short name was removed since is reported without a check: weight 0.
    void entryThatNoLongerChecksWeighsNothing() {
        // Ph is not defined after init's reset. The entry is echoed unchanged, the weight is
        // 0.0000, the simplest formula is empty, and the table has a header but no rows.
        QCOMPARE(ReportText({"PhOH"}),
                 QString("化学式：PhOH\t*PhOH*\n式量：0.0000\n最简式：\n元素统计：\n"
                         "\t元素\t原子数\t元素质量\t质量分数\n"));
    }

    void numbersAreColouredByRole() {
        QTextDocument document;
        WriteColouredReport(document, HistoryReportLines({"H2O", "{13C}O2"}, true, {}));
        // Each block's formats arrive as one letter per character, with blocks separated by '|'.
        // Two seven-line blocks, each followed by an empty line, give 16.
        QStringList lines = DescribeFormats(document).split(u'|');
        QCOMPARE(lines.size(), 16); // two blocks of eight lines
        // Letters and signs keep the default look; counts are lowered and blue, isotope mass
        // numbers raised and red, every other number green.
        QCOMPARE(lines[0], QString("nnnnncnnnncnn")); // 化学式：H2O\t*H2O*
        // The three label characters stay 'n'. All seven characters of 18.0153, the point
        // included, are 'k'.
        QCOMPARE(lines[1], QString("nnnkkkkkkk"));    // 式量：18.0153
        QCOMPARE(lines[2], QString("nnnnncn"));       // 最简式：H2O
        QCOMPARE(lines[3], QString("nnnnn"));         // 元素统计：
        // The TABs between the green columns go green with them (invisible either way).
        QCOMPARE(lines[5], QString("nnnnkkkkkkkkkkkkkkkkn")); // \tH \t2\t2.0159\t11.1898%
        QCOMPARE(lines[7], QString(""));
        // In {13C}, only the mass number 13 is raised ('i'). The braces and the C keep the default
        // look.
        QCOMPARE(lines[8], QString("nnnnniinnncnnniinnncn"));   // 化学式：{13C}O2\t*{13C}O2*
        QCOMPARE(lines[14], QString("nnnnkkkkkkkkkkkkkkkkkn")); // \tO \t2\t31.9988\t71.1050%
        QCOMPARE(lines[15], QString(""));
        // Colouring only adds formats; the plain text is still exactly the report's lines.
        QCOMPARE(document.toPlainText(), ReportText({"H2O", "{13C}O2"}));
        // No run carries a font: the report takes the font of the box it is shown in.
        for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
            for (auto it = block.begin(); !it.atEnd(); ++it)
                QVERIFY(!it.fragment().charFormat().hasProperty(QTextFormat::FontFamilies));
    }

    // Blanks take a number's colour only between two numbers of the same role.
    void blanksBetweenNumbers_data() {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("formats");
        // The leading TAB has no number before it, and the last TAB is followed by x, so both stay
        // 'n'. The TABs around 2.5 sit between numbers and take 'k'.
        QTest::newRow("table columns") << "\t1\t2.5\tx"
                                       << "nkkkkknn";
        // The space lies between a count and a coefficient, two different roles, so it stays 'n'.
        QTest::newRow("count, then coefficient") << "H2 2"
                                                 << "ncnk";
        QTest::newRow("counts over a space") << "H2 O2"
                                             << "ncnnc";
        QTest::newRow("numbers on two lines stay apart") << "1\n\t2"
                                                         << "k|nk";
        QTest::newRow("a blank at the end") << "x2\t"
                                            << "ncn";
    }
    void blanksBetweenNumbers() {
        QFETCH(QString, line);
        QFETCH(QString, formats);
        std::vector<std::string> lines;
        // Each "\n"-separated part becomes its own report line and so its own block. In the fourth
        // row this keeps the TAB before 2 apart from the 1 above it.
        for (const QString& part : line.split(u'\n')) lines.push_back(part.toStdString());
        QTextDocument document;
        WriteColouredReport(document, lines);
        QCOMPARE(DescribeFormats(document), formats);
    }

    void plainTextHasCrLfAndNoMark() {
        QTextDocument document;
        WriteColouredReport(document, HistoryReportLines({"H2O", "H2O"}, true, {}));
        QByteArray block = WaterBlock.toUtf8();
        block.replace("\n", "\r\n");
        // Two entries give block, blank line, block. With every newline turned into CRLF, that is
        // block + "\r\n" + block. An exact byte compare also shows nothing precedes the text.
        QCOMPARE(ReportPlainText(document), block + "\r\n" + block);
    }

    void emptyWindowBeforeAnyReport() {
        form_->show();
        // Before any SetReport the count is 0 and both save buttons are off. The tab box starts on
        // "2倍".
        QCOMPARE(form_->windowTitle(), QString("历史- RTF模式，共0项"));
        QVERIFY(!form_->btnSave->isEnabled());
        QVERIFY(!form_->btnSavePlainText->isEnabled());
        QCOMPARE(form_->cobTab->currentText(), QString("2倍"));
    }

    void reportReplacesTheDocument() {
        // The second report replaces the first rather than adding to it, so the count is 1 and the
        // text is one water block.
        form_->SetReport({"NaCl", "KCl", "H2O"});
        form_->SetReport({"H2O"});
        form_->show();
        QCOMPARE(form_->windowTitle(), QString("历史- RTF模式，共1项"));
        QCOMPARE(form_->reHistory->toPlainText(), WaterBlock);
        QVERIFY(form_->btnSave->isEnabled());
        QVERIFY(form_->btnSavePlainText->isEnabled());
        QCOMPARE(form_->reHistory->textCursor().position(), 0); // shown from its start
    }

    void clearAsksWithYesAsDefault() {
        form_->SetReport({"NaCl", "KCl", "H2O"});
        form_->show();
        QCOMPARE(form_->windowTitle(), QString("历史- RTF模式，共3项"));
        TModalWatcher watcher;
        // The first question is answered No. The default button must still be Yes, and the three
        // entries must stay.
        watcher.AnswerMessage(QMessageBox::No);
        form_->btnClear->click();
        QCOMPARE(watcher.Title, QString("提示"));
        QCOMPARE(watcher.Text, QString("确认清除历史记录？"));
        QCOMPARE(watcher.DefaultButton, QMessageBox::Yes);
        QCOMPARE(watcher.Icon, QMessageBox::Question);
        QCOMPARE(form_->ReportedEntryCount, 3);

        watcher.AnswerMessage(QMessageBox::Yes);
        form_->btnClear->click();
        // After Yes, the count, the text, the title and both save buttons all return to the empty
        // state.
        QCOMPARE(form_->ReportedEntryCount, 0);
        QVERIFY(form_->reHistory->toPlainText().isEmpty());
        QCOMPARE(form_->windowTitle(), QString("历史- RTF模式，共0项"));
        QVERIFY(!form_->btnSave->isEnabled());
        QVERIFY(!form_->btnSavePlainText->isEnabled());
    }

    void savePlainTextCommand() {
        form_->SetReport({"H2O"});
        form_->show();
        const QString path = dir_.filePath("report.txt");
        // The first watcher handles the save dialog and the second the confirmation box that
        // follows it.
        TModalWatcher dialog, message;
        dialog.ChooseFile(path);
        message.AnswerMessage(QMessageBox::Ok);
        form_->btnSavePlainText->click();
        QCOMPARE(dialog.Title, QString("保存历史记录"));
        QCOMPARE(dialog.NameFilters, QStringList({"文本文件(*.txt)", "所有文件(*)"}));
        QCOMPARE(dialog.DefaultSuffix, QString("txt"));
        QCOMPARE(dialog.Mode, QFileDialog::AcceptSave);
        QCOMPARE(message.Title, QString("信息"));
        QCOMPARE(message.Icon, QMessageBox::Information);
        QCOMPARE(message.Text, "历史记录已保存到\n\"" + path + "\"！");
        QByteArray expected = WaterBlock.toUtf8();
        expected.replace("\n", "\r\n");
        // The plain-text file holds the UTF-8 report with CRLF line ends.
        QCOMPARE(ReadFile(path), expected);
    }

    void saveFailureIsReportedNotConfirmed() {
        form_->SetReport({"H2O"});
        form_->show();
        // The folder does not exist, so writing fails and no file may appear.
        const QString path = dir_.filePath("no-such-folder/report.txt");
        TModalWatcher dialog, message;
        dialog.ChooseFile(path);
        message.AnswerMessage(QMessageBox::Ok);
        form_->btnSavePlainText->click();
        QCOMPARE(dialog.Shown, 1);
        QCOMPARE(message.Shown, 1); // the failure, and no confirmation after it
        QCOMPARE(message.Title, QString("错误"));
        QCOMPARE(message.Icon, QMessageBox::Warning);
        QVERIFY(message.Text.startsWith("无法保存文件：\n\"" + path + "\"\n"));
        QVERIFY(!QFile::exists(path));
    }

    void tabWidthChoices_data() {
        QTest::addColumn<int>("choice");
        QTest::addColumn<double>("pixels");
        for (int i = 0; i < 6; ++i)
            QTest::newRow(qPrintable(QString("%1倍").arg(i + 1))) << i << 48.0 * (i + 1);
    }
    void tabWidthChoices() {
        QFETCH(int, choice);
        QFETCH(double, pixels);
        // The starting choice, index 1, gives 48 × 2 = 96.
        QCOMPARE(form_->TabStopPixels(), 96.0); // "2倍" at the start
        form_->cobTab->setCurrentIndex(choice);
        QCOMPARE(form_->TabStopPixels(), pixels);
    }

    void fontReachesTheWholeReport() {
        form_->SetReport({"H2O", "{13C}O2"});
        const QString colours = DescribeFormats(*form_->reHistory->document());
        // Index 0 (48 pixels) is chosen before the font change, to check that the font does not
        // reset it.
        form_->cobTab->setCurrentIndex(0);
        const QFont font("Liberation Serif", 18);
        TModalWatcher dialog;
        dialog.ChooseFont(font);
        form_->btnFont->click();
        QCOMPARE(dialog.Shown, 1);
        QCOMPARE(form_->reHistory->document()->defaultFont().family(), QString("Liberation Serif"));
        QCOMPARE(form_->reHistory->font().pointSize(), 18);
        QCOMPARE(DescribeFormats(*form_->reHistory->document()), colours); // colours stay
        QCOMPARE(form_->TabStopPixels(), 48.0);                            // the choice stays
        QVERIFY(form_->reHistory->textCursor().hasSelection()); // the whole report selected
        // QTextDocument counts one extra paragraph separator, so the whole report's selection is
        // characterCount() - 1 long.
        QCOMPARE(form_->reHistory->textCursor().selectedText().size(),
                 form_->reHistory->document()->characterCount() - 1);

        // The font is kept on the document, so a new report keeps the chosen family.
        form_->SetReport({"NaCl"}); // a later report keeps the font
        QCOMPARE(form_->reHistory->document()->defaultFont().family(), QString("Liberation Serif"));
    }

    void cancelledFontChangesNothing() {
        form_->SetReport({"H2O"});
        const QFont before = form_->reHistory->font();
        TModalWatcher dialog;
        // Closing the unnamed font dialog counts as a cancel, so the box's font must equal the one
        // read before.
        dialog.CloseWindow(QString()); // the font dialog has no object name: closed as cancel
        form_->btnFont->click();
        QCOMPARE(form_->reHistory->font(), before);
    }
};

DESKTOP_OFFSCREEN_TEST_MAIN(TestHistoryReport)
#include "tst_historyreport.moc"
