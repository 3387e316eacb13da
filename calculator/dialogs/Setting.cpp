/*
 * A settings dialog that edits the global Settings record through twelve controls and opens the
 * abbreviation and custom atomic-weight editors. LoadControls copies Settings into the controls at
 * construction, on every show that is not spontaneous, on "取消" and, from defaults, on "默认值".
 * TakeControls copies them back only on "确定", which then applies the chosen weight set and saves
 * to settingsPath_. UpdateEnabling runs whenever a control that others depend on changes, so
 * dependent controls are enabled or disabled but keep their values. Both table editors are made
 * once and shown modal over this dialog.
 */
#include "Setting.h"

#include "CustomAW.h"
#include "DialogPlacement.h"
#include "FormulaFonts.h"
#include "ModalWindow.h"
#include "Settings.h"
#include "Shell.h"
#include "ShortNameEditForm.h"
#include "WindowTranslucency.h"
#include "elements.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QShowEvent>
#include <QSlider>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

// The pixel size given to ChineseUiFont for the whole dialog; child widgets take the font from the
// dialog.
constexpr int WindowPixels = 12;

// An edit whose number only its arrows, the arrow keys and the wheel change.
class TArrowSpinBox : public QSpinBox {
public:
    // Only the inner line edit is read-only, not the spin box itself, so typing is refused while
    // stepping still works.
    explicit TArrowSpinBox(QWidget* parent) : QSpinBox(parent) { lineEdit()->setReadOnly(true); }
};

} // namespace

