#include "platform/swf/avm1/TargetPath.h"

#include "platform/swf/avm1/ClipHost.h"
#include "platform/swf/avm1/LevelName.h"
#include "platform/swf/avm1/Vm.h"

namespace swf::avm1 {

namespace {
// Paths longer than any a movie names are not walked.
constexpr int kMaxSteps = 256;

bool separator(QChar c) {
    return c == '/' || c == ':' || c == '.';
}
}  // namespace

Object* TargetPath::resolve(Vm& vm, Object* from, const QString& path) {
    ClipHost* host = vm.host();
    if (!host || !from || path.isEmpty()) return nullptr;
    Object* at = from;
    qsizetype i = 0;
    if (path[0] == '/') {
        at = host->rootOf(from);
        i = 1;
    }
    int steps = 0;
    while (i < path.size() && at) {
        if (++steps > kMaxSteps) return nullptr;
        qsizetype j = i;
        bool up = path.mid(i, 2) == QLatin1String("..") &&
                  (i + 2 == path.size() || path[i + 2] == '/' || path[i + 2] == ':');
        if (up)
            j = i + 2;
        else
            while (j < path.size() && !separator(path[j])) ++j;
        QString name = path.mid(i, j - i);
        if (name.isEmpty()) {
            // Only a variable's ":" may follow nothing.
            if (j < path.size() && path[j] != ':') return nullptr;
        } else if (up) {
            at = host->parent(at);
        } else if (vm.key(name) == QLatin1String("_root")) {
            at = host->rootOf(at);
        } else if (std::optional<int> n = levelNumber(name)) {
            at = host->level(*n);
        } else {
            at = vm.get(at, name).asObject();
        }
        i = j + 1;
    }
    return at;
}

}  // namespace swf::avm1
