/*
 * Declares the window for the study range and the repeat count. Showing it loads the stored values
 * and runs the range handler through the preselection; a later choice takes effect at once, with
 * no confirming step for the range.
 */
#pragma once

#include <QLabel>
#include <QPushButton>
#include <cstdint>

#include "platform/ui/TButton.h"
#include "platform/ui/TEdit.h"
#include "platform/ui/TForm.h"

class QGroupBox;
class TImage;
class TRadioGroup;

// The settings window: the study range and the repeat count.
class TForm4 : public TForm {
    Q_OBJECT
  public:
    explicit TForm4(QWidget* owner = nullptr);

    void FormShow(QObject* Sender);
    void FormClose(QObject* Sender, TCloseAction& Action);
    void RadioGroup1Click(QObject* Sender);
    void BitBtn2Click(QObject* Sender);
    // Enter in Edit1 runs this too.
    void Button1Click(QObject* Sender);
    void Edit1KeyDown(QObject* Sender, int& Key, Qt::KeyboardModifiers Shift);
    void Edit1KeyPress(QObject* Sender, QChar& Key);
    void BitBtn1Click(QObject* Sender);
    // Reached when focus leaves the exit button and from FormClose, so it holds the common closing
    // work.
    void BitBtn1Exit(QObject* Sender);

    TImage* Image1;
    TRadioGroup* RadioGroup1;
    TButton* BitBtn1;
    QPushButton* BitBtn2;
    QGroupBox* GroupBox1;
    QLabel* Label1;
    TEdit* Edit1;
    QPushButton* Button1;
    QLabel* Label2;
    QLabel* Label3;

  private:
    void CreateControls();
    void CreateRepeatCountControls();
    void ConnectHandlers();
    void PreselectRange();
    void ShowStoredRepeatCount();
    void ShowCurrentRepeatCount(int32_t count);
    // Takes an item index from 0 to 5, not a range code.
    void ChooseGrade(int index);
    void ChooseSelection();
    // For the custom range while nothing is selected; ChooseSelection serves it otherwise.
    void ComposeSelection(QObject* Sender);
    void StoreRepeatCount(const QString& text);
};

extern TForm4* Form4;
