// Helpers for driving Zerafin's dialogs in tests: answering message boxes as a user would, and
// acting inside a modal dialog while it runs.
#pragma once

#include "Settings.h"
#include "Shell.h"
#include "elements.h"
#include "shortnames.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <deque>
#include <functional>

// Answers every message box that opens while it lives: with the next button of Answers, else
// with the box's default action (Enter). Keeps what each box said.
class TMessageBoxAnswerer : public QObject {
public:
    struct TShown {
        QString Title;
        QString Text;
        QMessageBox::Icon Icon;
        QMessageBox::StandardButtons Buttons;
        QMessageBox::StandardButton DefaultButton;
    };

    explicit TMessageBoxAnswerer(std::deque<QMessageBox::StandardButton> answers = {})
        : Answers(std::move(answers)) {
        timer_.setInterval(5);
        connect(&timer_, &QTimer::timeout, this, &TMessageBoxAnswerer::Poll);
        timer_.start();
    }

    std::deque<QMessageBox::StandardButton> Answers;
    QList<TShown> Shown;

    QStringList Texts() const {
        QStringList texts;
        for (const TShown& shown : Shown) texts << shown.Text;
        return texts;
    }

private:
    void Poll() {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible() || box == answered_) return;
        answered_ = box;
        QAbstractButton* fallback = box->defaultButton();
        Shown.push_back({box->windowTitle(), box->text(), box->icon(), box->standardButtons(),
                         box->standardButton(fallback)});
        QAbstractButton* button = fallback;
        if (!Answers.empty()) {
            button = box->button(Answers.front());
            Answers.pop_front();
        }
        if (!button && !box->buttons().isEmpty()) button = box->buttons().constFirst();
        if (button) button->click();
    }

    QTimer timer_;
    QPointer<QMessageBox> answered_;
};

// Runs action once a visible modal window of type T is the active modal widget.
template <class T> void WhenModal(std::function<void(T&)> action) {
    auto* poll = new QTimer;
    poll->setInterval(5);
    QObject::connect(poll, &QTimer::timeout, [poll, action] {
        auto* window = qobject_cast<T*>(QApplication::activeModalWidget());
        if (!window || !window->isVisible()) return;
        poll->stop();
        poll->deleteLater();
        action(*window);
    });
    poll->start();
}

// The names of the widgets the focus visits when Tab is pressed count times, starting at first.
inline QStringList TabStops(QWidget* first, int count) {
    first->setFocus(Qt::TabFocusReason);
    QStringList stops{QApplication::focusWidget() ? QApplication::focusWidget()->objectName()
                                                  : QString()};
    for (int i = 0; i < count; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        stops << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName()
                                              : QString());
    }
    return stops;
}

// The engine's and the shell's state as at program start.
inline void ResetProgramState() {
    Settings = TSettings();
    chem::ResetAtomWeightSets();
    chem::ShortNameList.clear();
    chem::ShortValueList.clear();
    chem::ShortNamesEnabled = true;
    CompactModeActive = false;
}
