#include "platform/ui/TempFolder.h"

#include <QDir>

QString TempFolder::Path() {
    QString path = QDir::tempPath();
    if (!path.endsWith(u'/')) path += u'/';
    return path;
}
