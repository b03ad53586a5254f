/*
 * Turns a reading into its numbered syllable, speaks and encodes that syllable once, and hands the
 * same sound to later callers.
 */
#include "tools/programfolder/ReadingSounds.h"

#include "tools/programfolder/Pinyin.h"
#include "tools/programfolder/SpeechSynthesizer.h"
#include "tools/swfwriter/Mp3Encoder.h"
#include "tools/swfwriter/SoundEncoder.h"

namespace programfolder {

std::shared_ptr<const swf::DefineSound> ReadingSounds::Sound(const QString& reading) {
    const QString syllable = Pinyin::Numbered(reading);
    std::shared_ptr<Slot> slot;
    {
        // Held for the map lookup alone: Make runs outside it, so looking up another syllable need
        // not wait for this one's coding.
        const std::lock_guard lock(mutex_);
        auto& found = slots_[syllable];
        if (!found) found = std::make_shared<Slot>();
        slot = found;
    }
    // Callers wanting the same syllable wait here for the first. If Make throws, the flag stays
    // unset and the next caller tries again; a null result is kept.
    std::call_once(slot->made, [&] { slot->sound = Make(syllable); });
    return slot->sound;
}

std::shared_ptr<const swf::DefineSound> ReadingSounds::Make(const QString& syllable) {
    const std::vector<int16_t> samples = SpeechSynthesizer::Speak(syllable);
    if (samples.empty()) return nullptr;
    return std::make_shared<const swf::DefineSound>(
        swf::SoundEncoder::mp3Sound(0, samples, SpeechSynthesizer::kRate, kBitRate));
}

QByteArray ReadingSounds::Revision() {
    return SpeechSynthesizer::Description() + "\n" + swf::Mp3Encoder::version().c_str() + " mono " +
           QByteArray::number(kBitRate) + " kbit/s";
}

}  // namespace programfolder
