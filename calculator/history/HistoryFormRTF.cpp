/*
 * Builds the rich-text history dialog: a read-only, non-wrapping text box above a row of buttons
 * and a TAB-width choice, plus the slots those controls drive. SetReport turns a list of entries
 * into a coloured document through HistoryReportLines and WriteColouredReport, swaps it into the
 * box and stores the entry count. UpdateButtonsAndCaption shows that count in the title, and it
 * enables both save buttons only when the document holds text. The TAB choice, the font choice and
 * clearing all act on the box's current document. Both save slots go through SaveAs, which picks
 * the file and calls SaveRtf or SavePlainText through a member pointer.
 */
#include "HistoryFormRTF.h"

#include "FormulaFonts.h"
#include "HistoryReport.h"
#include "Prompts.h"
#include "RtfWriter.h"
#include "Settings.h"
#include "StyledText.h"
#include "TextFiles.h"
#include "WindowPlacement.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFontDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTextDocument>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {

// The minimum width in pixels given to the report box, which the dialog's layout cannot shrink it
// below.
constexpr int MinimumDocumentWidth = 564;
// Index 1 is the second item, so the TAB interval starts at 2 × 32 = 64 dialog units, which is 96
// px.
constexpr int InitialTabChoice = 1; // "2倍"

// Converts each entry to a UTF-8 std::string for the report builder, which takes byte strings;
// order and duplicates are kept, and an empty list gives an empty vector.
std::vector<std::string> ToUtf8(const QStringList& entries) {
    std::vector<std::string> out;
    out.reserve(static_cast<size_t>(entries.size()));
    for (const QString& entry : entries) out.push_back(entry.toStdString());
    return out;
}

} // namespace

TfrmHistoryRTF::TfrmHistoryRTF(QWidget* parent) : QDialog(parent) {
    setObjectName("frmHistoryRTF");
    setWindowTitle(QStringLiteral("历史 - RTF模式"));
    setFont(ChineseUiFont(12));

    reHistory = new QTextEdit(this);
    reHistory->setObjectName("reHistory");
    reHistory->setReadOnly(true);
    reHistory->setAcceptRichText(false);
    // Both wrap modes are off, so each report line, including TAB-aligned table rows, stays on one
    // line and the horizontal scroll bar takes the overflow.
    reHistory->setLineWrapMode(QTextEdit::NoWrap);
    reHistory->setWordWrapMode(QTextOption::NoWrap);
    reHistory->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    reHistory->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    reHistory->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    reHistory->setMinimumWidth(MinimumDocumentWidth);
    reHistory->setFont(FormulaFont(16));
    // The document's default font follows the box font, because the report's runs carry no font of
    // their own.
    reHistory->document()->setDefaultFont(reHistory->font());

    btnClear = new QPushButton(QStringLiteral("清除(&C)"), this);
    btnSave = new QPushButton(QStringLiteral("保存RTF(&R)"), this);
    // UpdateButtonsAndCaption decides this again at the end of construction and after every
    // change, from whether the document is empty.
    btnSave->setEnabled(false);
    btnSavePlainText = new QPushButton(QStringLiteral("保存文本(&T)"), this);
    btnFont = new QPushButton(QStringLiteral("字体(&F)..."), this);
    lblTab = new QLabel(QStringLiteral("TAB宽度"), this);
    cobTab = new QComboBox(this);
    // Items "1倍" to "6倍"; cobTabChange turns index i into (i + 1) steps of TabUnitsPerStep.
    for (int i = 1; i <= 6; ++i) cobTab->addItem(QStringLiteral("%1倍").arg(i));
    cobTab->setCurrentIndex(InitialTabChoice);
    lblTab->setBuddy(cobTab);
    btnClose = new QPushButton(QStringLiteral("关闭(&X)"), this);
    // No button becomes an auto-default, so Enter does not press Save, Clear or Close.
    for (QPushButton* button : {btnClear, btnSave, btnSavePlainText, btnFont, btnClose})
        button->setAutoDefault(false);
    btnClear->setObjectName("btnClear");
    btnSave->setObjectName("btnSave");
    btnSavePlainText->setObjectName("btnSavePlainText");
    btnFont->setObjectName("btnFont");
    cobTab->setObjectName("cobTab");
    btnClose->setObjectName("btnClose");

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnClear);
    buttons->addWidget(btnSave);
    buttons->addWidget(btnSavePlainText);
    buttons->addWidget(btnFont);
    buttons->addSpacing(8);
    buttons->addWidget(lblTab);
    buttons->addWidget(cobTab);
    buttons->addStretch(1);
    buttons->addWidget(btnClose);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addWidget(reHistory, 1);
    layout->addLayout(buttons);
    resize(720, 480);

    // Applied by hand before connecting, because setCurrentIndex above ran while no slot was
    // connected yet.
    cobTabChange(cobTab->currentIndex());
    connect(cobTab, &QComboBox::currentIndexChanged, this, &TfrmHistoryRTF::cobTabChange);
    connect(btnClear, &QPushButton::clicked, this, &TfrmHistoryRTF::btnClearClick);
    connect(btnSave, &QPushButton::clicked, this, &TfrmHistoryRTF::btnSaveClick);
    connect(btnSavePlainText, &QPushButton::clicked, this, &TfrmHistoryRTF::btnSavePlainTextClick);
    connect(btnFont, &QPushButton::clicked, this, &TfrmHistoryRTF::btnFontClick);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
    // Replaces the plain title with the count form and sets the save buttons from the still empty
    // document.
    UpdateButtonsAndCaption();
}

