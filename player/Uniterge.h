/*
 * Declares the window that the two settings windows drive from outside. Through the global pointer
 * they disable its timer, show or hide its character list and run its handlers themselves, which
 * is why handlers and controls are public.
 */
#pragma once

#include <QPushButton>

#include "platform/ui/TForm.h"

class TDBGrid;
class TImage;
class TPanel;
class TShockwaveFlash;
class TTimer;

// The learning window: the current character's movie on a large stage,
// stepping with wrap-around, the character list, and auto-browse.
class TFormerge : public TForm {
    Q_OBJECT
  public:
    explicit TFormerge(QWidget* owner = nullptr);

    void FormShow(QObject* Sender);
    void FormResize(QObject* Sender);
    void FormClose(QObject* Sender, TCloseAction& Action);
    // The settings windows also call this once a range or selection has been dealt with, so the
    // sender may be a control of another window.
    void ShockwaveFlash1Enter(QObject* Sender);
    void BitBtn2Click(QObject* Sender);
    void BitBtn8Click(QObject* Sender);
    void BitBtn1Click(QObject* Sender);
    void BitBtn10Click(QObject* Sender);
    void BitBtn5Click(QObject* Sender);
    void BitBtn9Click(QObject* Sender);
    void Timer1Timer(QObject* Sender);
    void BitBtn13Click(QObject* Sender);
    void BitBtn4Click(QObject* Sender);
    void DBGrid1DblClick(QObject* Sender);
    void BitBtn11Click(QObject* Sender);
    void BitBtn7Click(QObject* Sender);

    TPanel* Panel1;  // the button bar
    TImage* Image1;
    QPushButton* BitBtn2;
    QPushButton* BitBtn4;
    QPushButton* BitBtn1;
    QPushButton* BitBtn5;
    QPushButton* BitBtn6;
    QPushButton* BitBtn7;
    QPushButton* BitBtn8;
    QPushButton* BitBtn9;
    QPushButton* BitBtn10;
    QPushButton* BitBtn11;
    QPushButton* BitBtn13;
    TPanel* Panel2;  // the stage
    TShockwaveFlash* ShockwaveFlash1;
    QPushButton* BitBtn3;  // the hint
    // TForm4 hides this list on closing and sets the caption of BitBtn4 along with it.
    TDBGrid* DBGrid1;      // the character list
    TTimer* Timer1;        // the auto-browse timer

  private:
    void CreateControls();
    void CreateButtonBar();
    void CreateStage();
    void CreateCharacterList();
    void ConnectHandlers();
    // Takes handlers with a sender alone; FormClose, with its extra action, does not fit.
    void ConnectButton(QPushButton* button, void (TFormerge::*handler)(QObject*));
    void ChooseLearningSet();
    QString CurrentMovie() const;
    QString CurrentFileName() const;
    void StartAutoBrowseCountdown();
    void AutoBrowseStep();
    void PauseAutoBrowse();
    void ResumeAutoBrowse();
};

// The settings windows use this without a null check, so it must be set before either is shown.
extern TFormerge* Formerge;
