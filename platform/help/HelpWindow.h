#pragma once

#include <QString>
#include <QWidget>
#include <memory>

class ChmArchive;
class HelpBrowser;
class QTreeWidget;
class QTreeWidgetItem;

// A CHM help file shown by the program itself: the contents list on the
// left, the chosen page on the right, titled with the page's own title.
class HelpWindow : public QWidget {
    Q_OBJECT
  public:
    // Opens the file in a window of its own, or brings up the one already
    // showing it. Returns null when the file is not a readable CHM.
    static HelpWindow* Show(const QString& chmPath);
    ~HelpWindow() override;

    QString ShownPage() const;  // the archive path of the page on view

  private:
    HelpWindow(std::unique_ptr<ChmArchive> archive, const QString& chmPath);
    void FillContents();
    QString FirstPage() const;
    void ShowTopic(QTreeWidgetItem* item);

    std::unique_ptr<ChmArchive> archive_;
    QString chmPath_;
    QTreeWidget* contents_ = nullptr;
    HelpBrowser* browser_ = nullptr;
};
