#pragma once

#include <QPointF>

namespace swf {

class ScriptHost;
class Timeline;

// Links in fields' HTML text. Offline, only "asfunction:name,argument"
// links do anything: they call the function `name` names, found from the
// field's clip as a path ("a.b.f"), else on _global, on the object that
// holds it, with the rest of the link as its one argument.
class TextLinks {
  public:
    // A press at `at`, in stage twips, on whatever field lies on top there.
    static void press(ScriptHost& host, Timeline& root, QPointF at);
};

}  // namespace swf