void TfrmHistoryRTF::SetReport(const QStringList& entries) {
    // Written into a new document that the box then takes: a document shown while it is written
    // would be laid out in full at once, a new one is laid out bit by bit as the box shows it.
    // The report is shown from its start, since moving the caret to its end would lay it out
    // in full again.
    QTextDocument* old = reHistory->document();
    const bool earlierReport = old->parent() == reHistory; // the box deletes only its own
    auto* report = new QTextDocument(reHistory);
    report->setUndoRedoEnabled(false); // replaced as a whole, never edited
    report->setDefaultFont(reHistory->font());
    report->setDefaultTextOption(old->defaultTextOption()); // the TAB width
    report->setDocumentMargin(old->documentMargin());
    // Settings.OpShort (short-name rows) and AmountStyle(Settings) (number format) are read as
    // they stand at this call, so a later settings change needs another SetReport.
    WriteColouredReport(
        *report, HistoryReportLines(ToUtf8(entries), Settings.OpShort, AmountStyle(Settings)));
    reHistory->setDocument(report);
    // The old document is deleted only after setDocument, so the box never points at a freed
    // document; a document that a previous call made with reHistory as parent is freed here once
    // it is replaced.
    if (earlierReport) delete old;
    // The count comes from the input list, not from the document, so duplicates count separately:
    // "H2O", "NaCl", "H2O" gives 3.
    ReportedEntryCount = static_cast<int>(entries.size());
    UpdateButtonsAndCaption();
}

void TfrmHistoryRTF::UpdateButtonsAndCaption() {
    // True for a document with no text, as after btnClearClick or after SetReport with an empty
    // list.
    const bool empty = reHistory->document()->isEmpty();
    btnSave->setEnabled(!empty);
    btnSavePlainText->setEnabled(!empty);
    // The title uses the stored count; for example, two entries give "历史- RTF模式，共2项".
    setWindowTitle(QStringLiteral("历史- RTF模式，共%1项").arg(ReportedEntryCount));
}

void TfrmHistoryRTF::showEvent(QShowEvent* event) {
    // The dialog is centred only on its first showing; later showings keep it wherever the user
    // moved it.
    if (!placed_) CentreOnScreen(*this);
    placed_ = true;
    UpdateButtonsAndCaption();
    QDialog::showEvent(event);
}

double TfrmHistoryRTF::TabStopPixels() const {
    return reHistory->tabStopDistance();
}

void TfrmHistoryRTF::cobTabChange(int index) {
    // Index 0 gives 32 units = 48 px, index 1 gives 64 units = 96 px, and index 5 gives 192 units
    // = 288 px.
    const int units = (index + 1) * TabUnitsPerStep;
    reHistory->setTabStopDistance(units * PixelsPerTabUnit);
}

void TfrmHistoryRTF::ApplyFont(const QFont& font) {
    reHistory->setFont(font);
    // Runs carry no font of their own: the document's default font is the report's font.
    reHistory->document()->setDefaultFont(font);
    reHistory->selectAll();
    // Sets the TAB interval again from the current choice, so the report keeps the chosen width
    // after the font change.
    cobTabChange(cobTab->currentIndex());
}

void TfrmHistoryRTF::btnFontClick() {
    bool ok = false;
    // ok stays false when the font dialog is cancelled, which leaves the font unchanged; the box's
    // current font is the starting choice.
    const QFont font = QFontDialog::getFont(&ok, reHistory->font(), this);
    if (ok) ApplyFont(font);
}

void TfrmHistoryRTF::btnClearClick() {
    // defaultYes is true, so Enter confirms; answering No leaves both the report and the count
    // untouched.
    if (!AskYesNo(this, QStringLiteral("提示"), QStringLiteral("确认清除历史记录？"), true)) return;
    // Empties the current document; the save buttons and the title then follow it through
    // UpdateButtonsAndCaption.
    reHistory->clear();
    ReportedEntryCount = 0;
    UpdateButtonsAndCaption();
}

bool TfrmHistoryRTF::SavePlainText(const QString& path, QString* error) {
    // Saves what the box holds now, after any clearing or font change, not a fresh report built
    // from the entries.
    return WriteWholeFile(path, ReportPlainText(*reHistory->document()), error);
}

bool TfrmHistoryRTF::SaveRtf(const QString& path, QString* error) {
    // The RTF is built from the document's styled runs, so colours and the font given to the
    // document reach the file.
    return WriteWholeFile(path, WriteRtf(ReadStyledText(*reHistory->document())), error);
}

void TfrmHistoryRTF::SaveAs(const QString& filter, const QString& suffix,
                            bool (TfrmHistoryRTF::*write)(const QString&, QString*)) {
    // An empty path means the dialog was cancelled, and nothing is written or shown.
    const QString path = ChooseSaveFile(this, QStringLiteral("保存历史记录"), filter, suffix);
    if (path.isEmpty()) return;
    QString error;
    // write is SaveRtf or SavePlainText, called on this window through the member pointer.
    if (!(this->*write)(path, &error)) {
        ShowFileSaveError(this, path, error);
        return;
    }
    // The confirmation shows the absolute path with the platform's native separators.
    ShowInformation(this, QStringLiteral("历史记录已保存到\n\"%1\"！")
                              .arg(QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath())));
}

void TfrmHistoryRTF::btnSaveClick() {
    // The suffix "rtf" is appended by the file dialog when a name is typed without a suffix.
    SaveAs(QStringLiteral("RTF 格式(*.rtf);;所有文件(*)"), QStringLiteral("rtf"),
           &TfrmHistoryRTF::SaveRtf);
}

void TfrmHistoryRTF::btnSavePlainTextClick() {
    SaveAs(TextFileFilter(), QStringLiteral("txt"), &TfrmHistoryRTF::SavePlainText);
}
