// The commands of the "编辑(&E)" menu.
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
