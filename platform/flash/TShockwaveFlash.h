#pragma once

#include <QCursor>
#include <QString>
#include <QTimer>
#include <QTransform>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

class QMenu;
class SoundOutput;

namespace swf {
class Mixer;
class Movie;
class MoviePlayer;
class MovieRenderer;
class MovieSound;
class StreamSync;
}  // namespace swf

// The movie player control. Setting Movie loads the movie in that file in
// place of the current one; "NULL" or a file that cannot be read leaves the
// player empty and says nothing. Play starts the loaded movie. The movie is
// read and its first frame drawn at once, then played at its frame rate,
// looping; a file that opens but holds no sound movie draws nothing. Its
// sound plays through the default audio output, opened with the first
// movie that has sound; without a device the movie plays silent. A movie
// that streams sound keeps its picture in step with the sound heard.
class TShockwaveFlash : public QWidget {
    Q_OBJECT
  public:
    explicit TShockwaveFlash(QWidget* parent = nullptr);
    ~TShockwaveFlash() override;

    QString Movie() const { return movie_; }
    void SetMovie(const QString& path);
    void Play();

    // Design settings of the control.
    void SetQuality(const QString& quality);
    void SetScaleMode(const QString& mode) { scaleMode_ = mode; }
    void SetWMode(const QString& mode) { wmode_ = mode; }
    void SetLoop(bool loop);
    void SetPlayingOnLoad(bool playing) { playingOnLoad_ = playing; }
    void SetMenu(bool menu) { menu_ = menu; }
    QString Quality() const { return quality_; }
    QString ScaleMode() const { return scaleMode_; }
    bool Loop() const { return loop_; }

    // Whether a movie is loaded and whether it is running.
    bool HasMovie() const { return loaded_; }
    bool IsPlaying() const { return playing_; }
    // Times a movie has been loaded since creation; lets tests see a reload.
    int LoadCount() const { return loadCount_; }
    // The frame shown, from 0, and how many the movie has (0 without one).
    int CurrentFrame() const;
    int FrameCount() const;

    // Sound: volume in percent (0..100) and mute, for the movies to come too.
    void SetVolume(int percent);
    int Volume() const;
    void SetMuted(bool muted);
    bool Muted() const;
    // Whether an audio device is playing the sound.
    bool SoundLive() const;
    const swf::Mixer& Mixer() const { return *mixer_; }

    // The right-click menu, as a Flash player has it: play, loop, rewind,
    // forward, back, quality, volume and mute. The caller owns it.
    QMenu* CreateContextMenu();

    // Raised each time the player gains the keyboard focus. A click that
    // lands on a button of the movie (or a clip with mouse handlers) gives
    // the focus without raising it: the movie takes that click.
    std::function<void()> OnEnter;

    // The stage point (in movie pixels) under a point of the control, and
    // whether the movie takes a click there.
    QPointF StagePoint(QPointF at) const;
    static QPointF StagePoint(QPointF at, const QTransform& shown);
    // The same, telling the player how large the stage is shown.
    QPointF PointerOnStage(QPointF at);
    bool MovieTakesClickAt(QPointF at) const;

  protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    // A movie not scaled to the window hears of its new size.
    void resizeEvent(QResizeEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    // The pointer and the keys go on to the movie.
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

  private:
    void Load(const QString& path);
    void NextFrame();
    void SyncTimer();
    void FollowFrameRate();
    void Step(void (swf::MoviePlayer::*step)());
    void AddQualityMenu(QMenu* menu);
    void AddSoundMenu(QMenu* menu);
    void StartSound();
    void TakeSounds();
    void AfterInput();
    void ShowPointer(QPointF at);

    QString movie_;
    QString quality_ = "High";
    QString scaleMode_ = "ShowAll";
    QString wmode_ = "Window";
    bool loop_ = true;
    bool playingOnLoad_ = true;
    bool menu_ = true;
    bool loaded_ = false;
    bool playing_ = false;
    double rate_ = 0;  // frames a second the timer runs at
    int loadCount_ = 0;
    // Still the focused control of a window that lost activation.
    bool heldWhileInactive_ = false;
    // The focus comes from a click the movie took: no OnEnter.
    bool quietFocus_ = false;
    // The pointer its owner gave the control, shown where the movie has no
    // hand of its own.
    std::optional<QCursor> ownerCursor_;
    std::shared_ptr<const swf::Movie> decoded_;
    std::unique_ptr<swf::MoviePlayer> player_;
    std::unique_ptr<swf::MovieRenderer> renderer_;
    std::unique_ptr<swf::Mixer> mixer_;
    std::unique_ptr<swf::MovieSound> sound_;
    std::unique_ptr<swf::StreamSync> sync_;
    std::unique_ptr<SoundOutput> output_;
    QTimer frameTimer_;
};
