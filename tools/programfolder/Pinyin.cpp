#include "tools/programfolder/Pinyin.h"

namespace programfolder {

namespace {

int ToneOfMark(char16_t mark) {
    switch (mark) {
        case 0x0304:
            return 1;  // macron
        case 0x0301:
            return 2;  // acute
        case 0x030C:
            return 3;  // caron
        case 0x0300:
            return 4;  // grave
        default:
            return 0;
    }
}

}  // namespace

QString Pinyin::Numbered(const QString& toneMarked) {
    // Decomposed, every tone mark and the diaeresis of ü is a combining mark
    // of its own, following the plain letter it sits on.
    const QString decomposed = toneMarked.normalized(QString::NormalizationForm_D).toLower();
    QString plain;
    int tone = 5;
    for (QChar c : decomposed) {
        if (c.unicode() == 0x0308 && plain.endsWith(QLatin1Char('u'))) {
            plain.back() = QLatin1Char('v');
        } else if (ToneOfMark(c.unicode()) != 0) {
            tone = ToneOfMark(c.unicode());
        } else if (c >= QLatin1Char('a') && c <= QLatin1Char('z')) {
            plain.append(c);
        }
    }
    return plain + QString::number(tone);
}

}  // namespace programfolder
