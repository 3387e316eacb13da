// The window "不饱和度计算": the degree of unsaturation of one formula, with its condensed formula.
#pragma once

#include <QDialog>
#include <QTextCharFormat>

class QLabel;
class QLineEdit;
class QPushButton;
class QTextEdit;

class TFormulaBox;
class TfrmUnSatu : public QDialog {
    Q_OBJECT
public:
    explicit TfrmUnSatu(QWidget* parent = nullptr);

    QLabel* lblInput;
    TFormulaBox* reInput;
    QPushButton* btnCalc;
    QLabel* lblSimple;
    TFormulaBox* reSimple;
    QLabel* lblResult;
    QLineEdit* edResult;

    QString InputText() const;

    // What the main window does before showing the window: the results emptied, its formula put
    // in, and calculated at once when it is a valid formula (an invalid one shows no message).
    void FillFrom(const QString& formula);

public slots:
    void reInputChange();
    void btnCalcClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void ClearResults();

    QTextCharFormat template_;
    bool placed_ = false;
};
