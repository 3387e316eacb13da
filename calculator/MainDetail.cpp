// The detailed calculation: the result panel filled from the formula in the input box.
#include "Main.h"

#include "CompositionGrid.h"
#include "FillCompositionGrid.h"
#include "FormulaBox.h"
#include "FormulaReadings.h"
#include "HistoryForm.h"
#include "Settings.h"
#include "chemlib.h"

#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>

void TMainForm::btnCalcClick() {
    // A candidate chosen in the list is what gets calculated, not what was typed.
    const QListWidgetItem* candidate = lstCorrect->isVisible() ? SelectedCandidate() : nullptr;
    if (candidate) AcceptCandidate(*candidate);
    const std::string raw = InputText().toStdString();
    const std::string expanded = chem::ExpandShortNames(raw);
    chem::TElementCounts counts{}, masses{};
    // A valid formula is read once: checked and counted together. Anything else is read in
    // full: the place of its fault, or a charge at its end.
    const bool counted =
        !chem::HasAngleBrackets(raw) && chem::CountValidFormula(expanded, counts, masses);
    TInputReading reading;
    if (counted) {
        reading.Expanded = expanded;
        reading.NeutralTyped = raw;
    } else {
        reading = ReadInput(raw);
    }
    if (reading.Code != 0) {
        if (Settings.OpError) {
            const std::string_view message = chem::FormulaErrorMessages[reading.Code];
            QMessageBox box(QMessageBox::Critical, "错误！",
                            QString::fromUtf8(message.data(), static_cast<int>(message.size())),
                            QMessageBox::Ok, this);
            // The place goes below the message, which stays as every window words it.
            if (reading.ErrorCharacter > 0)
                box.setInformativeText(ErrorPlaceText(reading.ErrorCharacter));
            box.exec();
        }
        SelectAllInput();
        return;
    }
    if (!counted) chem::CountElements(reading.Expanded, counts, masses);
    const double neutralWeight = chem::SumElementValues(masses);
    if (neutralWeight == 0) { // the empty input, or a formula that weighs nothing
        SelectAllInput();
        return;
    }
    const chem::TAmountStyle style = AmountStyle(Settings);
    // A charge counts its electrons in every weight and stands raised after every formula.
    const int charge = reading.Charge;
    const QString chargeMark = SuperscriptCharge(charge);
    const QString weightText = QString::fromStdString(
        chem::FormatAmount(chem::ChargedWeight(neutralWeight, charge), style));
    edResult->setText(weightText);
    edCResult->setText(weightText);
    reSimple->SetFormula(
        QString::fromStdString(chem::BuildCondensedFormula(counts, Settings.Precise)) + chargeMark,
        simpleTemplate_);
    reHill->SetFormula(
        QString::fromStdString(chem::HillFormulaOf(reading.Expanded, counts, Settings.Precise)) +
            chargeMark,
        simpleTemplate_);
    edMonoisotopic->setText(QString::fromStdString(chem::FormatAmount(
        chem::ChargedWeight(chem::MonoisotopicMass(reading.Expanded), charge), style)));
    // Rendered on its own rather than copied from the input box, which may have formatted only
    // the part of a long formula it shows.
    reMole->SetFormula(QString::fromStdString(reading.NeutralTyped) + chargeMark, inputTemplate_);
    FillCompositionGrid(*strgResult, counts, masses, reading.Expanded, reading.NeutralTyped);
    // As it stands in the box: short names not expanded, Shift slips not mapped.
    if (Settings.OpHistory) frmHistory->AddEntry(QString::fromStdString(raw));
    SelectAllInput();
}
