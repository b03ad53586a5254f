#include "tools/programfolder/SpeechSynthesizer.h"

#include <espeak-ng/speak_lib.h>

#include <QFile>
#include <QTemporaryFile>
#include <algorithm>
#include <cstdlib>
#include <mutex>

#include "tools/programfolder/InputFile.h"

namespace programfolder {

namespace {

constexpr char kVoiceFile[] = "/lang/sit/cmn-Latn-pinyin";
constexpr int kSilence = 64;         // below this a sample counts as silence
constexpr int kMarginSamples = 110;  // 5 ms kept around the sound

struct Library {
    std::mutex mutex;
    bool loaded = false;
    QByteArray description;
    std::vector<int16_t> samples;  // filled by the callback during one Speak
};

Library& TheLibrary() {
    static Library library;
    return library;
}

int Collect(short* samples, int count, espeak_EVENT*) {
    if (samples) TheLibrary().samples.insert(TheLibrary().samples.end(), samples, samples + count);
    return 0;
}

// The installed voice without pitch flutter and without roughness. Both
// follow counters that run on from one utterance to the next and that
// nothing resets (the flutter's table index, the roughness's cycle count),
// so with them the same syllable comes out a little different depending on
// what was said before; without them each syllable's samples depend on the
// syllable alone, which keeps the movies reproducible in any build order.
QByteArray SteadyVoice(const QString& dataFolder) {
    QFile installed(dataFolder + QLatin1String(kVoiceFile));
    if (!installed.open(QIODevice::ReadOnly))
        throw InputError(qPrintable(installed.fileName() + QStringLiteral(": cannot read")));
    return installed.readAll() + "\nflutter 0\nroughness 0\n";
}

void LoadVoice(Library& library, const QByteArray& voice) {
    QTemporaryFile file;
    if (!file.open() || file.write(voice) != voice.size() || !file.flush())
        throw InputError("espeak-ng: cannot write the voice file");
    // espeak-ng lower-cases the path it is given: name the file by its
    // descriptor, whose path has no capitals, rather than by its own name.
    const QByteArray path = "/proc/self/fd/" + QByteArray::number(file.handle());
    if (espeak_SetVoiceByFile(path.constData()) != EE_OK)
        throw InputError("espeak-ng: the Mandarin pinyin voice cannot be loaded");
    espeak_SetParameter(espeakRATE, SpeechSynthesizer::kWordsPerMinute, 0);
    espeak_SetParameter(espeakPITCH, SpeechSynthesizer::kPitch, 0);
    espeak_SetParameter(espeakRANGE, SpeechSynthesizer::kPitchRange, 0);
    library.description = QByteArray("espeak-ng ") + espeak_Info(nullptr) + "\n" + voice + "rate " +
                          QByteArray::number(SpeechSynthesizer::kWordsPerMinute) + " pitch " +
                          QByteArray::number(SpeechSynthesizer::kPitch) + " range " +
                          QByteArray::number(SpeechSynthesizer::kPitchRange);
}

void Load(Library& library) {
    if (library.loaded) return;
    const int rate =
        espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 0, nullptr, espeakINITIALIZE_DONT_EXIT);
    if (rate != SpeechSynthesizer::kRate)
        throw InputError("espeak-ng cannot be started: is espeak-ng-data installed?");
    espeak_SetSynthCallback(Collect);
    const char* dataFolder = nullptr;
    espeak_Info(&dataFolder);
    LoadVoice(library, SteadyVoice(QFile::decodeName(dataFolder)));
    library.loaded = true;
}

std::vector<int16_t> WithoutSilence(const std::vector<int16_t>& samples) {
    auto loud = [](int16_t s) { return std::abs(s) >= kSilence; };
    const auto first = std::find_if(samples.begin(), samples.end(), loud);
    if (first == samples.end()) return {};
    const auto last = std::find_if(samples.rbegin(), samples.rend(), loud).base();
    const auto begin = first - std::min<ptrdiff_t>(kMarginSamples, first - samples.begin());
    const auto end = last + std::min<ptrdiff_t>(kMarginSamples, samples.end() - last);
    return {begin, end};
}

}  // namespace

std::vector<int16_t> SpeechSynthesizer::Speak(const QString& numberedSyllable) {
    Library& library = TheLibrary();
    const std::lock_guard lock(library.mutex);
    Load(library);
    const QByteArray text = numberedSyllable.toUtf8();
    library.samples.clear();
    if (espeak_Synth(text.constData(), static_cast<size_t>(text.size()) + 1, 0, POS_CHARACTER, 0,
                     espeakCHARS_UTF8, nullptr, nullptr) != EE_OK)
        throw InputError(qPrintable(QStringLiteral("espeak-ng cannot say ") + numberedSyllable));
    return WithoutSilence(library.samples);
}

QByteArray SpeechSynthesizer::Description() {
    Library& library = TheLibrary();
    const std::lock_guard lock(library.mutex);
    Load(library);
    return library.description;
}

}  // namespace programfolder
