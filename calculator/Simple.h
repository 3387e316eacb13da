// The compact bar ("简易模式"): a small frameless always-on-top window with the formula box, its
// live result and a button back to the main window. Docked at the screen's top edge it slides up
// out of sight when the pointer leaves it and comes back when the pointer rests on its strip.
#pragma once

#include "CompactCandidates.h"
#include "SimpleAutoHide.h"

#include <QPoint>
#include <QTextCharFormat>
#include <QWidget>

class QLabel;
class QLineEdit;
class QTextEdit;
class TFormulaBox;
class QTimer;
class QToolButton;

class TSimpleForm : public QWidget {
    Q_OBJECT
public:
    static constexpr int BarWidth = 457;
    static constexpr int BarHeight = 35;
    // The slide timer and the pointer poll.
    static constexpr int SlideUpMsecs = 3000;
    static constexpr int PollMsecs = 75;

    // Placed at SimpleLeft, SimpleTop of the settings, translucent as they say.
    explicit TSimpleForm(QWidget* parent = nullptr);
    ~TSimpleForm() override;

    static const char* const Caption;

    QLabel* lblInput;
    TFormulaBox* reInput;
    QLabel* lblCResult;
    QLineEdit* edCResult;
    QToolButton* btnReturn;
    QTimer* autoHideTimer; // polls the pointer while the bar shows
    QTimer* slideUpTimer;  // slides a docked bar up when the pointer has left it

    TCompactCandidates candidates;

    QString InputText() const;
    void SetInputText(const QString& text);

    // Leaves compact mode: the bar hides and the main window comes back (Closed).
    void CloseBar();
    // Hides or shows the bar without leaving compact mode (the tray's commands).
    void HideBar();
    void ShowBar();
    // Shown to the user: visible, also when slid up or hidden at the top edge.
    bool IsShownToUser() const;
    bool IsDocked() const;

    // A copied formula: into the box, all selected; a bar slid up or hidden at the top edge
    // comes fully into view just below the edge.
    void PutFormula(const QString& text);

    // Settings.SimpleLeft, SimpleTop and isSimpleForm, as they are now.
    void StoreLayout() const;
    void ApplyTranslucency();

    // One poll and one slide step, as the timers run them.
    void AutoHideTick();
    void SlideUp();

signals:
    void Shown();  // compact mode is on: the main window steps back
    void Closed(); // compact mode is off: the main window returns

public slots:
    void reInputChange();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void CreateControls();
    bool InputKeyPress(class QKeyEvent* key);
    void TakeCandidate(const QString& text);
    void SelectAllInput();
    QRect ScreenOfBar() const;
    void MoveTop(int top);

    QTextCharFormat template_;
    TSimpleAutoHide autoHide_;
    bool dragging_ = false;
    QPoint pressOffset_; // where the drag started, inside the bar
    QPoint pressGlobal_;
};
