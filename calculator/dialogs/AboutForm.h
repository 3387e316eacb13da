// "关于Zerafin": name, version, author and the name animation.
#pragma once

#include "NameAnimation.h"

#include <QDialog>
#include <QLabel>
#include <QUrl>

#include <functional>

class QFrame;
class QPushButton;
class QTimer;

// A label that works as a link: hand pointer, a click or Space/Enter while it has the focus.
class TLinkLabel : public QLabel {
    Q_OBJECT
public:
    explicit TLinkLabel(const QString& text, QWidget* parent = nullptr);

signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
};

class TAboutBox : public QDialog {
    Q_OBJECT
public:
    using TUrlOpener = std::function<bool(const QUrl&)>;

    static const QString ProductNameText; // "Zerafin"
    static const QString VersionText;     // "版本：6.5.0"
    static const QString AuthorName;      // the project's team
    static const QString AuthorMailAddress;
    static constexpr int AnimationInterval = 500; // ms
    static constexpr int IconSize = 65;

    // changeLogPath: the "ChangeLog.txt" the version opens; openUrl: the desktop's opener.
    explicit TAboutBox(QString changeLogPath = ChangeLogFilePath(),
                       TUrlOpener openUrl = SystemUrlOpener(), QWidget* parent = nullptr);

    // "ChangeLog.txt" beside the program, else where the installed program keeps it.
    static QString ChangeLogFilePath();
    static TUrlOpener SystemUrlOpener();
    // A new mail to the author with the subject "关于Zerafin".
    static QUrl AuthorMailUrl();

    QFrame* pnlAbout;
    QLabel* ProgramIcon;
    QLabel* ProductName;
    TLinkLabel* Version;
    QLabel* lblAuthor; // "作者："
    TLinkLabel* lblLink;
    QLabel* lblNameAnimation;
    QPushButton* OKButton;
    QTimer* animationTimer;
    TNameAnimation Animation;

public slots:
    void VersionClick();
    void lblLinkClick();
    void AnimationTick();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QString changeLogPath_;
    TUrlOpener openUrl_;
};
