#pragma once

#include <QHash>
#include <QString>
#include <vector>

#include "platform/swf/avm1/Vm.h"

namespace swf {

class Movie;

// Object.registerClass: the classes script gives exported sprites. A clip
// of such a sprite, made by the timeline or by attachMovie, takes the
// class's prototype and runs its constructor.
class ClassRegistry {
  public:
    // Classes for the sprites `movie` exports.
    explicit ClassRegistry(const Movie& movie) : movie_(movie) {}
    // Makes Object.registerClass on `vm` record here.
    void install(avm1::Vm& vm);
    // The constructor registered for an export name of character `id`, or null.
    avm1::Object* classFor(uint16_t characterId) const { return classes_.value(characterId); }
    // Gives `clip` the prototype of `ctor` and runs it on the clip.
    static void construct(avm1::Vm& vm, avm1::Object* clip, avm1::Object* ctor);
    // Whether any class is registered: most movies register none.
    bool empty() const { return classes_.isEmpty(); }
    // The constructors, which the collector keeps.
    std::vector<avm1::Object*> roots() const;

  private:
    const Movie& movie_;
    // By the character the name exports: a name the movie does not export
    // has no clips to give a class to.
    QHash<uint16_t, avm1::Object*> classes_;
};

}  // namespace swf
