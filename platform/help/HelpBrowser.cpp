#include "platform/help/HelpBrowser.h"

#include <QDesktopServices>

#include "platform/help/ChmArchive.h"

namespace {
bool IsWebAddress(const QUrl& address) {
    return !address.scheme().isEmpty() && address.scheme() != u"file";
}
}  // namespace

HelpBrowser::HelpBrowser(const ChmArchive& archive, QWidget* parent)
    : QTextBrowser(parent), archive_(archive) {
    // The browser resolves a link against a page address with no scheme as
    // a file of the working folder; inside the archive it is resolved here.
    setOpenLinks(false);
    connect(this, &QTextBrowser::anchorClicked, this, [this](const QUrl& link) {
        if (IsWebAddress(link))
            QDesktopServices::openUrl(link);
        else
            setSource(source().resolved(link));
    });
}

QUrl HelpBrowser::PageAddress(const QString& path) {
    // Topics may name a place inside their page: "page.html#part".
    return QUrl(path.startsWith(u'/') ? path : u'/' + path);
}

QVariant HelpBrowser::loadResource(int type, const QUrl& address) {
    // The help is read offline from its file: nothing is fetched from the web.
    if (IsWebAddress(address)) return {};
    const QByteArray bytes = archive_.Read(source().resolved(QUrl(address.path())).path());
    if (bytes.isEmpty()) return QTextBrowser::loadResource(type, address);
    return bytes;
}
