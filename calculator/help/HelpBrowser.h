// The page area of the help window: shows the manual's pages out of the compiled help file and
// hands links to other places (web, mail) to the desktop.
#pragma once

#include <QTextBrowser>

class QHelpEngineCore;

class THelpBrowser : public QTextBrowser {
    Q_OBJECT
public:
    THelpBrowser(QHelpEngineCore& engine, QWidget* parent = nullptr);

    QVariant loadResource(int type, const QUrl& name) override;

signals:
    // A link that leaves the manual (http, https, mailto): the window opens it with the desktop.
    void ExternalLinkClicked(const QUrl& url);

private:
    void LinkClicked(const QUrl& url);

    QHelpEngineCore& engine_;
};
