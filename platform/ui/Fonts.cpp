#include "platform/ui/Fonts.h"

#include <QStringList>

QFont Fonts::Song(int pixelSize) {
    static const bool substituted = [] {
        const QStringList faces = {QString::fromUtf8("AR PL UMing CN"), QString::fromUtf8("AR PL UMing TW")};
        QFont::insertSubstitutions(QString::fromUtf8("宋体"), faces);
        return true;
    }();
    (void)substituted;
    QFont font(QString::fromUtf8("宋体"));
    font.setPixelSize(pixelSize);
    return font;
}
