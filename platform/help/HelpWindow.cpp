/*
 * Keeps at most one current help window and fills it from a CHM archive. Show() opens the archive,
 * and the constructor then builds a tree and a browser that both draw on it. Parsed topics become
 * tree items carrying their page path as item data, and choosing an item turns that path into a
 * browser source. The title follows the browser's source changes. FillContents() has to run before
 * FirstPage(), which searches the finished tree before it falls back to the archive's file list.
 */
#include "platform/help/HelpWindow.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QPointer>
#include <QSplitter>
#include <QTreeWidget>

#include "platform/help/ChmArchive.h"
#include "platform/help/ChmContents.h"
#include "platform/help/HelpBrowser.h"

namespace {
// The QPointer turns null by itself once the window is deleted, so Show() never has to be told
// about it.
QPointer<HelpWindow>& OpenWindow() {
    static QPointer<HelpWindow> window;
    return window;
}
constexpr int kPageRole = Qt::UserRole;
}  // namespace

HelpWindow* HelpWindow::Show(const QString& chmPath) {
    // Made absolute so that one file reached by two relative spellings compares equal to chmPath_.
    const QString path = QFileInfo(chmPath).absoluteFilePath();
    HelpWindow* window = OpenWindow();
    if (!window || window->chmPath_ != path) {
        auto archive = std::make_unique<ChmArchive>(path);
        // The new archive is tried before the old window is closed, so a file that cannot be
        // opened leaves the present help on screen.
        if (!archive->IsOpen()) return nullptr;
        if (window) window->close();
        window = new HelpWindow(std::move(archive), path);
        OpenWindow() = window;
    }
    window->show();
    window->raise();
    window->activateWindow();
    return window;
}

HelpWindow::HelpWindow(std::unique_ptr<ChmArchive> archive, const QString& chmPath)
    : archive_(std::move(archive)), chmPath_(chmPath) {
    setAttribute(Qt::WA_DeleteOnClose);
    auto* splitter = new QSplitter(this);
    contents_ = new QTreeWidget(splitter);
    contents_->setHeaderHidden(true);
    browser_ = new HelpBrowser(*archive_, splitter);
    splitter->setStretchFactor(1, 3);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(splitter);
    resize(800, 600);
    connect(browser_, &QTextBrowser::sourceChanged, this,
            [this] { setWindowTitle(browser_->documentTitle()); });
    connect(contents_, &QTreeWidget::itemClicked, this, &HelpWindow::ShowTopic);
    // Keyboard choice arrives as an activation and not as a click, so both signals lead to
    // ShowTopic().
    connect(contents_, &QTreeWidget::itemActivated, this, &HelpWindow::ShowTopic);
    FillContents();
    browser_->setSource(HelpBrowser::PageAddress(FirstPage()));
}

HelpWindow::~HelpWindow() = default;

QString HelpWindow::ShownPage() const {
    return browser_->source().path();
}

void HelpWindow::FillContents() {
    std::vector<QTreeWidgetItem*> parents;
    for (const ChmTopic& topic : ChmContents::Parse(archive_->Read(archive_->ContentsFile()))) {
        // parents holds the chain of items above the next one, its index being the depth. A topic
        // that skips levels is pulled up: with one parent held, a depth of 3 becomes 1 and the
        // item hangs under that parent.
        const std::size_t depth = qMin<std::size_t>(topic.depth, parents.size());
        parents.resize(depth);
        auto* item =
            depth == 0 ? new QTreeWidgetItem(contents_) : new QTreeWidgetItem(parents.back());
        item->setText(0, topic.name);
        item->setData(0, kPageRole, topic.page);
        parents.push_back(item);
    }
    contents_->expandAll();
}

QString HelpWindow::FirstPage() const {
    // The iterator walks parents before their children, so this finds the first topic in reading
    // order that has a page; bare headings are passed over.
    for (QTreeWidgetItemIterator it(contents_); *it; ++it) {
        const QString page = (*it)->data(0, kPageRole).toString();
        if (!page.isEmpty()) return page;
    }
    const QStringList files = archive_->Files();
    if (files.contains(QStringLiteral("/index.html"))) return QStringLiteral("/index.html");
    for (const QString& file : files)
        if (file.endsWith(QStringLiteral(".htm")) || file.endsWith(QStringLiteral(".html")))
            return file;
    return {};
}

void HelpWindow::ShowTopic(QTreeWidgetItem* item) {
    const QString page = item->data(0, kPageRole).toString();
    // A heading without a page leaves the shown page alone.
    if (!page.isEmpty()) browser_->setSource(HelpBrowser::PageAddress(page));
}
