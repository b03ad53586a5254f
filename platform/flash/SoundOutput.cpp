#include "platform/flash/SoundOutput.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QMediaDevices>

#include "platform/sound/Mixer.h"

namespace {
constexpr int kBytesPerFrame = 4;
constexpr int kBufferMs = 100;  // what the device holds ahead: the sound's lag
}  // namespace

// The mixer as an endless stream of PCM bytes.
class SoundOutput::MixerDevice : public QIODevice {
  public:
    explicit MixerDevice(swf::Mixer& mixer) : mixer_(mixer) { open(QIODevice::ReadOnly); }
    bool isSequential() const override { return true; }
    qint64 bytesAvailable() const override { return 1 << 20; }

  protected:
    qint64 readData(char* data, qint64 maxSize) override {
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
    QAudioDevice out = QMediaDevices::defaultAudioOutput();
    if (out.isNull()) return;
    QAudioFormat format;
    format.setSampleRate(swf::Mixer::kRate);
    format.setChannelCount(2);
    format.setSampleFormat(QAudioFormat::Int16);
    if (!out.isFormatSupported(format)) return;
    sink_ = std::make_unique<QAudioSink>(out, format);
    sink_->setBufferSize(swf::Mixer::kRate * kBytesPerFrame * kBufferMs / 1000);
    sink_->start(device_.get());
    if (sink_->error() != QAudio::NoError) sink_.reset();
}

SoundOutput::~SoundOutput() {
    if (sink_) sink_->stop();
}

bool SoundOutput::Live() const {
    return sink_ && sink_->error() == QAudio::NoError && sink_->state() != QAudio::StoppedState;
}
