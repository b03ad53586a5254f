#include "platform/swf/DeviceFonts.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QHash>
#include <QMutex>

namespace swf {

namespace {

enum class Generic { None, Sans, Serif, Mono };

// Names movies use for the Chinese faces of the machines they were made on.
const QHash<QString, Generic>& chineseNames() {
    static const QHash<QString, Generic> names = {
        {QStringLiteral("宋体"), Generic::Serif},
        {QStringLiteral("新宋体"), Generic::Serif},
        {QStringLiteral("simsun"), Generic::Serif},
        {QStringLiteral("nsimsun"), Generic::Serif},
        {QStringLiteral("楷体"), Generic::Serif},
        {QStringLiteral("楷体_gb2312"), Generic::Serif},
        {QStringLiteral("kaiti"), Generic::Serif},
        {QStringLiteral("仿宋"), Generic::Serif},
        {QStringLiteral("黑体"), Generic::Sans},
        {QStringLiteral("simhei"), Generic::Sans},
        {QStringLiteral("微软雅黑"), Generic::Sans},
        {QStringLiteral("microsoft yahei"), Generic::Sans},
        {QStringLiteral("幼圆"), Generic::Sans}};
    return names;
}

Generic genericOf(const QString& name) {
    QString n = name.trimmed().toLower();
    if (n == "_sans") return Generic::Sans;
    if (n == "_serif") return Generic::Serif;
    if (n == "_typewriter") return Generic::Mono;
    return Generic::None;
}

// What fontconfig makes of a generic family.
QString resolved(Generic g) {
    QFont f(g == Generic::Mono    ? QStringLiteral("monospace")
            : g == Generic::Serif ? QStringLiteral("serif")
                                  : QStringLiteral("sans-serif"));
    f.setStyleHint(g == Generic::Mono    ? QFont::Monospace
                   : g == Generic::Serif ? QFont::Serif
                                         : QFont::SansSerif);
    return QFontInfo(f).family();
}

bool looksSerif(const QString& family) {
    static const char* marks[] = {"ming", "song", "serif", "kai", "fangsong", "batang"};
    QString f = family.toLower();
    if (f.contains("sans")) return false;
    for (const char* m : marks)
        if (f.contains(QLatin1String(m))) return true;
    return false;
}

bool lacks(const QFont& font, const QString& text) {
    QFontMetricsF metrics(font);
    for (char32_t c : text.toUcs4())
        if (c > 0x2000 && !metrics.inFontUcs4(c)) return true;
    return false;
}

}  // namespace

bool DeviceFonts::available() {
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
}

QStringList DeviceFonts::families() {
    return available() ? QFontDatabase::families() : QStringList();
}

bool DeviceFonts::serifName(const QString& name) {
    Generic g = genericOf(name);
    if (g != Generic::None) return g == Generic::Serif;
    auto c = chineseNames().constFind(name.trimmed().toLower());
    return c == chineseNames().constEnd() || *c == Generic::Serif;
}

QString DeviceFonts::family(const QString& name) {
    if (!available()) return {};
    // The lookup walks the font list; players ask for the same few names.
    static QMutex lock;
    static QHash<QString, QString> known;
    QMutexLocker hold(&lock);
    auto it = known.constFind(name);
    if (it != known.constEnd()) return *it;
    return *known.insert(name, lookUp(name));
}

QString DeviceFonts::lookUp(const QString& name) {
    Generic g = genericOf(name);
    if (g != Generic::None) return resolved(g);
    for (const QString& f : QFontDatabase::families())
        if (f.compare(name.trimmed(), Qt::CaseInsensitive) == 0) return f;
    auto c = chineseNames().constFind(name.trimmed().toLower());
    if (c != chineseNames().constEnd()) {
        QString cjk = cjkFamily(*c == Generic::Serif);
        return cjk.isEmpty() ? resolved(*c) : cjk;
    }
    QFont f(name);
    f.setStyleHint(QFont::Serif);
    return QFontInfo(f).family();
}

QString DeviceFonts::cjkFamily(bool serif) {
    if (!available()) return {};
    static const QString serifFace = findCjk(true), sansFace = findCjk(false);
    return serif ? serifFace : sansFace;
}

QString DeviceFonts::findCjk(bool serif) {
    for (auto system : {QFontDatabase::SimplifiedChinese, QFontDatabase::TraditionalChinese,
                        QFontDatabase::Japanese, QFontDatabase::Korean}) {
        QStringList found = QFontDatabase::families(system);
        if (found.isEmpty()) continue;
        for (const QString& f : found)
            if (looksSerif(f) == serif) return f;
        return found.first();
    }
    return {};
}

QFont DeviceFonts::font(const QString& name, int pixelSize, bool bold, bool italic,
                        const QString& text) {
    QFont f;
    f.setStyleHint(serifName(name) ? QFont::Serif : QFont::SansSerif);
    f.setFamilies({family(name)});
    f.setPixelSize(std::max(1, pixelSize));
    f.setBold(bold);
    f.setItalic(italic);
    f.setHintingPreference(QFont::PreferNoHinting);
    if (lacks(f, text)) {
        QString cjk = cjkFamily(serifName(name));
        if (!cjk.isEmpty()) f.setFamilies({family(name), cjk});
    }
    return f;
}

}  // namespace swf
