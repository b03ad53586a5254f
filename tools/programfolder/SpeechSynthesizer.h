#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <vector>

namespace programfolder {

// Says one toned pinyin syllable in numbered form ("ma3", "lv4", "de5") with
// espeak-ng's Mandarin voice read as pinyin. The library is one per process
// and not reentrant: calls from several threads take turns.
class SpeechSynthesizer {
  public:
    static constexpr int kRate = 22'050;  // the library's own rate
    // Slower than the voice's 175 words a minute: one syllable, said for a
    // child to repeat.
    static constexpr int kWordsPerMinute = 130;
    // espeak-ng's 0..100 scales (50 is the voice's own). A higher voice with
    // twice the pitch movement makes the four tones' contours stand apart:
    // the rise of the second tone goes from about 80-95 Hz to 92-125 Hz.
    static constexpr int kPitch = 70;
    static constexpr int kPitchRange = 100;

    // 16-bit mono samples at kRate, the silence before and after cut off.
    // The same syllable always gives the same samples, whatever was said
    // before it. Throws InputError when espeak-ng or its voice cannot be
    // loaded.
    static std::vector<int16_t> Speak(const QString& numberedSyllable);
    // What decides the samples besides the syllable: the library's version
    // and the voice as loaded. Loads the library.
    static QByteArray Description();
};

}  // namespace programfolder
