#pragma once

#include <QIODevice>
#include <QObject>
#include <memory>

class QAudioSink;

namespace swf {
class Mixer;
}

// Plays a mixer through the default audio output, which pulls the mix as
// it needs it. Without an audio device there is no output and nothing is
// said: the movie plays silent.
class SoundOutput : public QObject {
    Q_OBJECT
  public:
    explicit SoundOutput(swf::Mixer& mixer, QObject* parent = nullptr);
    ~SoundOutput() override;

    // Whether a device is taking the mix.
    bool Live() const;

  private:
    class MixerDevice;
    std::unique_ptr<MixerDevice> device_;
    std::unique_ptr<QAudioSink> sink_;
};
