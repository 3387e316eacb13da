/*
 * Works out a formula's degree of unsaturation and its condensed formula in a fixed-size dialog.
 * The input box is re-rendered on each text change with a template taken from its own font, and
 * the condensed result is drawn with that same template. A calculation starts from the Calculate
 * button, from Enter through the event filter, or from FillFrom. It expands short names, checks
 * the formula, and then either fills both result boxes or shows an error. Whether that error shows
 * a message or keeps the old results silent depends on Settings.OpError.
 */
#include "UnSatuForm.h"

#include "FormulaBox.h"
#include "FormulaFonts.h"
#include "FormulaRichText.h"
#include "Settings.h"
#include "WindowPlacement.h"
#include "chemlib.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QShortcut>
#include <QTextEdit>

TfrmUnSatu::TfrmUnSatu(QWidget* parent) : QDialog(parent) {
    setObjectName("frmUnSatu");
    setWindowTitle(QStringLiteral("不饱和度计算"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setFont(ChineseUiFont(12));

    lblInput = new QLabel(QStringLiteral("分子式"), this);
    reInput = MakeFormulaBox(this, false);
    reInput->setObjectName("reInput");
    reInput->document()->setUndoRedoEnabled(false); // every keystroke re-renders the text
    lblInput->setBuddy(reInput);
    btnCalc = new QPushButton(QStringLiteral("计算(&C)"), this);
    btnCalc->setObjectName("btnCalc");
    btnCalc->setDefault(true);
    lblSimple = new QLabel(QStringLiteral("最简式"), this);
    reSimple = MakeFormulaBox(this, true);
    reSimple->setObjectName("reSimple");
    lblResult = new QLabel(QStringLiteral("不饱和度"), this);
    edResult = MakeResultBox(this);
    edResult->setObjectName("edResult");
    // The result line and the button copy the formula box's height as it stands at this point, so
    // the widgets of the first row line up.
    edResult->setFixedHeight(reInput->height());
    btnCalc->setFixedHeight(reInput->height());

    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setHorizontalSpacing(6);
    layout->setVerticalSpacing(6);
    layout->addWidget(lblInput, 0, 0);
    // Row 0 holds the label, then the input across columns 1 to 3, then the button in column 4.
    // Row 1 holds the condensed formula in column 1 and the degree across columns 3 and 4.
    layout->addWidget(reInput, 0, 1, 1, 3);
    layout->addWidget(btnCalc, 0, 4);
    layout->addWidget(lblSimple, 1, 0);
    layout->addWidget(reSimple, 1, 1);
    layout->addWidget(lblResult, 1, 2);
    layout->addWidget(edResult, 1, 3, 1, 2);
    // Spare width is shared 3:2 between the formula column and the result column.
    layout->setColumnStretch(1, 3);
    layout->setColumnStretch(3, 2);
    layout->setColumnMinimumWidth(1, 120);
    layout->setColumnMinimumWidth(3, 60);
    // Fixed size: 435 px wide as laid out, or what the labels need with the fonts at hand.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    setMinimumWidth(435);

    // Tab order runs from input to button to condensed formula to result, matching reading order.
    setTabOrder(reInput, btnCalc);
    setTabOrder(btnCalc, reSimple);
    setTabOrder(reSimple, edResult);

    // One template serves both Render and SetFormula, so the condensed formula looks like the
    // typed one.
    template_ = MakeRenderTemplate(reInput->font());
    // The filter handles Enter and Escape before the box itself sees them.
    reInput->installEventFilter(this);
    connect(reInput, &QTextEdit::textChanged, this, &TfrmUnSatu::reInputChange);
    connect(btnCalc, &QPushButton::clicked, this, &TfrmUnSatu::btnCalcClick);
    // F11 opens the window from the main window and closes it again, wherever the focus is.
    auto* close = new QShortcut(QKeySequence(Qt::Key_F11), this);
    close->setContext(Qt::WindowShortcut);
    // Reject hides the dialog and makes a running exec return Rejected.
    connect(close, &QShortcut::activated, this, &QDialog::reject);
}

QString TfrmUnSatu::InputText() const {
    return reInput->toPlainText();
}

void TfrmUnSatu::reInputChange() {
    // Runs on every change of the text, including setPlainText from FillFrom and clear on Escape.
    reInput->Render(template_);
}

void TfrmUnSatu::ClearResults() {
    reSimple->clear();
    edResult->clear();
}

void TfrmUnSatu::btnCalcClick() {
    const std::string typed = InputText().toStdString();
    const std::string expanded = chem::ExpandShortNames(typed);
    // Typed angle brackets are rejected as error 1 before CheckFormula sees the expanded text.
    // Code 0 means valid, and any other value indexes FormulaErrorMessages.
    const int code = chem::HasAngleBrackets(typed) ? 1 : chem::CheckFormula(expanded);
    // Empty input only empties the results, whatever the check returned, and shows no message.
    if (typed.empty()) {
        ClearResults();
        return;
    }
    if (code != 0) {
        if (!Settings.OpError) return; // the last results stay on display
        // Only non-zero codes reach here, each one an index into the message table.
        const std::string_view message = chem::FormulaErrorMessages[code];
        QMessageBox box(QMessageBox::Critical, QStringLiteral("错误！"),
                        QString::fromUtf8(message.data(), static_cast<qsizetype>(message.size())),
                        QMessageBox::Ok, this);
        // The box is modal, so the results are cleared only after OK.
        box.exec();
        ClearResults();
        return;
    }
    // Both arrays start zeroed and CountElements fills them; only the counts are used here.
    chem::TElementCounts counts{}, masses{};
    chem::CountElements(expanded, counts, masses);
    // Counts of the same element are merged, so C2H5OH is shown as C2H6O, with its precision taken
    // from Settings.Precise.
    reSimple->SetFormula(
        QString::fromStdString(chem::BuildCondensedFormula(counts, Settings.Precise)), template_);
    // Always in the general format: the degree is a count, not an amount.
    edResult->setText(
        QString::fromStdString(chem::FormatGeneral(chem::DegreeOfUnsaturation(counts))));
}

void TfrmUnSatu::FillFrom(const QString& formula) {
    // Clearing comes first, so an invalid or empty formula leaves no earlier result behind.
    ClearResults();
    reInput->setPlainText(formula); // rendered by its change handler
    const std::string typed = formula.toStdString();
    // These are the same checks as in btnCalcClick, so the error branch, with its message box, is
    // never reached from here.
    if (!typed.empty() && !chem::HasAngleBrackets(typed) &&
        chem::CheckFormula(chem::ExpandShortNames(typed)) == 0)
        btnCalcClick();
}

void TfrmUnSatu::showEvent(QShowEvent* event) {
    // The dialog is centred only on its first showing; later showings keep wherever it was moved
    // to.
    if (!placed_) CentreOnScreen(*this);
    placed_ = true;
    QDialog::showEvent(event);
}

bool TfrmUnSatu::eventFilter(QObject* watched, QEvent* event) {
    // Only key presses in the input box are handled here; every other event goes to the base
    // class.
    if (watched == reInput && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        switch (key->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            btnCalc->click(); // the box takes no line breaks: Enter is the default button's
            return true;
        case Qt::Key_Escape:
            // Returning true also keeps Escape from the dialog, which would otherwise reject and
            // close.
            reInput->clear(); // the results stay until the next calculation
            return true;
        default:
            break;
        }
    }
    return QDialog::eventFilter(watched, event);
}
