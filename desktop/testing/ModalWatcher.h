#pragma once
// Answers the modal windows a command opens (message boxes, file and font dialogs, our own
// windows shown with exec) as soon as they show, and records what they showed.

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QFontDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <functional>

class TModalWatcher : public QObject {
public:
    QString Title, Text, Informative;
    int Shown = 0;
    QMessageBox::Icon Icon = QMessageBox::NoIcon;
    QMessageBox::StandardButton DefaultButton = QMessageBox::NoButton;
    QStringList NameFilters;
    QString DefaultSuffix;
    QFileDialog::AcceptMode Mode = QFileDialog::AcceptOpen;
    QFileDialog::FileMode Files = QFileDialog::AnyFile;

    TModalWatcher() {
        timer_.setInterval(5);
        connect(&timer_, &QTimer::timeout, this, [this] { Poll(); });
    }

    // The next message box is answered with this button; its texts are recorded.
    void AnswerMessage(QMessageBox::StandardButton button) {
        Arm([this, button](QWidget* window) {
            auto* box = qobject_cast<QMessageBox*>(window);
            if (!box) return false;
            Title = box->windowTitle();
            Text = box->text();
            Informative = box->informativeText();
            Icon = box->icon();
            DefaultButton =
                box->standardButton(static_cast<QAbstractButton*>(box->defaultButton()));
            box->button(button)->click();
            return true;
        });
    }

    // The next file dialog takes this path (an empty one cancels it).
    void ChooseFile(const QString& path) {
        Arm([this, path](QWidget* window) {
            auto* dialog = qobject_cast<QFileDialog*>(window);
            if (!dialog) return false;
            Title = dialog->windowTitle();
            NameFilters = dialog->nameFilters();
            DefaultSuffix = dialog->defaultSuffix();
            Mode = dialog->acceptMode();
            Files = dialog->fileMode();
            if (path.isEmpty()) {
                dialog->reject();
            } else {
                dialog->selectFile(path);
                static_cast<QDialog*>(dialog)->accept(); // as the dialog's own button does
            }
            return true;
        });
    }

    // The next font dialog takes this font.
    void ChooseFont(const QFont& font) {
        Arm([this, font](QWidget* window) {
            auto* dialog = qobject_cast<QFontDialog*>(window);
            if (!dialog) return false;
            Title = dialog->windowTitle();
            dialog->setCurrentFont(font);
            dialog->accept();
            return true;
        });
    }

    // The next modal window of this object name is closed as by its close button, after look()
    // has seen it.
    void CloseWindow(
        const QString& objectName, std::function<void(QWidget*)> look = [](QWidget*) {}) {
        Arm([this, objectName, look](QWidget* window) {
            if (window->objectName() != objectName) return false;
            Title = window->windowTitle();
            look(window);
            window->close();
            return true;
        });
    }

private:
    void Arm(std::function<bool(QWidget*)> act) {
        act_ = std::move(act);
        timer_.start();
    }
    void Poll() {
        QWidget* window = QApplication::activeModalWidget();
        if (!window || !window->isVisible() || !act_(window)) return;
        ++Shown;
        timer_.stop();
    }

    QTimer timer_;
    std::function<bool(QWidget*)> act_;
};
