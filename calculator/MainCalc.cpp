// The detailed calculation and the commands of the "编辑(&E)" menu.
#include "Main.h"

#include "CompositionGrid.h"
#include "FillCompositionGrid.h"
#include "FormulaBox.h"
#include "FormulaRichText.h"
#include "HistoryForm.h"
#include "RichTextMime.h"
#include "Settings.h"
#include "chemlib.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QTextDocument>

void TMainForm::btnCalcClick() {
    // A candidate chosen in the list is what gets calculated, not what was typed.
    const QListWidgetItem* candidate = lstCorrect->isVisible() ? SelectedCandidate() : nullptr;
    if (candidate) AcceptCandidate(*candidate);
    const std::string raw = InputText().toStdString();
    const std::string expanded = chem::ExpandShortNames(raw);
    const bool typedAngles = chem::HasAngleBrackets(raw);
    chem::TElementCounts counts{}, masses{};
    // A valid formula is read once: checked and counted together.
    const bool counted = !typedAngles && chem::CountValidFormula(expanded, counts, masses);
    const int code = counted ? 0 : typedAngles ? 1 : chem::CheckFormula(expanded);
    if (code != 0) {
        if (Settings.OpError) {
            QMessageBox box(
                QMessageBox::Critical, "错误！",
                QString::fromUtf8(chem::FormulaErrorMessages[code].data(),
                                  static_cast<int>(chem::FormulaErrorMessages[code].size())),
                QMessageBox::Ok, this);
            box.exec();
        }
        SelectAllInput();
        return;
    }
    if (!counted) chem::CountElements(expanded, counts, masses);
    const double weight = chem::SumElementValues(masses);
    if (weight == 0) { // the empty input, or a formula that weighs nothing
        SelectAllInput();
        return;
    }
    const QString weightText =
        QString::fromStdString(chem::FormatAmount(weight, AmountStyle(Settings)));
    edResult->setText(weightText);
    edCResult->setText(weightText);
    reSimple->SetFormula(
        QString::fromStdString(chem::BuildCondensedFormula(counts, Settings.Precise)),
        simpleTemplate_);
    // Rendered on its own rather than copied from the input box, which may have formatted only
    // the part of a long formula it shows.
    reMole->SetFormula(InputText(), inputTemplate_);
    FillCompositionGrid(*strgResult, counts, masses, expanded, raw);
    // As it stands in the box: short names not expanded, Shift slips not mapped.
    if (Settings.OpHistory) frmHistory->AddEntry(QString::fromStdString(raw));
    SelectAllInput();
}

void TMainForm::CopyPlainTextClick() {
    QApplication::clipboard()->setText(InputText());
    SelectAllInput();
}

void TMainForm::CopyRichTextClick() {
    SelectAllInput();
    // The box may have formatted only the part of a long formula it shows.
    QApplication::clipboard()->setMimeData(BuildRichTextMime(*reInput->RenderedDocument()));
}

void TMainForm::ExpandShortNamesClick() {
    SetInputText(
        QString::fromStdString(chem::ExpandShortNamesInBrackets(InputText().toStdString())));
    SelectAllInput();
}
