// Full-text search over the manual's pages. Chinese writes words without blanks between them,
// so whole-word indexes find nothing inside a sentence: the pages are searched for the typed
// text itself (a manual of a few pages takes no time).
#pragma once

#include <QList>
#include <QString>
#include <QUrl>

struct TManualPage {
    QUrl Url;
    QString Title;
    QString Text; // as the reader sees it, without markup
};

struct TSearchHit {
    QUrl Url;
    QString Title;
    QString Snippet; // the text around the first match
    int Matches = 0; // occurrences of all the query's terms on the page
};

// The query's terms (separated by blanks) in the order given, without empty ones.
QStringList SearchTerms(const QString& query);

// The pages that hold every term (letter case ignored), most matches first, pages with as many
// in the manual's order.
QList<TSearchHit> SearchManual(const QList<TManualPage>& pages, const QString& query);

// A page's text and title from its HTML.
TManualPage ReadManualPage(const QUrl& url, const QByteArray& html);
