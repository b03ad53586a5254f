#pragma once

#include <QString>
#include <QWidget>
#include <functional>
#include <memory>

// The movie player control. Setting Movie loads the movie in that file in
// place of the current one; "NULL" or a file that cannot be read leaves the
// player empty and says nothing. Play starts the loaded movie.
class TShockwaveFlash : public QWidget {
    Q_OBJECT
public:
    explicit TShockwaveFlash(QWidget* parent = nullptr);
    ~TShockwaveFlash() override;

    QString Movie() const { return movie_; }
    void SetMovie(const QString& path);
    void Play();

    // Design settings of the control.
    void SetQuality(const QString& quality) { quality_ = quality; }
    void SetScaleMode(const QString& mode) { scaleMode_ = mode; }
    void SetWMode(const QString& mode) { wmode_ = mode; }
    void SetLoop(bool loop) { loop_ = loop; }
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

    // Raised each time the player gains the keyboard focus.
    std::function<void()> OnEnter;

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QString movie_;
    QString quality_ = "High";
    QString scaleMode_ = "ShowAll";
    QString wmode_ = "Window";
    bool loop_ = true;
    bool playingOnLoad_ = true;
    bool menu_ = true;
    bool loaded_ = false;
    bool playing_ = false;
    int loadCount_ = 0;
    // Still the focused control of a window that lost activation.
    bool heldWhileInactive_ = false;
};
