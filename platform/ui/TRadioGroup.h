#pragma once

#include <QGroupBox>
#include <QStringList>
#include <functional>

class QButtonGroup;

// A captioned group of radio items. The selected index is clamped to
// -1 (none) … count-1; selecting a different item raises OnClick, selecting
// the selected one raises nothing. The group is one stop in the keyboard
// order, at its checked item (the first when none is checked); the arrow
// keys move the focus round the items and select the item they reach.
class TRadioGroup : public QGroupBox {
    Q_OBJECT
  public:
    TRadioGroup(const QString& caption, const QStringList& items, QWidget* parent);

    int ItemIndex() const { return itemIndex_; }
    void SetItemIndex(int index);
    const QStringList& Items() const { return items_; }
    // The caption of the selected item, empty when none is selected.
    QString SelectedCaption() const;
    // The radio button of item `index` (for clicks and keys).
    class QRadioButton* Button(int index) const;

    std::function<void()> OnClick;

  protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void LayOutItems();
    void MoveKeyStop(int index);
    bool HoldsFocus() const;
    void StepFrom(int index, int step);
    QStringList items_;
    QButtonGroup* buttons_;
    int itemIndex_ = -1;
};