// MSWindowsFixedSizeDialogHint here and SetFixedSize on the layout both keep the dialog at its
// layout size. TranslucencyShown starts as DesktopShowsTranslucency and can be replaced before the
// dialog is shown.
TSettingForm::TSettingForm(const QString& settingsPath, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint),
      TranslucencyShown(DesktopShowsTranslucency), settingsPath_(settingsPath) {
    setObjectName("SettingForm");
    setWindowTitle("设置");
    setFont(ChineseUiFont(WindowPixels));

    gpbCalc = new QGroupBox("计算", this);
    lblPrecise = new QLabel("结果小数位数", gpbCalc);
    edPrecise = new TArrowSpinBox(gpbCalc);
    edPrecise->setObjectName("edPrecise");
    // QSpinBox clamps a stored Precise outside 0..6 when LoadControls sets it, and TakeControls
    // then writes back the clamped value.
    edPrecise->setRange(0, 6);
    lblPrecise->setBuddy(edPrecise);
    chkPrecise = new QCheckBox("自动确定", gpbCalc);
    chkPrecise->setObjectName("chkPrecise");
    lblCorrect = new QLabel("自动判断大小写", gpbCalc);
    cobCorrect = new QComboBox(gpbCalc);
    cobCorrect->setObjectName("cobCorrect");
    // The item order is the meaning of OpCorrect: LoadControls selects by that index and
    // TakeControls stores currentIndex, so reordering these items changes what saved settings
    // mean.
    cobCorrect->addItems({"仅有错误时进行", "总是进行", "从不进行"});
    lblCorrect->setBuddy(cobCorrect);
    lblAtom = new QLabel("原子量采用", gpbCalc);
    cobAtom = new QComboBox(gpbCalc);
    cobAtom->setObjectName("cobAtom");
    // The index of a label is what OpAtomWeight stores and what btnOKClick passes to
    // SelectAtomWeightSet. Index 0 is the only one that enables the custom-weight button.
    for (std::string_view label : chem::WeightSetLabels)
        cobAtom->addItem(QString::fromUtf8(label.data(), static_cast<int>(label.size())));
    lblAtom->setBuddy(cobAtom);
    btnAtom = new QPushButton("自定义原子量...", gpbCalc);
    btnAtom->setObjectName("btnAtom");
    chkError = new QCheckBox("计算时遇到错误给出提示", gpbCalc);
    chkError->setObjectName("chkError");
    chkCalc = new QCheckBox("允许即时给出结果", gpbCalc);
    chkCalc->setObjectName("chkCalc");
    chkSimple = new QCheckBox("允许使用基团缩写名称", gpbCalc);
    chkSimple->setObjectName("chkSimple");
    btnSimple = new QPushButton("设置缩写名称...", gpbCalc);
    btnSimple->setObjectName("btnSimple");
    chkHistory = new QCheckBox("允许使用历史记录", gpbCalc);
    chkHistory->setObjectName("chkHistory");

    auto* calc = new QGridLayout(gpbCalc);
    calc->setHorizontalSpacing(8);
    calc->setVerticalSpacing(6);
    calc->addWidget(lblPrecise, 0, 0);
    calc->addWidget(edPrecise, 0, 1);
    calc->addWidget(chkPrecise, 0, 2);
    calc->addWidget(lblCorrect, 1, 0);
    calc->addWidget(cobCorrect, 1, 1);
    calc->addWidget(lblAtom, 2, 0);
    calc->addWidget(cobAtom, 2, 1);
    calc->addWidget(btnAtom, 2, 2);
    calc->addWidget(chkError, 3, 0, 1, 3);
    calc->addWidget(chkCalc, 4, 0, 1, 3);
    calc->addWidget(chkSimple, 5, 0, 1, 2);
    calc->addWidget(btnSimple, 5, 2);
    calc->addWidget(chkHistory, 6, 0, 1, 3);
    // Column 3 holds no widget; it takes up spare width so the three used columns keep their
    // natural widths.
    calc->setColumnStretch(3, 1);

    gpbPerform = new QGroupBox("外观", this);
    chkClip = new QCheckBox("允许监视剪贴板", gpbPerform);
    chkClip->setObjectName("chkClip");
    chkOnTop = new QCheckBox("窗体总在前面", gpbPerform);
    chkOnTop->setObjectName("chkOnTop");
    chkBlend =
        new QCheckBox("允许使用半透明窗体（仅 Windows2000 以上有效，显示可能会变慢）", gpbPerform);
    chkBlend->setObjectName("chkBlend");
    lblBlendNote =
        new QLabel("当前桌面没有运行合成窗口管理器，窗口总是以不透明方式显示。", gpbPerform);
    lblBlendNote->setObjectName("lblBlendNote");
    lblBlendNote->setWordWrap(true);
    lblTrans = new QLabel("透明", gpbPerform);
    tkbBlend = new QSlider(Qt::Horizontal, gpbPerform);
    tkbBlend->setObjectName("tkbBlend");
    // The value is an opacity from 0 (transparent) to 255 (opaque). A page step of 17 crosses the
    // range in 15 steps (255 / 17 = 15).
    tkbBlend->setRange(0, 255);
    tkbBlend->setPageStep(17);
    tkbBlend->setTickPosition(QSlider::NoTicks);
    lblUnTrans = new QLabel("不透明", gpbPerform);

    auto* perform = new QVBoxLayout(gpbPerform);
    perform->setSpacing(6);
    perform->addWidget(chkClip);
    perform->addWidget(chkOnTop);
    perform->addWidget(chkBlend);
    auto* note = new QHBoxLayout;
    note->addSpacing(20); // under the check box's text
    note->addWidget(lblBlendNote, 1);
    perform->addLayout(note);
    auto* blend = new QHBoxLayout;
    // Indents the slider row to match the note above it.
    blend->addSpacing(20);
    blend->addWidget(lblTrans);
    blend->addWidget(tkbBlend, 1);
    blend->addWidget(lblUnTrans);
    perform->addLayout(blend);

    btnDefault = new QPushButton("默认值", this);
    btnDefault->setObjectName("btnDefault");
    btnOK = new QPushButton("确定", this);
    btnOK->setObjectName("btnOK");
    btnOK->setDefault(true);
    btnCancel = new QPushButton("取消", this);
    btnCancel->setObjectName("btnCancel");
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnDefault);
    buttons->addStretch(1);
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 10, 10, 10);
    layout->setSpacing(8);
    layout->addWidget(gpbCalc);
    layout->addWidget(gpbPerform);
    layout->addLayout(buttons);
    // The dialog's size follows the layout, so showing or hiding lblBlendNote changes its height.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // Both editors are children of this dialog and are never recreated.
    frmSNEdit = new TfrmSNEdit(this);
    frmCustomAW = new TfrmCustomAW(this);

    // QCheckBox::toggled fires only on a real change, which is why LoadControls also calls
    // UpdateEnabling itself.
    for (QCheckBox* box : {chkPrecise, chkBlend, chkSimple})
        connect(box, &QCheckBox::toggled, this, &TSettingForm::UpdateEnabling);
    connect(cobAtom, &QComboBox::currentIndexChanged, this, &TSettingForm::UpdateEnabling);
    connect(btnDefault, &QPushButton::clicked, this, &TSettingForm::btnDefaultClick);
    connect(btnOK, &QPushButton::clicked, this, &TSettingForm::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, &TSettingForm::btnCancelClick);
    connect(btnAtom, &QPushButton::clicked, this, &TSettingForm::btnAtomClick);
    connect(btnSimple, &QPushButton::clicked, this, &TSettingForm::btnSimpleClick);

    // This fills the controls once before the first show. FormShow fills them again on every show
    // that is not spontaneous.
    LoadControls(Settings);
    adjustSize();
}

