#pragma once

#include <QString>
#include <functional>
#include <map>
#include <utility>
#include <vector>

#include "platform/swf/avm1/Vm.h"

namespace swf {

class Movie;

// Object.registerClass: the classes script gives exported sprites. A clip
// of such a sprite, made by the timeline or by attachMovie, takes the
// class's prototype and runs its constructor. Each movie, the player's own
// and those loaded into it, names its own exports: a name registers in the
// movie of the script registering it.
class ClassRegistry {
  public:
    // `movieOf` gives the movie a script's clip plays, the player's own for
    // none.
    using MovieOf = std::function<const Movie&(avm1::Object* clip)>;
    explicit ClassRegistry(MovieOf movieOf) : movieOf_(std::move(movieOf)) {}
    // Makes Object.registerClass on `vm` record here.
    void install(avm1::Vm& vm);
    // The constructor registered for character `id` of `movie`, or null.
    avm1::Object* classFor(const Movie& movie, uint16_t characterId) const {
        auto it = classes_.find({&movie, characterId});
        return it == classes_.end() ? nullptr : it->second;
    }
    // Gives `clip` the prototype of `ctor` and runs it on the clip.
    static void construct(avm1::Vm& vm, avm1::Object* clip, avm1::Object* ctor);
    // Whether any class is registered: most movies register none.
    bool empty() const { return classes_.empty(); }
    // The constructors, which the collector keeps.
    std::vector<avm1::Object*> roots() const;

  private:
    MovieOf movieOf_;
    // By the character the name exports: a name the movie does not export
    // has no clips to give a class to.
    std::map<std::pair<const Movie*, uint16_t>, avm1::Object*> classes_;
};

}  // namespace swf
