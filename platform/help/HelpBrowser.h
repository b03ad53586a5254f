#pragma once

#include <QTextBrowser>

class ChmArchive;

// A page view whose pages, style sheets and pictures come from a CHM file:
// a link or a picture's address is a path inside the archive, resolved
// against the page that names it.
class HelpBrowser : public QTextBrowser {
    Q_OBJECT
  public:
    HelpBrowser(const ChmArchive& archive, QWidget* parent = nullptr);

    // The archive path ("/index.html") as the browser's address for it.
    static QUrl PageAddress(const QString& path);

    QVariant loadResource(int type, const QUrl& address) override;

  private:
    const ChmArchive& archive_;
};
