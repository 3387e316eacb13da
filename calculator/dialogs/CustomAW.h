// "自定义原子量": the user's own atomic weights (set 0), one row per element.
#pragma once

#include "EditorFiles.h"

#include <QDialog>

class QLineEdit;
class QPushButton;
class TNameValueGrid;

class TfrmCustomAW : public QDialog {
    Q_OBJECT
public:
    explicit TfrmCustomAW(QWidget* parent = nullptr);

    // "您输入的原子量非法！" and "是否装入默认值？", parted by line feed and carriage return.
    static const QString InvalidWeightMessage;

    TNameValueGrid* VLECustomAW;
    QLineEdit* edSearch;
    QPushButton* btnSearch;
    QPushButton* btnDefault;
    QPushButton* btnLoad;
    QPushButton* btnSave;
    QPushButton* btnOK;
    QPushButton* btnCancel;

    TFileChooser FileChooser = TFileChooser::System();

public slots:
    void edSearchChange();
    void btnSearchClick();
    void btnDefaultClick();
    void btnLoadClick();
    void btnSaveClick();
    void btnOKClick();
    void btnCancelClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormShow();
    // The grid's rows from one weight set: symbol and weight in the general format.
    void FillFromSet(int set);
};
