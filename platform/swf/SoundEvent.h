#pragma once

#include "platform/swf/ChannelMix.h"
#include "platform/swf/TagRecords.h"

namespace swf {

class Movie;
class Timeline;

// A sound a timeline met on entering a frame, for whoever plays sound: an
// event sound to start (or stop), or the next block of the timeline's
// stream. The pointers point into the movie and outlive the event.
struct SoundEvent {
    const Timeline* source = nullptr;  // tells streams apart; never followed
    const StartSound* start = nullptr;
    const SoundStreamBlock* block = nullptr;
    const SoundStreamHead* head = nullptr;  // with a block: its stream's head
    SoundOwners owners;                     // whose Sound objects it is heard through
    // The movie whose characters `start` names, kept as long as the player
    // (a loaded one names its own sounds); null: the player's own movie.
    const Movie* movie = nullptr;
};

}  // namespace swf
