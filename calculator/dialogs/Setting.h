// "设置": the twelve choices of the settings record, and the way to the two table editors.
#pragma once

#include <QDialog>
#include <QString>

#include <functional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QSlider;
class QSpinBox;
class TfrmCustomAW;
class TfrmSNEdit;
struct TSettings;

class TSettingForm : public QDialog {
    Q_OBJECT
public:
    // settingsPath: the Zerafin.INI that "确定" writes.
    explicit TSettingForm(const QString& settingsPath, QWidget* parent = nullptr);

    QGroupBox* gpbCalc;
    QLabel* lblPrecise;
    QSpinBox* edPrecise; // decimal places, changed only by its arrows (0..6)
    QCheckBox* chkPrecise;
    QLabel* lblCorrect;
    QComboBox* cobCorrect;
    QLabel* lblAtom;
    QComboBox* cobAtom;
    QPushButton* btnAtom;
    QCheckBox* chkError;
    QCheckBox* chkCalc;
    QCheckBox* chkSimple;
    QPushButton* btnSimple;
    QCheckBox* chkHistory;
    QGroupBox* gpbPerform;
    QCheckBox* chkClip;
    QCheckBox* chkOnTop;
    QCheckBox* chkBlend;
    QLabel* lblBlendNote; // shown when this desktop draws every window opaque
    QLabel* lblTrans;
    QSlider* tkbBlend;
    QLabel* lblUnTrans;
    QPushButton* btnDefault;
    QPushButton* btnOK;
    QPushButton* btnCancel;

    // The two table editors, made once with this dialog.
    TfrmSNEdit* frmSNEdit;
    TfrmCustomAW* frmCustomAW;

    // Whether windows show translucent on this desktop; replaceable in tests.
    std::function<bool()> TranslucencyShown;

public slots:
    void btnDefaultClick();
    void btnOKClick();
    void btnCancelClick();
    void btnAtomClick();
    void btnSimpleClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormShow();
    void LoadControls(const TSettings& settings);
    void TakeControls(TSettings& settings) const;
    // The controls that follow others: decimals, opacity, the two editor buttons.
    void UpdateEnabling();
    void UpdateBlendNote();

    QString settingsPath_;
};
