// "Zerafin帮助": the user's manual (compiled Qt Help) with its contents, index and full-text
// search. One window, made at the first F1 and shown, restored and raised by every later one.
#pragma once

#include "HelpSearch.h"

#include <QUrl>
#include <QWidget>

class QHelpEngine;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QTabWidget;
class THelpBrowser;

class THelpWindow : public QWidget {
    Q_OBJECT
public:
    static const char* const Caption;

    // documentation: the compiled manual (Zerafin.qch). collection: the help engine's own file,
    // made when missing; it must be writable, since it records the manual.
    THelpWindow(QString documentation, QString collection, QWidget* parent = nullptr);

    // The collection in the user's cache folder.
    static QString DefaultCollectionPath();

    // Opens the manual unless it is open; false, with the reason for the user, when it cannot.
    bool Load(QString* error);
    // Loads the manual (first time), then shows the window in its last state and raises it.
    bool ShowHelp(QString* error);
    // The manual's first page.
    QUrl StartPage() const;

    QHelpEngine* Engine() const { return engine_; }

    // Controls, named for the tests.
    QTabWidget* tabNavigation = nullptr; // 目录, 索引, 搜索
    QLineEdit* edIndex = nullptr;
    QLineEdit* edSearch = nullptr;
    QLabel* lblSearchCount = nullptr;
    QListWidget* lstResults = nullptr;
    THelpBrowser* rePage = nullptr;

    // The search tab's command (Enter, "搜索"): the pages holding every term, listed.
    void SearchClick();
    // A listed page shown, its first match selected.
    void ShowResult(QListWidgetItem* item);

private:
    bool RegisterManual(QString* error);
    void CreateControls();
    void ShowIndexLink(const QUrl& url);
    const QList<TManualPage>& ManualPages();

    QString documentation_;
    QString collection_;
    QString namespace_;
    QHelpEngine* engine_ = nullptr;
    QList<TManualPage> pages_; // read at the first search
};
