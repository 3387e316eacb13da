// The main window's windows of history, batch, unsaturation and isotope pattern: created once,
// opened modally from the menus.
#include "Main.h"

#include "BatchForm.h"
#include "HistoryForm.h"
#include "HistoryFormRTF.h"
#include "IsotopeForm.h"
#include "ModalWindow.h"
#include "UnSatuForm.h"

#include <QAction>

void TMainForm::CreateToolWindows() {
    frmHistoryRTF = new TfrmHistoryRTF(this); // the history writes its report into it
    frmHistory = new TfrmHistory(*frmHistoryRTF, this);
    frmBatch = new TfrmBatch(this);
    frmUnSatu = new TfrmUnSatu(this);
    frmIsotope = new TfrmIsotope(this);
    connect(historyAction, &QAction::triggered, this, &TMainForm::HistoryClick);
    connect(batchAction, &QAction::triggered, this, &TMainForm::BatchClick);
    connect(unsaturationAction, &QAction::triggered, this, &TMainForm::UnsaturationClick);
    connect(isotopeAction, &QAction::triggered, this, &TMainForm::IsotopeClick);
}

void TMainForm::HistoryClick() {
    ShowModalLikeMain(*frmHistory, *this);
}

void TMainForm::BatchClick() {
    ShowModalLikeMain(*frmBatch, *this);
}

void TMainForm::UnsaturationClick() {
    frmUnSatu->FillFrom(InputText());
    ShowModalLikeMain(*frmUnSatu, *this);
}

void TMainForm::IsotopeClick() {
    frmIsotope->FillFrom(InputText());
    ShowModalLikeMain(*frmIsotope, *this);
}
