/*
 * Builds the help window on demand. Load checks the compiled manual and opens the collection file,
 * creating it when missing. It registers the manual again whenever the manual's path or
 * modification time has changed, and only then creates the controls and shows the start page. The
 * contents, index and search tabs all steer one THelpBrowser, which reads qthelp: pages through
 * the engine. The search tab reads every HTML page of the manual once, at the first search, and
 * runs SearchManual over that text.
 */
#include "HelpWindow.h"

#include "HelpBrowser.h"

#include <QAction>
#include <QCoreApplication>
#include <QDateTime>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHelpContentWidget>
#include <QHelpEngine>
#include <QHelpIndexWidget>
#include <QHelpLink>
#include <QLabel>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QPushButton>
#include <QSplitter>
#include <QStandardPaths>
#include <QTabWidget>
#include <QToolBar>
#include <QTranslator>
#include <QVBoxLayout>

const char* const THelpWindow::Caption = "Zerafin帮助";

namespace {

// The manual's modification time as registered, so an updated manual (a new package) is
// registered again instead of its old contents and index being shown.
const char* const ManualTimeKey = "ZerafinManualTime";

// The index widget's own texts in Chinese, as the rest of the program.
void InstallHelpTranslation() {
    // Made at most once per process: the pointer is set before loading, so a failed load is not
    // retried and later windows install nothing more.
    static QTranslator* texts = nullptr;
    if (texts) return;
    texts = new QTranslator(QCoreApplication::instance());
    // Looks for the Qt help module's catalogue for Chinese (China) in Qt's own translations
    // folder, built from the name qt_help, the "_" prefix and the locale.
    if (texts->load(QLocale(QLocale::Chinese, QLocale::China), "qt_help", "_",
                    QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(texts);
}

} // namespace

// The Qt::Window flag keeps the window a top-level window even when it has a parent.
THelpWindow::THelpWindow(QString documentation, QString collection, QWidget* parent)
    : QWidget(parent, Qt::Window), documentation_(std::move(documentation)),
      collection_(std::move(collection)) {
    setObjectName("helpWindow");
    setWindowTitle(Caption);
    resize(900, 640);
}

QString THelpWindow::DefaultCollectionPath() {
    // Load creates the help folder when it is missing, so only the path is built here.
    return QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + "/help/Zerafin.qhc";
}

QUrl THelpWindow::StartPage() const {
    // namespace_ is set by Load, so this page exists only after a successful Load.
    return QUrl("qthelp://" + namespace_ + "/manual/ZerafinHelp.html");
}

bool THelpWindow::Load(QString* error) {
    // The engine exists only after a full success, since every failure below deletes it again; a
    // second call does nothing.
    if (engine_) return true;
    if (!QFileInfo(documentation_).isFile()) {
        *error = "找不到帮助文件：\n" + documentation_;
        return false;
    }
    // The namespace is read from the .qch itself; an empty one is taken as an unreadable file.
    namespace_ = QHelpEngineCore::namespaceName(documentation_);
    if (namespace_.isEmpty()) {
        *error = "帮助文件已损坏，无法读取：\n" + documentation_;
        return false;
    }
    // The collection's folder is made first so the engine can create its file there.
    QDir().mkpath(QFileInfo(collection_).absolutePath());
    InstallHelpTranslation();
    auto* engine = new QHelpEngine(collection_, this);
    engine->setReadOnly(false); // it records the manual
    // Set before RegisterManual runs, because it works on engine_.
    engine_ = engine;
    if (!engine->setupData() || !RegisterManual(error)) {
        // setupData failing leaves *error as given, so the engine's message is used only when the
        // caller passed an empty string.
        if (error->isEmpty()) *error = "无法打开帮助（" + engine->error() + "）：\n" + collection_;
        // Deleted and reset so the next Load starts over instead of returning true with half a
        // setup.
        delete engine;
        engine_ = nullptr;
        return false;
    }
    CreateControls();
    rePage->setSource(StartPage());
    return true;
}

bool THelpWindow::RegisterManual(QString* error) {
    // The file registered under this namespace, empty when none is.
    const QString registered = engine_->documentationFileName(namespace_);
    const QString time =
        QString::number(QFileInfo(documentation_).lastModified().toMSecsSinceEpoch());
    // Up to date only when the same file is registered and its stored time matches; a replaced
    // manual with a new time, e.g. "1700000000000" against a stored "1690000000000", is registered
    // again.
    const bool current = QFileInfo(registered) == QFileInfo(documentation_) &&
                         engine_->customValue(ManualTimeKey).toString() == time;
    if (current) return true;
    // The old registration is removed first so the namespace can be taken by the new file.
    if (!registered.isEmpty()) engine_->unregisterDocumentation(namespace_);
    if (!engine_->registerDocumentation(documentation_)) {
        *error = "无法载入帮助文件（" + engine_->error() + "）：\n" + documentation_;
        return false;
    }
    // Stored only after a successful registration, so a failed one is tried again at the next
    // Load.
    engine_->setCustomValue(ManualTimeKey, time);
    return true;
}

void THelpWindow::CreateControls() {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    rePage = new THelpBrowser(*engine_, this);
    rePage->setObjectName("rePage");
    // Links the browser does not follow itself (web, mail) go to the desktop's handler.
    connect(rePage, &THelpBrowser::ExternalLinkClicked, this,
            [](const QUrl& url) { QDesktopServices::openUrl(url); });

    auto* tools = new QToolBar(this);
    tools->setObjectName("helpTools");
    tools->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // Back and forward start disabled and follow the browser's history signals.
    QAction* back = tools->addAction("后退", rePage, &QTextBrowser::backward);
    back->setObjectName("backAction");
    back->setShortcut(QKeySequence::Back);
    back->setEnabled(false);
    connect(rePage, &QTextBrowser::backwardAvailable, back, &QAction::setEnabled);
    QAction* forward = tools->addAction("前进", rePage, &QTextBrowser::forward);
    forward->setObjectName("forwardAction");
    forward->setShortcut(QKeySequence::Forward);
    forward->setEnabled(false);
    connect(rePage, &QTextBrowser::forwardAvailable, forward, &QAction::setEnabled);
    QAction* home = tools->addAction("主页", this, [this] { rePage->setSource(StartPage()); });
    home->setObjectName("homeAction");
    home->setShortcut(QKeySequence(Qt::ALT | Qt::Key_Home));
    tools->addSeparator();
    QAction* zoomIn = tools->addAction("放大", rePage, [this] { rePage->zoomIn(1); });
    zoomIn->setShortcut(QKeySequence::ZoomIn);
    QAction* zoomOut = tools->addAction("缩小", rePage, [this] { rePage->zoomOut(1); });
    zoomOut->setShortcut(QKeySequence::ZoomOut);
    layout->addWidget(tools);

    tabNavigation = new QTabWidget(this);
    tabNavigation->setObjectName("tabNavigation");

    // The engine's own contents tree, placed into the first tab.
    QHelpContentWidget* contents = engine_->contentWidget();
    contents->setObjectName("contentsTree");
    connect(contents, &QHelpContentWidget::linkActivated, rePage,
            [this](const QUrl& url) { rePage->setSource(url); });
    // The contents model fills in after setup, so the tree is expanded when its contents are
    // created rather than now.
    connect(engine_->contentModel(), &QHelpContentModel::contentsCreated, contents,
            &QTreeView::expandAll);
    tabNavigation->addTab(contents, "目录");

    auto* indexPage = new QWidget(this);
    auto* indexLayout = new QVBoxLayout(indexPage);
    auto* lblIndex = new QLabel("查找关键字(&L)：", indexPage);
    edIndex = new QLineEdit(indexPage);
    edIndex->setObjectName("edIndex");
    edIndex->setClearButtonEnabled(true);
    lblIndex->setBuddy(edIndex);
    QHelpIndexWidget* index = engine_->indexWidget();
    index->setObjectName("indexList");
    // The keyword list narrows with every typed character.
    connect(edIndex, &QLineEdit::textChanged, index,
            [index](const QString& text) { index->filterIndices(text); });
    // Enter opens the keyword that is selected in the filtered list.
    connect(edIndex, &QLineEdit::returnPressed, index, &QHelpIndexWidget::activateCurrentItem);
    connect(index, &QHelpIndexWidget::documentActivated, this,
            [this](const QHelpLink& link, const QString&) { ShowIndexLink(link.url); });
    // A keyword on several pages: the first, as the contents order them.
    connect(index, &QHelpIndexWidget::documentsActivated, this,
            [this](const QList<QHelpLink>& links, const QString&) {
                // A keyword with no pages opens nothing.
                if (!links.isEmpty()) ShowIndexLink(links.first().url);
            });
    indexLayout->addWidget(lblIndex);
    indexLayout->addWidget(edIndex);
    indexLayout->addWidget(index);
    tabNavigation->addTab(indexPage, "索引");

    auto* searchPage = new QWidget(this);
    auto* searchLayout = new QVBoxLayout(searchPage);
    auto* searchRow = new QHBoxLayout;
    edSearch = new QLineEdit(searchPage);
    edSearch->setObjectName("edSearch");
    edSearch->setClearButtonEnabled(true);
    edSearch->setPlaceholderText("要查找的文字");
    auto* btnSearch = new QPushButton("搜索(&S)", searchPage);
    btnSearch->setObjectName("btnSearch");
    searchRow->addWidget(edSearch, 1);
    searchRow->addWidget(btnSearch);
    lblSearchCount = new QLabel(searchPage);
    lblSearchCount->setObjectName("lblSearchCount");
    lstResults = new QListWidget(searchPage);
    lstResults->setObjectName("lstResults");
    lstResults->setWordWrap(true);
    // Enter in the box and the button both run the same search.
    connect(edSearch, &QLineEdit::returnPressed, this, &THelpWindow::SearchClick);
    connect(btnSearch, &QPushButton::clicked, this, &THelpWindow::SearchClick);
    // Both a click and activation (Enter, double click) show the page.
    connect(lstResults, &QListWidget::itemActivated, this, &THelpWindow::ShowResult);
    connect(lstResults, &QListWidget::itemClicked, this, &THelpWindow::ShowResult);
    searchLayout->addLayout(searchRow);
    searchLayout->addWidget(lblSearchCount);
    searchLayout->addWidget(lstResults, 1);
    tabNavigation->addTab(searchPage, "搜索");

    auto* splitter = new QSplitter(Qt::Horizontal, this);
    splitter->addWidget(tabNavigation);
    splitter->addWidget(rePage);
    // Only the page side grows when the window is widened; the tabs keep their width.
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({260, 640});
    layout->addWidget(splitter, 1);

    // Keyboard: Ctrl+I to the index box, Ctrl+F to the search box, Esc closes (hides) the window.
    auto* toIndex = new QAction(this);
    toIndex->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_I));
    connect(toIndex, &QAction::triggered, this, [this] {
        // Tab 1 is the index tab, the second one added above.
        tabNavigation->setCurrentIndex(1);
        edIndex->setFocus();
        edIndex->selectAll();
    });
    auto* toSearch = new QAction(this);
    toSearch->setShortcut(QKeySequence::Find);
    connect(toSearch, &QAction::triggered, this, [this] {
        // Tab 2 is the search tab, the third one added.
        tabNavigation->setCurrentIndex(2);
        edSearch->setFocus();
        edSearch->selectAll();
    });
    auto* close = new QAction(this);
    close->setShortcut(QKeySequence(Qt::Key_Escape));
    connect(close, &QAction::triggered, this, &QWidget::close);
    // The actions are added to the window so their shortcuts work anywhere inside it.
    addActions({toIndex, toSearch, close});
}

