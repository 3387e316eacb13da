#include "HelpBrowser.h"

#include <QHelpEngineCore>

THelpBrowser::THelpBrowser(QHelpEngineCore& engine, QWidget* parent)
    : QTextBrowser(parent), engine_(engine) {
    // The browser would hand every non-file link to the desktop itself, the manual's own
    // qthelp: pages included: links are sorted here instead.
    setOpenLinks(false);
    connect(this, &QTextBrowser::anchorClicked, this, &THelpBrowser::LinkClicked);
}

QVariant THelpBrowser::loadResource(int type, const QUrl& name) {
    if (name.scheme() == QLatin1String("qthelp")) return engine_.fileData(name);
    return QTextBrowser::loadResource(type, name);
}

void THelpBrowser::LinkClicked(const QUrl& url) {
    const QUrl target = source().resolved(url);
    if (target.scheme() == QLatin1String("qthelp"))
        setSource(target);
    else
        emit ExternalLinkClicked(target);
}