void TSettingForm::showEvent(QShowEvent* event) {
    // A window brought back from being minimised keeps what the user has chosen so far.
    if (!event->spontaneous()) {
        FormShow();
        // FormShow runs first, so the note's visibility and the enabling are settled before the
        // dialog is placed.
        CentreOnScreen(*this);
    }
    QDialog::showEvent(event);
}

void TSettingForm::FormShow() {
    LoadControls(Settings);
    // The compact bar has its own on-top state while it shows.
    chkOnTop->setEnabled(!CompactModeActive);
    UpdateBlendNote();
    btnOK->setFocus();
}

void TSettingForm::LoadControls(const TSettings& s) {
    edPrecise->setValue(s.Precise);
    cobCorrect->setCurrentIndex(s.OpCorrect);
    chkError->setChecked(s.OpError);
    chkCalc->setChecked(s.OpCalc);
    chkClip->setChecked(s.Clip);
    cobAtom->setCurrentIndex(s.OpAtomWeight);
    chkSimple->setChecked(s.OpShort);
    chkOnTop->setChecked(s.OpOnTop);
    chkBlend->setChecked(s.OpBlend);
    tkbBlend->setValue(s.AlphaBlend);
    chkPrecise->setChecked(s.AutoPrecise);
    chkHistory->setChecked(s.OpHistory);
    // Needed when no check box changed state, because then no toggled signal ran UpdateEnabling.
    UpdateEnabling();
}

// Writes all twelve fields that LoadControls reads. Disabled controls are still taken, so a
// checked chkPrecise still stores edPrecise's value in Precise.
void TSettingForm::TakeControls(TSettings& s) const {
    s.Precise = edPrecise->value();
    s.OpCorrect = cobCorrect->currentIndex();
    s.OpError = chkError->isChecked();
    s.OpCalc = chkCalc->isChecked();
    s.Clip = chkClip->isChecked();
    s.OpAtomWeight = cobAtom->currentIndex();
    s.OpShort = chkSimple->isChecked();
    s.OpOnTop = chkOnTop->isChecked();
    s.OpBlend = chkBlend->isChecked();
    s.AlphaBlend = tkbBlend->value();
    s.AutoPrecise = chkPrecise->isChecked();
    s.OpHistory = chkHistory->isChecked();
}

// Controls are only disabled, never cleared. For example, unchecking chkBlend greys the slider but
// keeps its position for the next time it is checked.
void TSettingForm::UpdateEnabling() {
    edPrecise->setEnabled(!chkPrecise->isChecked());
    lblPrecise->setEnabled(!chkPrecise->isChecked());
    tkbBlend->setEnabled(chkBlend->isChecked());
    lblTrans->setEnabled(chkBlend->isChecked());
    lblUnTrans->setEnabled(chkBlend->isChecked());
    btnSimple->setEnabled(chkSimple->isChecked());
    btnAtom->setEnabled(cobAtom->currentIndex() == 0);
}

void TSettingForm::UpdateBlendNote() {
    // An empty TranslucencyShown hides the note without being called. The note shows only when the
    // function exists and returns false.
    lblBlendNote->setVisible(TranslucencyShown && !TranslucencyShown());
}

void TSettingForm::btnDefaultClick() {
    // Only the controls: the defaults take effect through "确定". An on-top box that cannot be
    // changed just now (compact mode) keeps its state.
    const bool onTop = chkOnTop->isChecked();
    // A default-constructed TSettings supplies the defaults, and UpdateEnabling runs as part of
    // loading them.
    LoadControls(TSettings());
    if (!chkOnTop->isEnabled()) chkOnTop->setChecked(onTop);
}

void TSettingForm::btnOKClick() {
    // Settings and the weight set change before anything is saved. If SaveSettings fails,
    // SaveUserTables is not tried, and message holds the first failure.
    TakeControls(Settings);
    chem::SelectAtomWeightSet(Settings.OpAtomWeight);
    const std::string path = settingsPath_.toStdString();
    std::string message;
    if (!SaveSettings(path, &message) || !SaveUserTables(path, &message)) {
        // What was chosen is in force already; the dialog stays so the user sees it was not saved.
        QMessageBox::critical(this, "Zerafin", QString::fromStdString(message));
        return;
    }
    accept();
}

void TSettingForm::btnCancelClick() {
    // Reloading from Settings drops any choices that were not confirmed, so the controls match the
    // record again.
    LoadControls(Settings);
    reject();
}

void TSettingForm::btnAtomClick() {
    // The custom-weight editor is shown modal over this dialog. Its result does not pass through
    // this dialog's controls.
    ShowModalLikeMain(*frmCustomAW, *this);
}

void TSettingForm::btnSimpleClick() {
    ShowModalLikeMain(*frmSNEdit, *this);
}
