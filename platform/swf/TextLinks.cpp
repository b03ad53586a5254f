#include "platform/swf/TextLinks.h"

#include <QTransform>
#include <cmath>
#include <optional>

#include "platform/swf/ColorMath.h"
#include "platform/swf/Limits.h"
#include "platform/swf/ScriptHost.h"
#include "platform/swf/TextLayout.h"
#include "platform/swf/avm1/ScriptError.h"

namespace swf {

using avm1::Object;
using avm1::Value;

namespace {

constexpr double kTwips = 20;
constexpr double kGutter = 2 * kTwips;

struct Hit {
    TextFieldState* field = nullptr;
    QPointF local;
};

// Topmost first, as the pointer meets them.
std::optional<Hit> fieldAt(Timeline& t, const QTransform& m, QPointF at, int nesting) {
    if (nesting > Limits::kMaxInstanceNesting) return std::nullopt;
    auto& list = t.displayList();
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
        DisplayObject& o = it->second;
        if (!o.visible) continue;
        QTransform om = ColorMath::toQt(o.matrix) * m;
        if (o.textField) {
            bool invertible = false;
            QPointF p = om.inverted(&invertible).map(at);
            const Rect& b = o.textField->bounds;
            if (invertible && p.x() >= b.xMin && p.x() < b.xMax && p.y() >= b.yMin &&
                p.y() < b.yMax)
                return Hit{o.textField.get(), p};
        } else if (o.sprite) {
            if (auto inner = fieldAt(*o.sprite, om, at, nesting + 1)) return inner;
        }
    }
    return std::nullopt;
}

// The character under `p` in the field's own space, or -1.
int characterAt(const TextFieldState& f, QPointF p) {
    TextLayout layout(f);
    const TextFormatData& format = f.format();
    double pitch = layout.lineHeight();
    if (pitch <= 0) return -1;
    double row = std::floor((p.y() - f.bounds.yMin - kGutter) / pitch);
    if (row < 0 || row >= double(layout.lines().size())) return -1;
    const TextLayout::Line& line = layout.lines()[size_t(row)];
    double left = f.bounds.xMin + kGutter + format.leftMargin.value_or(0) * kTwips;
    double room = f.bounds.xMax - f.bounds.xMin - 2 * kGutter -
                  (format.leftMargin.value_or(0) + format.rightMargin.value_or(0)) * kTwips;
    QString align = format.align.value_or("left");
    double x = align == "right"    ? left + room - line.width
               : align == "center" ? left + (room - line.width) / 2
                                   : left;
    for (qsizetype i = 0; i < line.text.size(); ++i) {
        double w = layout.measure(line.start + int(i), line.start + int(i) + 1);
        if (p.x() >= x && p.x() < x + w) return line.start + int(i);
        x += w;
    }
    return -1;
}

void call(ScriptHost& host, TextFieldState& f, const QString& link) {
    qsizetype comma = link.indexOf(',');
    QString path = (comma < 0 ? link : link.left(comma)).trimmed();
    if (path.isEmpty() || !f.owner) return;
    Value argument = comma < 0 ? Value() : Value(link.mid(comma + 1));
    avm1::Vm& vm = host.vm();
    const QStringList names = path.split('.');
    Object* holder = host.objectFor(*f.owner);
    Value found = vm.get(holder, names.first());
    if (found.isUndefined()) {
        holder = vm.global();
        found = vm.get(holder, names.first());
    }
    for (qsizetype i = 1; i < names.size(); ++i) {
        holder = found.asObject();
        if (!holder) return;
        found = vm.get(holder, names[i]);
    }
    if (found.asObject() && found.asObject()->isFunction()) vm.call(found, holder, {argument});
}

}  // namespace

void TextLinks::press(ScriptHost& host, Timeline& root, QPointF at) {
    std::optional<Hit> hit = fieldAt(root, QTransform(), at, 0);
    if (!hit) return;
    int index = characterAt(*hit->field, hit->local);
    if (index < 0) return;
    QString url = hit->field->formatOf(index, index + 1).url.value_or(QString());
    static const QString kScheme = QStringLiteral("asfunction:");
    if (!url.startsWith(kScheme, Qt::CaseInsensitive)) return;
    try {
        call(host, *hit->field, url.mid(kScheme.size()));
    } catch (const avm1::ScriptThrow&) {
    } catch (const avm1::ScriptAbort&) {
    }
}

}  // namespace swf
