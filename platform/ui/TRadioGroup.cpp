#include "platform/ui/TRadioGroup.h"

#include <QButtonGroup>
#include <QRadioButton>
#include <algorithm>

#include "platform/ui/Guard.h"

TRadioGroup::TRadioGroup(const QString& caption, const QStringList& items, QWidget* parent)
    : QGroupBox(caption, parent), items_(items), buttons_(new QButtonGroup(this)) {
    buttons_->setExclusive(false);  // so that "no item" can be shown
    for (int i = 0; i < items_.size(); ++i) {
        auto* button = new QRadioButton(items_[i], this);
        button->setAutoExclusive(false);
        buttons_->addButton(button, i);
    }
    connect(buttons_, &QButtonGroup::idClicked, this,
            [this](int id) { Guard::Run([this, id] { SetItemIndex(id); }); });
    LayOutItems();
}

void TRadioGroup::SetItemIndex(int index) {
    index = std::clamp(index, -1, static_cast<int>(items_.size()) - 1);
    for (int i = 0; i < items_.size(); ++i) buttons_->button(i)->setChecked(i == index);
    if (index == itemIndex_) return;
    itemIndex_ = index;
    if (index >= 0 && OnClick) OnClick();
}

QString TRadioGroup::SelectedCaption() const {
    return itemIndex_ < 0 ? QString() : items_[itemIndex_];
}

QRadioButton* TRadioGroup::Button(int index) const {
    return static_cast<QRadioButton*>(buttons_->button(index));
}

void TRadioGroup::resizeEvent(QResizeEvent* event) {
    QGroupBox::resizeEvent(event);
    LayOutItems();
}

void TRadioGroup::LayOutItems() {
    // The items share the height inside the caption evenly, one per row.
    const QRect area = contentsRect().adjusted(8, 18, -8, -4);
    const int rows = std::max(1, static_cast<int>(items_.size()));
    const int rowHeight = area.height() / rows;
    for (int i = 0; i < items_.size(); ++i)
        buttons_->button(i)->setGeometry(area.left(), area.top() + i * rowHeight, area.width(),
                                         rowHeight);
}
