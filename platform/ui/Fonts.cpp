#include "platform/ui/Fonts.h"

#include <QStringList>

QFont Fonts::Song(int pixelSize) {
    // "宋体" where it exists, else the Song face Debian ships.
    const QStringList families = {QString::fromUtf8("宋体"), QString::fromUtf8("AR PL UMing CN"),
                                  QString::fromUtf8("AR PL UMing TW")};
    QFont font;
    font.setFamilies(families);
    font.setPixelSize(pixelSize);
    return font;
}
