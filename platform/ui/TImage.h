#pragma once

#include <QImage>
#include <QWidget>
#include <functional>

// A picture control: stretched over its whole area, or drawn at its own size
// from the top-left corner (cut off where it is larger).
class TImage : public QWidget {
    Q_OBJECT
  public:
    explicit TImage(QWidget* parent);

    void SetStretch(bool stretch);
    void SetPicture(const QImage& picture);
    const QImage& Picture() const { return picture_; }
    // Loads a picture file by its extension; raises Exception with the
    // loader's message when the file is missing or not such a picture.
    void LoadFromFile(const QString& path);

    std::function<void()> OnClick;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    QImage picture_;
    // The stretched picture at the control's current size, made once per
    // size: repaints while a long handler runs must stay cheap.
    mutable QImage stretched_;
    bool stretch_ = false;
};
