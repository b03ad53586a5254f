/*
 * Connects a mixer to the default audio output in pull mode: the sink asks MixerDevice for bytes,
 * and each request renders that much of the mix. The constructor sets sink_ only once a device
 * exists, takes 16-bit stereo at the mixer's rate and starts without error. Otherwise sink_ stays
 * null and Live reports false.
 */
#include "platform/flash/SoundOutput.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QMediaDevices>
#include <cstdio>

#include "platform/sound/Mixer.h"

namespace {
constexpr int kBytesPerFrame = 4;
constexpr int kBufferMs = 100;  // what the device holds ahead: the sound's lag

QtMessageHandler previousHandler = nullptr;

// A machine without a sound server is no fault of the movie: the audio
// system's complaint about it is not shown.
void withoutAudioServerWarnings(QtMsgType type, const QMessageLogContext& context,
                                const QString& message) {
    if (message.startsWith(QLatin1String("PulseAudioService"))) return;
    if (previousHandler) return previousHandler(type, context, message);
    std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
}

QAudioDevice defaultOutput() {
    // The handler is process-wide, so it is replaced only for the device lookup and put back
    // straight after.
    previousHandler = qInstallMessageHandler(withoutAudioServerWarnings);
    QAudioDevice out = QMediaDevices::defaultAudioOutput();
    qInstallMessageHandler(previousHandler);
    return out;
}
}  // namespace

// The mixer as an endless stream of PCM bytes.
class SoundOutput::MixerDevice : public QIODevice {
  public:
    explicit MixerDevice(swf::Mixer& mixer) : mixer_(mixer) { open(QIODevice::ReadOnly); }
    bool isSequential() const override { return true; }
    // A constant amount, because the mix has no end and the reader should always find data
    // waiting.
    qint64 bytesAvailable() const override { return 1 << 20; }

  protected:
    qint64 readData(char* data, qint64 maxSize) override {
        // Whole frames only: a request for 10 bytes renders 2 frames and returns 8.
        qint64 frames = maxSize / kBytesPerFrame;
        mixer_.render(reinterpret_cast<int16_t*>(data), static_cast<size_t>(frames));
        return frames * kBytesPerFrame;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

  private:
    swf::Mixer& mixer_;
};

SoundOutput::SoundOutput(swf::Mixer& mixer, QObject* parent)
    : QObject(parent), device_(std::make_unique<MixerDevice>(mixer)) {
    QAudioDevice out = defaultOutput();
    if (out.isNull()) return;
    QAudioFormat format;
    format.setSampleRate(swf::Mixer::kRate);
    format.setChannelCount(2);
    format.setSampleFormat(QAudioFormat::Int16);
    if (!out.isFormatSupported(format)) return;
    sink_ = std::make_unique<QAudioSink>(out, format);
    // The size is in bytes: at 44100 frames a second, 100 ms would take 17640.
    sink_->setBufferSize(swf::Mixer::kRate * kBytesPerFrame * kBufferMs / 1000);
    sink_->start(device_.get());
    if (sink_->error() != QAudio::NoError) sink_.reset();
}

// The sink stops before the members go; device_ is declared first and so outlives sink_, which
// reads from it.
SoundOutput::~SoundOutput() {
    if (sink_) sink_->stop();
}

bool SoundOutput::Live() const {
    return sink_ && sink_->error() == QAudio::NoError && sink_->state() != QAudio::StoppedState;
}
