// "缩写设定": the user's group abbreviations, edited on a copy and taken only when every row
// passes the checks of "确定".
#pragma once

#include "EditorFiles.h"

#include <QDialog>

class QAction;
class QPushButton;
class QToolButton;
class TNameValueGrid;

class TfrmSNEdit : public QDialog {
    Q_OBJECT
public:
    static constexpr int MinimumWidth = 484;
    static constexpr int MinimumHeight = 282;
    static constexpr int NameColumnWidth = 132;
    static constexpr int ValueColumnWidth = 306;
    static constexpr int RowHeight = 27;
    static constexpr int ArrowButtonSize = 22;

    explicit TfrmSNEdit(QWidget* parent = nullptr);

    TNameValueGrid* VLEShort;
    QToolButton* spdbtnUp;
    QToolButton* spdbtnDown;
    QPushButton* btnClear;
    QPushButton* btnLoad;
    QPushButton* btnSave;
    QPushButton* btnLoadCommon; // "载入常用缩写…": the list shipped with the program
    QPushButton* btnOK;
    QPushButton* btnCancel;
    // Row commands of the grid, also in its context menu.
    QAction* insertRowAction; // Insert
    QAction* deleteRowAction; // Ctrl+Delete
    QAction* moveUpAction;    // Ctrl+Up
    QAction* moveDownAction;  // Ctrl+Down

    TFileChooser FileChooser = TFileChooser::System();

public slots:
    void spdbtnUpClick();
    void spdbtnDownClick();
    void btnClearClick();
    void btnLoadClick();
    void btnSaveClick();
    // Replaces the rows by the shipped list, asking first when the grid holds any.
    void btnLoadCommonClick();
    void btnOKClick();
    void btnCancelClick();
    void InsertRowClick();
    void DeleteRowClick();

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormShow();
    void PlaceArrowButtons();
    // Down on the last row adds a row, unless that row is still empty.
    bool AppendRowOnDown();
};
