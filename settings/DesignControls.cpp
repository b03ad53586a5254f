/*
 * Builds placed and coloured widgets for the settings windows. Each one is created as a child of
 * the given parent, so Qt deletes it with that parent and callers need not free it.
 */
#include "settings/DesignControls.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/ui/GradientPicture.h"
#include "platform/ui/TImage.h"

const QColor DesignControls::kCream(0xFF, 0xFB, 0xF0);

QPushButton* DesignControls::Button(QWidget* parent, const QString& caption, const QRect& place) {
    auto* button = new QPushButton(caption, parent);
    button->setGeometry(place);
    // Enter on the focused button presses it, as space does.
    button->setAutoDefault(true);
    return button;
}

QLabel* DesignControls::Label(QWidget* parent, const QString& text, const QPoint& place) {
    auto* label = new QLabel(text, parent);
    label->move(place);
    // The fit is made once: a caller that later changes the text or font must call adjustSize
    // again.
    label->adjustSize();
    return label;
}

QGroupBox* DesignControls::CreamGroupBox(QWidget* parent, const QString& caption,
                                         const QRect& place) {
    auto* box = new QGroupBox(caption, parent);
    box->setGeometry(place);
    SetCream(box);
    return box;
}

void DesignControls::SetCream(QWidget* control) {
    QPalette palette = control->palette();
    palette.setColor(QPalette::Window, kCream);
    control->setPalette(palette);
    // Without this an ordinary child widget leaves its background unpainted and the cream would
    // not show.
    control->setAutoFillBackground(true);
}

void DesignControls::SetTextColor(QWidget* control, const QColor& color) {
    QPalette palette = control->palette();
    // Labels draw with WindowText and item views with Text; setting both lets one call serve
    // either.
    palette.setColor(QPalette::WindowText, color);
    palette.setColor(QPalette::Text, color);
    control->setPalette(palette);
}

// The parent must not have a layout yet, since Qt refuses a second one.
TImage* DesignControls::Background(QWidget* parent) {
    auto* image = new TImage(parent);
    image->SetStretch(true);
    image->SetPicture(BackgroundPicture());
    // A layout holding only the picture keeps it filling the parent at any
    // size; the parent's other controls keep their fixed places.
    auto* layout = new QVBoxLayout(parent);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(image);
    image->lower();
    return image;
}

QImage DesignControls::BackgroundPicture() {
    // Small because the image is stretched to the parent; the colour runs from light blue at 0 to
    // white at 1.
    return GradientPicture::Vertical({64, 256}, {{0, QColor(0xA6, 0xCA, 0xF0)}, {1, Qt::white}});
}