void THelpWindow::ShowIndexLink(const QUrl& url) {
    rePage->setSource(url);
}

const QList<TManualPage>& THelpWindow::ManualPages() {
    // Filled at the first search and kept afterwards; a manual without HTML pages leaves the list
    // empty, so it is read again at each search.
    if (pages_.isEmpty()) {
        // In the order of the manual's files, so equal hits are listed as the manual reads.
        for (const QUrl& url : engine_->files(namespace_, QString(), "html"))
            pages_.append(ReadManualPage(url, engine_->fileData(url)));
    }
    return pages_;
}

void THelpWindow::SearchClick() {
    lstResults->clear();
    const QList<TSearchHit> hits = SearchManual(ManualPages(), edSearch->text());
    // An empty query clears the count, a query with no hits says none were found, otherwise the
    // number of pages is shown.
    if (SearchTerms(edSearch->text()).isEmpty())
        lblSearchCount->clear();
    else if (hits.isEmpty())
        lblSearchCount->setText("没有找到。");
    else
        lblSearchCount->setText(QString("找到 %1 页：").arg(hits.size()));
    for (const TSearchHit& hit : hits) {
        auto* item = new QListWidgetItem(hit.Title + "\n" + hit.Snippet, lstResults);
        // The page's URL is stored on the item, so ShowResult needs no lookup.
        item->setData(Qt::UserRole, hit.Url);
        item->setToolTip(hit.Snippet);
    }
    // The best hit becomes current, so it is the one that Enter in the list opens.
    if (!hits.isEmpty()) lstResults->setCurrentRow(0);
}

void THelpWindow::ShowResult(QListWidgetItem* item) {
    if (!item) return;
    rePage->setSource(item->data(Qt::UserRole).toUrl());
    // The first place of the first term, selected and scrolled into view.
    const QStringList terms = SearchTerms(edSearch->text());
    // The browser's find ignores letter case by default, as the search does, so it finds the first
    // term on the page.
    if (!terms.isEmpty()) rePage->find(terms.first());
}

bool THelpWindow::ShowHelp(QString* error) {
    if (!Load(error)) return false;
    // Only the minimized flag is removed, so a maximized window comes back maximized.
    if (isMinimized()) setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
    raise();
    activateWindow();
    return true;
}
