#include "platform/ui/TRadioGroup.h"

#include <QButtonGroup>
#include <QKeyEvent>
#include <QRadioButton>
#include <algorithm>

#include "platform/ui/Guard.h"

namespace {

// The item step of an arrow key without modifiers, 0 for any other key.
int ArrowStep(const QKeyEvent& key) {
    if ((key.modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) return 0;
    switch (key.key()) {
        case Qt::Key_Up:
        case Qt::Key_Left:
            return -1;
        case Qt::Key_Down:
        case Qt::Key_Right:
            return 1;
        default:
            return 0;
    }
}

}  // namespace

TRadioGroup::TRadioGroup(const QString& caption, const QStringList& items, QWidget* parent)
    : QGroupBox(caption, parent), items_(items), buttons_(new QButtonGroup(this)) {
    buttons_->setExclusive(false);  // so that "no item" can be shown
    for (int i = 0; i < items_.size(); ++i) {
        auto* button = new QRadioButton(items_[i], this);
        button->setAutoExclusive(false);
        button->installEventFilter(this);
        buttons_->addButton(button, i);
    }
    connect(buttons_, &QButtonGroup::idClicked, this,
            [this](int id) { Guard::Run([this, id] { SetItemIndex(id); }); });
    MoveKeyStop(0);
    LayOutItems();
}

void TRadioGroup::SetItemIndex(int index) {
    index = std::clamp(index, -1, static_cast<int>(items_.size()) - 1);
    for (int i = 0; i < items_.size(); ++i) buttons_->button(i)->setChecked(i == index);
    if (index >= 0) {
        // The focus inside the group stays on the checked item.
        MoveKeyStop(index);
        if (HoldsFocus()) Button(index)->setFocus(Qt::OtherFocusReason);
    }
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

bool TRadioGroup::eventFilter(QObject* watched, QEvent* event) {
    const int item = buttons_->id(qobject_cast<QAbstractButton*>(watched));
    if (item < 0 || event->type() != QEvent::KeyPress)
        return QGroupBox::eventFilter(watched, event);
    const int step = ArrowStep(*static_cast<QKeyEvent*>(event));
    if (step == 0) return false;
    Guard::Run([this, item, step] { StepFrom(item, step); });
    return true;
}

void TRadioGroup::StepFrom(int index, int step) {
    // Past the last item comes the first, as the toolkit's group keys go round.
    const int count = static_cast<int>(items_.size());
    const int next = (index + step + count) % count;
    Button(next)->setFocus(step < 0 ? Qt::BacktabFocusReason : Qt::TabFocusReason);
    SetItemIndex(next);
}

void TRadioGroup::MoveKeyStop(int index) {
    // Only the key stop takes the focus from Tab; the others take it from clicks.
    for (int i = 0; i < items_.size(); ++i)
        buttons_->button(i)->setFocusPolicy(i == index ? Qt::StrongFocus : Qt::ClickFocus);
}

bool TRadioGroup::HoldsFocus() const {
    const QWidget* focused = window()->focusWidget();
    for (int i = 0; i < items_.size(); ++i)
        if (Button(i) == focused) return true;
    return false;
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
