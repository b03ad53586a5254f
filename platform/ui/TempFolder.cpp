#include "platform/ui/TempFolder.h"

#include <QtGlobal>

QString TempFolder::Path() {
    // The folder as the environment names it, whether or not it exists: a
    // missing one must make writing fail, not send files to the root folder.
    QString path = qEnvironmentVariable("TMPDIR");
    if (path.isEmpty()) path = QStringLiteral("/tmp");
    if (!path.endsWith(u'/')) path += u'/';
    return path;
}
